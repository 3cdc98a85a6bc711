/*
 * Checks a stored period for values its writers could not have stored, and describes the first one
 * found for the user. PeriodFault looks at the header's saved mark, then the company record, then
 * the slots in order, and returns at the first fault, so only one fault is ever reported.
 * DamagedPeriodMessage wraps that description with the file and the period label, and
 * RequireSoundPeriod throws it as DamagedPeriod. ZeroNonFiniteHours is the repair applied to a
 * period the user chooses to open anyway.
 */
#include "ledger/PeriodFault.h"

#include <cmath>

#include "ledger/PeriodText.h"
#include "ledger/SysOption.h"

namespace ledger {

namespace {

std::string slotName(int slot) {
    return std::to_string(slot) + "番目の社員";
}

// The length byte is taken as stored; a value above the capacity N means the text would run past
// the field's bytes.
template <std::size_t N>
bool tooLong(const ShortString<N>& s) {
    return s.len > N;
}

std::string tooLongText(const std::string& whose, std::string_view field) {
    return whose + "の" + std::string(field) + "の長さが項目の大きさを超えています";
}

std::string outOfRangeText(const std::string& whose, std::string_view field) {
    return whose + "の" + std::string(field) + "の値が範囲外です";
}

std::string notANumberText(const std::string& whose, std::string_view field) {
    return whose + "の" + std::string(field) + "が数値ではありません";
}

// Fields are tested in the order listed, so when several are too long only the first of them is
// named.
std::string stringFault(const TEmployeeRec& e, int slot) {
    const std::pair<bool, std::string_view> strings[] = {
        {tooLong(e.Key), "識別キー"},
        {tooLong(e.Code), "社員コード"},
        {tooLong(e.Name), "氏名"},
        {tooLong(e.Kana), "ﾌﾘｶﾞﾅ"},
        {tooLong(e.Dept), "部署"},
        {tooLong(e.BankName), "金融機関名"},
        {tooLong(e.BankKana), "金融機関名のﾌﾘｶﾞﾅ"},
        {tooLong(e.BranchName), "支店名"},
        {tooLong(e.BranchKana), "支店名のﾌﾘｶﾞﾅ"},
        {tooLong(e.AccountNo), "口座番号"},
        {tooLong(e.Memo), "備考"},
        {tooLong(e.KindText), "社員区分"},
    };
    for (const auto& [bad, field] : strings)
        if (bad) return tooLongText(slotName(slot), field);
    return {};
}

std::string rangeFault(const TEmployeeRec& e, int slot) {
    const std::pair<bool, std::string_view> codes[] = {
        {e.PayForm < 1 || e.PayForm > 3, "支給形態"},
        {e.Status < 1 || e.Status > 3, "就業形態"},
        {e.TaxColumn > 1, "税額表の欄"},
        {e.BirthEra > 4, "生年月日の元号"},
    };
    for (const auto& [bad, field] : codes)
        if (bad) return outOfRangeText(slotName(slot), field);
    return {};
}

// Each attendance item is named by its default caption from kAttendanceLabelDefaults, not by the
// labels held in the options.
std::string attendanceFault(const TAttendanceRec& a, int slot) {
    for (int i = 0; i < kAttendanceItems; ++i)
        if (!std::isfinite(a.Values[i]))
            return notANumberText(slotName(slot), kAttendanceLabelDefaults[std::size_t(i)]);
    return {};
}

}  // namespace

std::string PeriodFault(const TPayrollFileHeader& header, const TPeriodBlock& block, int period) {
    // The saved mark is checked only when the period is in 1..15; any other period goes straight
    // on to the block.
    if (period >= 1 && period <= kPeriods && header.PeriodSaved[period - 1] > 1)
        return "保存済みの印の値が範囲外です";
    const TBasicInfo& info = block.BasicInfo;
    if (tooLong(info.CorpName)) return tooLongText("基本情報", "会社名称");
    if (!std::isfinite(info.WorkHours)) return notANumberText("基本情報", "所定労働時間");
    if (!std::isfinite(info.HoursPerDay)) return notANumberText("基本情報", "1日の労働時間");
    bool freeSeen = false;
    // String lengths are checked in every slot, free or used; the order of slots, the code ranges
    // and the attendance are checked only in used ones.
    for (int slot = 1; slot <= kSlots; ++slot) {
        const TEmployeeRec& e = block.EmployeeTbl[slot - 1];
        std::string fault = stringFault(e, slot);
        if (!fault.empty()) return fault;
        if (e.Key.empty()) {
            freeSeen = true;
            continue;
        }
        // Used slots run from slot 1 without gaps: a new employee takes the first
        // free slot and the list stops there, so one after a gap is out of reach.
        if (freeSeen) return slotName(slot) + "が空き欄の後にあります";
        fault = rangeFault(e, slot);
        if (fault.empty()) fault = attendanceFault(block.AttendanceTbl[slot - 1], slot);
        if (!fault.empty()) return fault;
    }
    return {};
}

// Every slot's attendance is touched, used or not, as well as the company's scheduled hours;
// finite values are left as they are.
void ZeroNonFiniteHours(TPeriodBlock& block) {
    TBasicInfo& info = block.BasicInfo;
    if (!std::isfinite(info.WorkHours)) info.WorkHours = 0;
    if (!std::isfinite(info.HoursPerDay)) info.HoursPerDay = 0;
    for (TAttendanceRec& a : block.AttendanceTbl)
        for (int i = 0; i < kAttendanceItems; ++i)
            if (!std::isfinite(a.Values[i])) a.Values[i] = 0;
}

std::string DamagedPeriodMessage(const std::filesystem::path& file, int period,
                                 const SysOption& option, std::string_view fault) {
    return "給与データが壊れています（" + std::string(fault) + "）。\n" + file.filename().string() +
           "　" + PeriodListLabel(period, option);
}

// A sound period returns without effect; readers call this before computing anything from the
// block.
void RequireSoundPeriod(const std::filesystem::path& file, const TPayrollFileHeader& header,
                        const TPeriodBlock& block, int period, const SysOption& option) {
    const std::string fault = PeriodFault(header, block, period);
    if (!fault.empty()) throw DamagedPeriod(DamagedPeriodMessage(file, period, option, fault));
}

}  // namespace ledger
