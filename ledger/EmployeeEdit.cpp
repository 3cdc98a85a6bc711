/*
 * Converts between one employee record and the editor's form texts, checks the form, and keeps the
 * template record that new employees start from. Amounts are reached by byte offset in the order
 * of EmployeeAmount, and their display width follows the same order through AmountFormatCode.
 * CheckEmployee reports the counts and amounts that StoreEmployee would throw on, so running it
 * first keeps conversion errors on their fields. Keys are creation times made unique against every
 * period that pairs employees by Key. The grade helpers turn a grade-table row into proposed
 * premiums and list lines.
 */
#include "ledger/EmployeeEdit.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "ledger/Common.h"
#include "ledger/PayrollYearFile.h"
#include "ledger/Premium.h"
#include "ledger/YearFileName.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Sjis.h"

namespace ledger {

namespace {

// Every byte-level copy, comparison and file length check in this file uses this size, so a
// template file must match the record exactly.
constexpr std::size_t kRecSize = sizeof(TEmployeeRec);

// Where each amount lives in the record.
constexpr std::array<std::size_t, kEmployeeAmounts> kAmountOffsets{
    offsetof(TEmployeeRec, BasePay),
    offsetof(TEmployeeRec, PostAllowance),
    offsetof(TEmployeeRec, FamilyAllowance),
    offsetof(TEmployeeRec, OvertimeUnit),
    offsetof(TEmployeeRec, NightUnit),
    offsetof(TEmployeeRec, HolidayUnit),
    offsetof(TEmployeeRec, HolidayNightUnit),
    offsetof(TEmployeeRec, CommuteFree),
    offsetof(TEmployeeRec, CommuteTaxed),
    offsetof(TEmployeeRec, PaidLeavePay),
    offsetof(TEmployeeRec, ResidentTaxJune),
    offsetof(TEmployeeRec, ResidentTax),
    offsetof(TEmployeeRec, FixedAllowance) + 0,
    offsetof(TEmployeeRec, FixedAllowance) + 4,
    offsetof(TEmployeeRec, FixedAllowance) + 8,
    offsetof(TEmployeeRec, FixedDeduction) + 0,
    offsetof(TEmployeeRec, FixedDeduction) + 4,
    offsetof(TEmployeeRec, FixedDeduction) + 8,
    offsetof(TEmployeeRec, AbsenceDeduction),
    offsetof(TEmployeeRec, LateDeduction),
    offsetof(TEmployeeRec, HealthPremium),
    offsetof(TEmployeeRec, CarePremium),
    offsetof(TEmployeeRec, PensionPremium),
    offsetof(TEmployeeRec, PensionFundPremium),
    offsetof(TEmployeeRec, TransferFee),
};

// Reads the 32-bit value through memcpy at the offset listed for a. The offset table must keep the
// order of EmployeeAmount, so a new amount needs its offset at the same position.
std::int32_t amountOf(const TEmployeeRec& rec, EmployeeAmount a) {
    std::int32_t v;
    std::memcpy(&v, reinterpret_cast<const char*>(&rec) + kAmountOffsets[a], sizeof v);
    return v;
}

// Writes through memcpy, the counterpart of amountOf, using the same offset table.
void setAmount(TEmployeeRec& rec, EmployeeAmount a, std::int32_t v) {
    std::memcpy(reinterpret_cast<char*>(&rec) + kAmountOffsets[a], &v, sizeof v);
}

// Blanks and control characters at both ends go, as the original's Trim did; a
// full-width blank is text.
std::string trimmed(std::string_view s) {
    // The unsigned cast keeps bytes from 0x80 up, the lead bytes of multi-byte text, from being
    // taken as blanks.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

// Right-aligns to two places: 5 becomes " 5", and values of three digits or more simply grow
// wider.
std::string twoWide(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%2d", v);
    return buf;
}

bool allDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The record field is one byte, so anything outside 0..255 throws instead of wrapping: 300 throws
// rather than becoming 44.
std::uint8_t smallCount(std::string_view text) {
    std::int32_t v = StrToIntDef0(text);
    if (v < 0 || v > 255) throw notANumber(text);
    return static_cast<std::uint8_t>(v);
}

// Turns a 0-based list index into the record's 1-based code, so payFormIndex 2 gives 3. An index
// of -1 or past the list gives 0, meaning no choice.
std::uint8_t choice(int index, std::size_t items) {
    return index >= 0 && std::size_t(index) < items ? static_cast<std::uint8_t>(index + 1) : 0;
}

// Inverse of choice: code 0 or a code past the list gives -1.
int indexOf(std::uint8_t code, std::size_t items) {
    return code >= 1 && code <= items ? code - 1 : -1;
}

// The form written over rec, without the Key and the grade.
void storeFields(const EmployeeForm& f, TEmployeeRec& rec) {
    // Only name, kana, department and code are trimmed. The bank fields and the kind text are
    // stored as typed.
    rec.Name.set(trimmed(f.name));
    rec.Kana.set(trimmed(f.kana));
    rec.Dept.set(trimmed(f.dept));
    rec.Code.set(trimmed(f.code));
    rec.MyNumber = MyNumberFromText(f.myNumber);

    // A typed kind text that matches no list item gives Kind 0, while the text itself is kept.
    rec.Kind = static_cast<std::uint8_t>(KindFromText(f.kindText));
    rec.KindText.set(f.kindText);
    rec.PayForm = choice(f.payFormIndex, kPayForms.size());
    rec.Status = choice(f.statusIndex, kWorkStatuses.size());
    rec.TaxColumn = f.taxColumnOtsu ? 1 : 0;
    rec.BirthEra = choice(f.birthEraIndex, kBirthEras.size());
    rec.BirthYear = smallCount(f.birthYear);
    rec.BirthMonth = smallCount(f.birthMonth);
    rec.BirthDay = smallCount(f.birthDay);
    // Year 0 means no birth date, so era, month and day are cleared with it. FormFromRecord then
    // shows no date.
    if (rec.BirthYear == 0) rec.BirthEra = rec.BirthMonth = rec.BirthDay = 0;

    rec.Dependants = StrToIntDef0(f.dependants);
    rec.TaxDependants = StrToIntDef0(f.taxDependants);
    // Each amount text is converted and written at its own offset, in enum order.
    for (int a = 0; a < kEmployeeAmounts; ++a)
        setAmount(rec, EmployeeAmount(a), StrToIntNum(f.amounts[std::size_t(a)]));

    rec.EmpInsured = f.empInsured;
    rec.HealthInsured = f.healthInsured;
    rec.CareInsured = f.careInsured;
    rec.PensionInsured = f.pensionInsured;
    rec.PensionFundMember = f.pensionFundMember;
    rec.PayMethod = f.cash ? 1 : 0;
    rec.BankName.set(f.bankName);
    rec.BankKana.set(f.bankKana);
    rec.BranchName.set(f.branchName);
    rec.BranchKana.set(f.branchKana);
    // Any account type other than 1 or 2 is stored as 0.
    rec.AccountType = f.accountType == 1 || f.accountType == 2 ? std::uint8_t(f.accountType) : 0;
    rec.AccountNo.set(f.accountNo);
}

// Goes through sys_days, so the added second carries over into minutes, hours, days, months and
// years. For example, 23:59:59 on the last day of a month becomes 00:00:00 on the first day of the
// next.
DateTime plusSecond(const DateTime& t) {
    using namespace std::chrono;
    sys_days day =
        year_month_day{year{t.year}, month{unsigned(t.month)}, std::chrono::day{unsigned(t.day)}};
    sys_seconds s = day + hours{t.hour} + minutes{t.minute} + seconds{t.second} + seconds{1};
    sys_days d = floor<days>(s);
    year_month_day ymd{d};
    hh_mm_ss hms{s - d};
    return {int(ymd.year()),          int(unsigned(ymd.month())), int(unsigned(ymd.day())),
            int(hms.hours().count()), int(hms.minutes().count()), int(hms.seconds().count())};
}

// amount stays kEmployeeAmounts when the field is not one of the amounts.
std::optional<EmployeeCheck> numberCheck(EmployeeField field, std::string_view text, int code,
                                         EmployeeAmount amount = kEmployeeAmounts) {
    NumEditResult r = CheckNumEdit(text, code);
    if (r.message.empty()) return std::nullopt;
    return EmployeeCheck{field, amount, r.message};
}

}  // namespace

// Relies on enum order: indices 0 through kAmPaidLeavePay get 90, the transfer fee gets 50 and
// everything between gets 70.
int AmountFormatCode(EmployeeAmount a) {
    if (a == kAmTransferFee) return 50;
    if (a <= kAmPaidLeavePay) return 90;
    return 70;
}

// Format code 90 gives a width of 9.
int AmountWidth(EmployeeAmount a) {
    return AmountFormatCode(a) / 10;
}

// Starts from a zeroed record carrying the default codes, so every return path yields a usable
// record.
TEmployeeRec LoadTemplate(const std::filesystem::path& dataPath, MessageSink& messages) {
    TEmployeeRec rec;
    std::memset(static_cast<void*>(&rec), 0, kRecSize);
    rec.Kind = 2;
    rec.PayForm = 1;
    rec.Status = 1;
    const auto file = dataPath / kEmployeeTemplateName;
    std::error_code ec;
    // The error_code form does not throw. A failed check returns false, so the defaults are used.
    if (!std::filesystem::exists(file, ec)) return rec;
    std::string bytes;
    try {
        bytes = platform::readFile(file);
    } catch (const platform::IoError& e) {
        messages.error(e.what());
        return rec;
    }
    // A file of any other length could not be laid over the record, so it is rejected as a whole.
    if (bytes.size() != kRecSize) {
        messages.error(std::string("新規作成時の基本(") + kEmployeeTemplateName +
                       ")の長さが正しくないため使用しません。");
        return rec;
    }
    std::memcpy(static_cast<void*>(&rec), bytes.data(), kRecSize);
    return rec;
}

// Kind 0, freely typed text, keeps its text untouched.
void NormaliseKindText(TEmployeeRec& rec) {
    if (rec.Kind >= 1 && rec.Kind <= kEmployeeKinds.size())
        rec.KindText.set(kEmployeeKinds[rec.Kind - 1u]);
}

EmployeeForm FormFromRecord(const TEmployeeRec& rec) {
    EmployeeForm f;
    f.name = rec.Name.str();
    f.kana = rec.Kana.str();
    // Zero means no number. "%.12lld" pads with leading zeros, so 123 becomes "000000000123".
    if (rec.MyNumber != 0) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.12lld", static_cast<long long>(rec.MyNumber));
        f.myNumber = buf;
    }
    f.dept = rec.Dept.str();
    f.code = rec.Code.str();
    f.kindText = rec.KindText.str();
    f.payFormIndex = indexOf(rec.PayForm, kPayForms.size());
    f.statusIndex = indexOf(rec.Status, kWorkStatuses.size());
    if (rec.BirthYear != 0) {
        f.birthEraIndex = indexOf(rec.BirthEra, kBirthEras.size());
        f.birthYear = twoWide(rec.BirthYear);
        f.birthMonth = twoWide(rec.BirthMonth);
        f.birthDay = twoWide(rec.BirthDay);
    }
    // Dependant counts are always shown, so zero appears as " 0".
    f.dependants = twoWide(rec.Dependants);
    f.taxDependants = twoWide(rec.TaxDependants);
    f.taxColumnOtsu = rec.TaxColumn != 0;
    f.cash = rec.PayMethod == 1;
    f.bankName = rec.BankName.str();
    f.bankKana = rec.BankKana.str();
    f.branchName = rec.BranchName.str();
    f.branchKana = rec.BranchKana.str();
    f.accountType = rec.AccountType == 1 || rec.AccountType == 2 ? rec.AccountType : 0;
    f.accountNo = rec.AccountNo.str();
    for (int a = 0; a < kEmployeeAmounts; ++a)
        f.amounts[std::size_t(a)] =
            FmtAmount(AmountWidth(EmployeeAmount(a)), amountOf(rec, EmployeeAmount(a)));
    f.empInsured = rec.EmpInsured != 0;
    f.healthInsured = rec.HealthInsured != 0;
    f.careInsured = rec.CareInsured != 0;
    f.pensionInsured = rec.PensionInsured != 0;
    f.pensionFundMember = rec.PensionFundMember != 0;
    return f;
}

// Matching is exact and byte for byte: any extra blank makes the text free-typed, giving 0.
int KindFromText(std::string_view text) {
    for (std::size_t i = 0; i < kEmployeeKinds.size(); ++i)
        if (kEmployeeKinds[i] == text) return int(i) + 1;
    return 0;
}

// Each part takes two digits, with the year taken modulo 100. This gives 13 characters with the
// underscore at index 6.
std::string EmployeeKey(const DateTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d%02d%02d_%02d%02d%02d", t.year % 100, t.month, t.day,
                  t.hour, t.minute, t.second);
    return buf;
}

