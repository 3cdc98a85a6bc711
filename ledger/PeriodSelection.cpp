/*
 * Backs the period selection: it loads the open year file's header and the company records of the
 * twelve salary months, proposes field values for a chosen period, and on OK checks the input and
 * puts the period in memory. LoadContents has to run before FieldsFor, Confirm or ClearPeriod,
 * since they read what it cached; a load failure kept in LoadFault makes Confirm and ClearPeriod
 * refuse. The free functions list existing year files, check a year the user types and create its
 * file.
 */
#include "ledger/PeriodSelection.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "ledger/CarryOver.h"
#include "ledger/Common.h"
#include "ledger/Ledger.h"
#include "ledger/PayrollYearFile.h"
#include "ledger/PeriodChoice.h"
#include "ledger/PeriodFault.h"
#include "ledger/YearFileName.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

namespace ledger {
namespace fs = std::filesystem;

namespace {

// Pads to two characters with a leading space, so 5 gives " 5"; the buffer holds any int.
std::string format2d(int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%2d", value);
    return buf;
}

// [Option] DefJikanD, read without regard to the locale; a value that is not a
// number counts as "no settings yet" rather than stopping the selection.
double readHoursPerDay(const platform::IniFile& ini) {
    // A missing key reads as "0.0", which is 0. Only spaces are trimmed, and the whole rest must
    // parse: "7.5" gives 7.5, while "7,5" or "7.5h" gives 0.
    std::string text = ini.readString(kOptionSection, "DefJikanD", "0.0");
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return 0;
    const auto last = text.find_last_not_of(' ');
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    double value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end) return 0;
    return value;
}

}  // namespace

std::vector<YearListEntry> ExistingYearFiles(const fs::path& dataPath, std::string_view era) {
    std::vector<YearListEntry> entries;
    // Each era year in range is probed; an error while checking counts as no file. The label is
    // the era, the year and the year suffix.
    for (int y = kFirstEraYear; y <= kLastEraYear; ++y) {
        fs::path file = dataPath / YearFileName(era, y);
        std::error_code ec;
        if (!fs::exists(file, ec)) continue;
        entries.push_back({std::string(era) + std::to_string(y) + "年", file, y});
    }
    return entries;
}

YearList BuildYearList(const fs::path& dataPath, std::string_view era, const fs::path& fileName) {
    YearList list;
    list.entries = ExistingYearFiles(dataPath, era);
    // Entries are matched by file name alone, not by folder; when none match, selected keeps its
    // default.
    for (int i = 0; i < int(list.entries.size()); ++i)
        if (list.entries[std::size_t(i)].file.filename() == fileName.filename()) list.selected = i;
    return list;
}

fs::path YearFileOfItem(const fs::path& dataPath, std::string_view item) {
    return dataPath / (std::string(item) + "給与･賞与.dat");
}

void PeriodSelection::LoadContents(Ledger& ledger, const platform::IniFile& ini) {
    // The settings were made whatever state the year file is in.
    DefHoursPerDay = readHoursPerDay(ini);
    // The era comes from today's date before anything is read, so it is set even when the read
    // fails.
    ledger.CurData.Era = eraOf(ledger.clock.now()).era;
    const fs::path& file = ledger.CurData.FileName;
    TPayrollFileHeader header{};
    std::array<TBasicInfo, 12> months{};
    // The header and the twelve salary blocks are read into locals first; the bonus blocks are not
    // read. Any failure records its text and rethrows, leaving FileHeader and MonthBasicInfo as
    // they were.
    try {
        header = ReadFileHeader(file);
        for (int p = 1; p <= 12; ++p)
            months[std::size_t(p - 1)] = ReadPeriodBlock(file, p)->BasicInfo;
    } catch (const std::exception& e) {
        LoadFault = e.what();
        throw;
    }
    LoadFault.clear();
    // After a new load, any damaged period is asked about again.
    DamagedAccepted = 0;
    ledger.FileHeader = header;
    MonthBasicInfo = months;
    if (auto parsed = ParseYearFileName(file)) ledger.CurData.Year = parsed->year;
    // A period already chosen is kept; only when none is chosen does today's month become the
    // period.
    if (ledger.CurData.Period == 0) ledger.CurData.Period = ledger.clock.now().month;
}