// Accepts exactly the shape that EmployeeKey produces.
bool IsEmployeeKey(std::string_view text) {
    if (text.size() != 13 || text[6] != '_') return false;
    int v[6];  // yy mm dd hh nn ss
    for (int i = 0; i < 6; ++i) {
        // Pairs 0 to 2 start at 0, 2 and 4; pairs 3 to 5 start at 7, 9 and 11, stepping over the
        // underscore.
        const std::size_t at = std::size_t(i < 3 ? 2 * i : 2 * i + 1);
        const char tens = text[at], ones = text[at + 1];
        if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return false;
        v[i] = (tens - '0') * 10 + (ones - '0');
    }
    return v[1] >= 1 && v[1] <= 12 && v[2] >= 1 && v[2] <= 31 && v[3] < 24 && v[4] < 60 &&
           v[5] < 60;
}

std::string UniqueEmployeeKey(const Ledger& ledger, const Clock& clock,
                              const SavedBlockReader& reader) {
    // Every reader pairs an employee's periods, last year's December and the
    // year-end records by Key, so a Key held by anyone there would make the new
    // employee one person with them. What cannot be read holds no one to be
    // taken for.
    std::unordered_set<std::string> held;
    // Slots with an empty Key are free and hold no one.
    const auto hold = [&](const TPeriodBlock& block) {
        for (const TEmployeeRec& e : block.EmployeeTbl)
            if (!e.Key.empty()) held.emplace(e.Key.bytes());
    };
    const auto holdStored = [&](const std::filesystem::path& file, int period) {
        try {
            hold(*reader.read(file, period));
        } catch (const platform::IoError&) {
        }
    };
    hold(*ledger.block);
    // Every period of the open file is read as saved, including the one that is also in memory.
    for (int p = 1; p <= kPeriods; ++p) holdStored(ledger.CurData.FileName, p);
    holdStored(CarryOverYearFile(ledger), 12);
    DateTime t = clock.now();
    // held is finite, so stepping a second at a time always reaches a free Key.
    for (;;) {
        std::string key = EmployeeKey(t);
        if (!held.count(key)) return key;
        t = plusSecond(t);
    }
}

TEmployeeRec StoreEmployee(const EmployeeForm& form, TEmployeeRec rec, int healthGrade,
                           std::string_view newKey) {
    // A record without a Key is a new employee. It is zeroed whole, so nothing left in the slot's
    // bytes carries over.
    if (rec.Key.len == 0) {
        std::memset(static_cast<void*>(&rec), 0, kRecSize);
        rec.Key.setBytes(newKey);
    }
    storeFields(form, rec);
    // Held within the 16-bit field, so a negative grade stores 0.
    rec.HealthGrade = static_cast<std::uint16_t>(std::clamp(healthGrade, 0, 0xFFFF));
    std::memset(rec.Reserved2, 0, sizeof rec.Reserved2);
    std::memset(rec.Reserved10, 0, sizeof rec.Reserved10);
    return rec;
}

std::optional<EmployeeCheck> CheckEmployee(const EmployeeForm& form, const Ledger& ledger,
                                           std::string_view editKeyBytes, int editSlot) {
    // A name of blanks alone would be stored empty: it is no name.
    if (trimmed(form.name).empty())
        return EmployeeCheck{EmployeeField::Name, kEmployeeAmounts, "氏名を入力して下さい。"};
    // Exactly twelve digits: a pasted separator would otherwise pass as a digit.
    if (!form.myNumber.empty() &&
        (form.myNumber.size() != std::size_t(kMyNumberDigits) || !allDigits(form.myNumber)))
        return EmployeeCheck{EmployeeField::MyNumber, kEmployeeAmounts,
                             "マイナンバーの入力に誤りがあります。"};
    // The code is stored trimmed, so it is compared trimmed.
    const std::string code = trimmed(form.code);
    // A code that cannot be encoded skips the search, because the loop condition requires bytes.
    // The record being edited is excluded by its Key.
    if (!code.empty()) {
        auto bytes = sjis::tryFromUtf8(code);
        for (int s = 1; s <= kSlots && bytes; ++s) {
            const TEmployeeRec& e = ledger.Employee(s);
            // A free slot is nobody, whatever its bytes still hold.
            if (!e.Key.empty() && e.Key.bytes() != editKeyBytes && e.Code.bytes() == *bytes)
                return EmployeeCheck{EmployeeField::Code, kEmployeeAmounts,
                                     "社員コードが重複しています。"};
        }
    }
    // Pasted text the store could not read is reported on its field, before
    // anything is written.
    const std::pair<EmployeeField, const std::string*> counts[] = {
        {EmployeeField::BirthYear, &form.birthYear},
        {EmployeeField::BirthMonth, &form.birthMonth},
        {EmployeeField::BirthDay, &form.birthDay},
        {EmployeeField::Dependants, &form.dependants},
        {EmployeeField::TaxDependants, &form.taxDependants}};
    // Format code 20 means two digits and no decimals for each count.
    for (const auto& [field, text] : counts)
        if (auto c = numberCheck(field, *text, 20)) return c;
    for (int a = 0; a < kEmployeeAmounts; ++a)
        if (auto c = numberCheck(EmployeeField::Amount, form.amounts[std::size_t(a)],
                                 AmountFormatCode(EmployeeAmount(a)), EmployeeAmount(a)))
            return c;
    // A full table only blocks a new employee; editing an existing slot still passes.
    if (editSlot < 0 && FirstFreeSlot(ledger) == 0)
        return EmployeeCheck{EmployeeField::None, kEmployeeAmounts,
                             "社員は80人までしか登録できません。"};
    return std::nullopt;
}