PeriodFields PeriodSelection::FieldsFor(const Ledger& ledger, int period) const {
    PeriodFields f;
    // Expects period 1..15: periods 1..12 index MonthBasicInfo, and the rest index the header's
    // bonus dates.
    f.salary = period <= 12;
    if (f.salary) {
        const TBasicInfo& info = MonthBasicInfo[std::size_t(period - 1)];
        f.daysCaption = std::to_string(period) + "月分･所定労働日数";
        f.hoursCaption = std::to_string(period) + "月分･所定労働時間";
        // A damaged month's figures are not proposed; its fault is told on OK.
        if (info.WorkDays >= 0 && info.WorkDays <= 99) f.days = format2d(info.WorkDays);
        if (std::isfinite(info.WorkHours))
            f.hours = FmtHours(info.WorkHours, ledger.sysOption.timeStyle);
        return f;
    }
    const int k = period - kFirstBonus;
    // A zero month means no bonus date is stored yet, so today's date is proposed; a stored month
    // 7, day 10 shows " 7" and "10".
    if (ledger.FileHeader.BonusPayMonth[k] != 0) {
        f.month = format2d(ledger.FileHeader.BonusPayMonth[k]);
        f.day = format2d(ledger.FileHeader.BonusPayDay[k]);
    } else {
        const DateTime today = ledger.clock.now();
        f.month = format2d(today.month);
        f.day = format2d(today.day);
    }
    return f;
}

std::string PeriodSelection::ProposedHours(const Ledger& ledger, std::string_view days) const {
    // Days text that is not a number counts as 0; for example, "20" days at 7.5 hours a day gives
    // 150 hours, formatted in the user's time style.
    return FmtHours(double(StrToIntDef0(days)) * DefHoursPerDay, ledger.sysOption.timeStyle);
}

void SetAttendanceDefaults(Ledger& ledger) {
    const TBasicInfo& info = ledger.BasicInfo();
    for (int s = 1; s <= kSlots; ++s) {
        const TEmployeeRec& e = ledger.Employee(s);
        // Only used slots with pay form 1 get the scheduled days and hours as their worked days
        // and hours; the others keep what they had.
        if (e.Key.empty() || e.PayForm != 1) continue;
        ledger.Attendance(s).Values[kAttDaysWorked] = info.WorkDays;
        ledger.Attendance(s).Values[kAttHoursWorked] = info.WorkHours;
    }
}

RefusedField PeriodSelection::Confirm(Ledger& ledger, const PeriodInput& input,
                                      PeriodChoiceMarks& marks,
                                      const std::function<bool(bool later)>& askReference,
                                      const std::function<bool(const std::string&)>& openDamaged,
                                      MessageSink& messages) {
    const int p = input.period;
    if (p < 1 || p > kPeriods) return RefusedField::Days;
    if (!LoadFault.empty()) {
        messages.error(LoadFault);
        return RefusedField::File;
    }
    // A damaged period is told first, before its entries are looked at, and
    // read before anything changes.
    const fs::path& file = ledger.CurData.FileName;
    // Only a saved period has a stored block to check; an unsaved one is built by carry-over
    // further down.
    const bool saved = ledger.FileHeader.PeriodSaved[p - 1] != 0;
    std::unique_ptr<TPeriodBlock> stored;
    bool damaged = false;
    if (saved) {
        stored = ReadPeriodBlock(file, p);
        const std::string fault = PeriodFault(ledger.FileHeader, *stored, p);
        damaged = !fault.empty();
        // Once the user has accepted opening damaged period p, another OK on it does not ask
        // again; with no openDamaged callback, a damaged period is refused.
        if (damaged && DamagedAccepted != p &&
            !(openDamaged && openDamaged(DamagedPeriodMessage(file, p, ledger.sysOption, fault) +
                                         std::string(kOpenDamagedQuestion))))
            return RefusedField::Period;
        if (damaged) DamagedAccepted = p;
    }

    // A salary month is refused when either the day count or the hours are zero.
    if (p <= 12) {
        if (StrToIntDef0(input.days) == 0 || StrToNum(input.hours, messages) == 0) {
            messages.error(ledger.sysOption.attendanceLabels[kAttScheduledDays] +
                           std::string(kDaysAndHoursMissing));
            return RefusedField::Days;
        }
    } else {
        // A month outside the calendar would make every later calculation of the
        // bonus fail, so it is refused here rather than stored.
        const int month = StrToIntDef0(input.month);
        const int day = StrToIntDef0(input.day);
        if (month < 1 || month > 12 || day < 1 || day > 31) {
            messages.error(std::string(kBadBonusDate));
            // When both are bad, the month field is the one named: month 13, day 40 gives Month.
            return month < 1 || month > 12 ? RefusedField::Month : RefusedField::Day;
        }
    }
    // Read before anything changes: a bad text throws here, not half-way.
    const std::int32_t days = StrToIntDef0(input.days);
    const double hours = StrToNum(input.hours, messages);

    // From here on the ledger changes; every refusal has already happened above.
    ledger.CurData.Period = p;
    if (p >= kFirstBonus) {
        ledger.FileHeader.BonusPayMonth[p - kFirstBonus] = StrToIntDef0(input.month);
        ledger.FileHeader.BonusPayDay[p - kFirstBonus] = StrToIntDef0(input.day);
    }
    marks.ShowSettingsOnOpen = false;
    marks.OpenedDamaged = damaged;

    if (saved) {
        if (damaged) ZeroNonFiniteHours(*stored);
        // The non-finite hours are zeroed in the copy read from the file, so the file keeps its
        // values until the user saves.
        TakePeriod(ledger, *stored);
    } else {
        const CarryOverResult r = CarryOver(ledger);
        // Declining the reference leaves the new period without a company record, which is why the
        // mark makes the main window open the settings.
        if (r.needsReference && !askReference(r.laterDataExist)) marks.ShowSettingsOnOpen = true;
    }

    // The typed days and hours override those of the stored or carried-over period. They must be
    // set before SetAttendanceDefaults copies them into the slots.
    ledger.BasicInfo().WorkDays = days;
    ledger.BasicInfo().WorkHours = hours;
    if (!saved && p <= 12) SetAttendanceDefaults(ledger);

    marks.Tag = 0;
    SettingsMade = true;
    PeriodOpened = true;
    if (IsNoCalcYear(ledger)) messages.information(std::string(kNoCalcYearNotice));
    return RefusedField::None;
}