// Slots are 1-based, so 0 can mean that none is free.
int FirstFreeSlot(const Ledger& ledger) {
    for (int s = 1; s <= kSlots; ++s)
        if (ledger.Employee(s).Key.len == 0) return s;
    return 0;
}

bool CanMoveBack(int editSlot) {
    return editSlot > 1;
}

// Requiring editSlot ≤ kSlots - 1 keeps editSlot + 1 inside the table.
bool CanMoveNext(const Ledger& ledger, int editSlot) {
    return editSlot >= 1 && editSlot <= kSlots - 1 && ledger.Employee(editSlot + 1).Key.len != 0;
}

// All bytes count, string tails and reserved bytes included.
bool RecordsDiffer(const TEmployeeRec& a, const TEmployeeRec& b) {
    return std::memcmp(&a, &b, kRecSize) != 0;
}

TEmployeeRec MakeTemplate(const EmployeeForm& form) {
    TEmployeeRec zero;
    std::memset(static_cast<void*>(&zero), 0, kRecSize);
    // Passing an empty Key makes StoreEmployee zero the record and leave its Key empty.
    TEmployeeRec rec = StoreEmployee(form, zero, 0, "");
    // Name, furigana, key and code never go into the template, not even in the
    // bytes after a cleared length: every new employee starts from it. The other
    // fields, birth date and individual number included, are kept as shown.
    rec.Name.len = rec.Kana.len = rec.Key.len = rec.Code.len = 0;
    rec.Name.clearTail();
    rec.Kana.clearTail();
    rec.Key.clearTail();
    rec.Code.clearTail();
    rec.HealthGrade = 0;
    return rec;
}