bool PeriodSelection::ClearPeriod(Ledger& ledger, int period, Prompter& prompter) {
    if (period < 1 || period > kPeriods) return false;
    if (!LoadFault.empty()) {
        prompter.error(LoadFault);
        return false;
    }
    // An unsaved period is left alone without asking.
    if (!ledger.FileHeader.PeriodSaved[period - 1]) return false;
    if (!prompter.confirm(std::string(kClearQuestion))) return false;

    TPayrollFileHeader header = ledger.FileHeader;
    header.PeriodSaved[period - 1] = 0;
    if (period >= kFirstBonus) {
        header.BonusPayMonth[period - kFirstBonus] = 0;
        header.BonusPayDay[period - kFirstBonus] = 0;
    }
    const fs::path& file = ledger.CurData.FileName;
    const std::int64_t offset = PeriodOffset(period - 1);
    // The whole file is read and replaced in one atomic write. A short file is padded with zeros
    // to full size, and any bytes past that size are kept.
    std::string bytes = platform::readFile(file);
    if (std::int64_t(bytes.size()) < kYearFileSize) bytes.resize(std::size_t(kYearFileSize), '\0');
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memset(bytes.data() + offset, 0, sizeof(TPeriodBlock));
    platform::writeFileAtomic(file, bytes);

    // Memory follows only after the write succeeded; the open period in memory is zeroed whichever
    // period was cleared.
    ledger.FileHeader = header;
    if (period <= 12) MonthBasicInfo[std::size_t(period - 1)] = TBasicInfo{};
    std::memset(static_cast<void*>(ledger.block.get()), 0, sizeof(TPeriodBlock));
    return true;
}

bool PeriodSelection::MayQuit(Prompter& prompter) const {
    // Leaving needs the user's confirmation unless settings exist and a period was opened; the
    // question differs by whether settings were made.
    if (SettingsMade && PeriodOpened) return true;
    if (SettingsMade) return prompter.confirm(std::string(kQuitSelection));
    return prompter.confirm(std::string(kQuitSetup));
}

void PeriodSelection::Activate(MessageSink& messages) {
    // A nonzero hours-per-day setting means setup was done. The hint is shown at most once, on the
    // first activation without settings.
    if (DefHoursPerDay != 0) {
        SettingsMade = true;
    } else if (StartHintPending) {
        messages.information(std::string(kStartHint));
    }
    StartHintPending = false;
}

int CheckNewYear(const fs::path& dataPath, std::string_view era, std::string_view text,
                 std::string& message) {
    message.clear();
    std::string digits(text);
    // A text of only spaces becomes empty and so gives year 0, as does text with trailing
    // characters such as "3a".
    digits.erase(0, digits.find_first_not_of(' '));
    digits.erase(digits.find_last_not_of(' ') + 1);
    int year = 0;
    if (!digits.empty()) {
        auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), year);
        if (ec != std::errc() || ptr != digits.data() + digits.size()) year = 0;
    }
    // Returns 0 with message set on any refusal, otherwise the era year.
    if (year < kFirstEraYear || year > kLastEraYear) {
        message = kYearInputError;
        return 0;
    }
    std::error_code ec;
    // An error while checking whether the file exists counts as no file.
    if (fs::exists(dataPath / YearFileName(era, year), ec)) {
        message = kYearFileExists;
        return 0;
    }
    return year;
}

void CreateYearFile(Ledger& ledger, int eraYear) {
    const std::string era = eraOf(ledger.clock.now()).era;
    const fs::path file = ledger.dataPath / YearFileName(era, eraYear);
    // An existing year file under that name is left unchanged and still becomes the current file;
    // the era is today's.
    CreateDataFile(ledger, file);
    ledger.CurData.FileName = file;
}

}  // namespace ledger