// Writes the raw record, exactly the length that LoadTemplate accepts.
void SaveTemplate(const std::filesystem::path& dataPath, const TEmployeeRec& rec) {
    platform::writeFileAtomic(dataPath / kEmployeeTemplateName,
                              std::string_view(reinterpret_cast<const char*>(&rec), kRecSize));
}

void RemoveTemplate(const std::filesystem::path& dataPath) {
    platform::removeFile(dataPath / kEmployeeTemplateName);
}

// An empty table gives all-zero premiums.
GradePremiums PremiumsFromGrade(const GradeTable& table, const TBasicInfo& rates, int grade) {
    GradePremiums p;
    if (table.Count < 1) return p;
    // Row 0 of the file holds the table's limits, never a grade.
    const int g = std::clamp(grade, 1, int(table.Count));
    const std::int64_t s = table.Grade(g).Standard;
    p.health = PremiumOver50(s, RateThousandths(rates.HealthInsRate));
    p.care = CarePremiumOver50(s, RateThousandths(rates.HealthInsRate),
                               RateThousandths(rates.CareInsRate), p.health);
    // The pension grade is held within the table's pension range before the standard is looked up.
    // With PensionLowest at 4, grade 2 uses grade 4's standard for pension, while health uses
    // grade 2's.
    int pg = g;
    if (pg < table.PensionLowest) pg = table.PensionLowest;
    if (pg > table.PensionHighest) pg = table.PensionHighest;
    pg = std::clamp(pg, 1, int(table.Count));
    const std::int64_t ps = table.Grade(pg).Standard;
    p.pension = PremiumOver50(ps, RateThousandths(rates.PensionRate));
    p.pensionFund = PremiumOver50(ps, RateThousandths(rates.PensionFundRate));
    return p;
}

// A row without an upper bound gets blanks in place of the bound, which keeps the standard amount
// aligned with the other rows.
std::string GradeListLine(const GradeRow& row) {
    std::string upper = row.Upper == kNoUpperLimit
                            ? std::string(16, ' ')  // " %9.0n円未満" left blank, same width
                            : " " + FmtAmount(9, row.Upper) + "円未満";
    return FmtAmount(9, row.Lower) + "円以上" + upper + "  " + FmtAmount(9, row.Standard) + "円";
}

// Out-of-range grades land on the first or last row. An empty table gives -1, meaning no row.
int GradeRowFor(int selectedGrade, int count) {
    if (count < 1) return -1;
    return std::clamp(selectedGrade, 1, count) - 1;
}

// Values that do not fit in 32 bits, and NaN or infinity, throw. For example, -3.7 becomes -3.
std::string CalculatorAmountText(EmployeeAmount a, double value) {
    const double t = std::trunc(value);
    if (!std::isfinite(t) || t < -2147483648.0 || t > 2147483647.0)
        throw notANumber(std::to_string(value));
    return FmtAmount(AmountWidth(a), t);
}

}  // namespace ledger
