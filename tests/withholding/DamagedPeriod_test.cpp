// A period holding values the year file cannot hold, as both programs meet it:
// the payroll program's selection and the year-end program's loading report it
// by file and period, and nothing of it is written back unasked. A year the
// programs wrote themselves is never taken for one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ledger/ChangeCheck.h"
#include "ledger/EmployeeEdit.h"
#include "ledger/ItemGrid.h"
#include "ledger/Ledger.h"
#include "ledger/OpenPeriod.h"
#include "ledger/PayCalcFixture.h"
#include "ledger/PayrollYearFile.h"
#include "ledger/PeriodChoice.h"
#include "ledger/PeriodFault.h"
#include "ledger/PeriodSelection.h"
#include "ledger/Recalc.h"
#include "platform/IniFile.h"
#include "support/TempDir.h"
#include "withholding/YearLoad.h"

namespace {
namespace fs = std::filesystem;
using namespace ledger;
using testing_support::readText;
using testing_support::TempDir;
using testing_support::writeText;

constexpr const char* kYearFile = "令和8年給与･賞与.dat";

struct Payroll {
    explicit Payroll(const FixedClock& clock, const fs::path& data)
        : ledger(clock), ini(data / "Tolvane.ini") {
        ledger.dataPath = data;
        ledger.CurData.FileName = data / kYearFile;
        ledger.tables.salary = testing_calc::smallSalaryTable();
        ledger.tables.bonus = testing_calc::smallBonusTable();
        ledger.tables.salaryLoaded = ledger.tables.bonusLoaded = true;
    }
    // OK in the period selection; openDamaged answers the damage question.
    RefusedField open(int period, const std::function<bool(const std::string&)>& openDamaged) {
        selection.LoadContents(ledger, ini);
        return selection.Confirm(
            ledger, {period, "20", "160", " 7", "10"}, marks, [](bool) { return false; },
            openDamaged, log);
    }
    void recalc() { RecalcAll(ledger, log); }

    Ledger ledger;
    platform::IniFile ini;
    PeriodSelection selection;
    PeriodChoiceMarks marks;
    MessageLog log;
};

// Eighty employees entered through the editor's store in January, then every
// period opened by the selection, figures typed, recalculated and saved.
void writeYearAsThePayrollProgramDoes(const FixedClock& clock, const fs::path& data) {
    Payroll pay(clock, data);
    CreateYearFile(pay.ledger, 8);
    const auto never = [](const std::string&) {
        ADD_FAILURE() << "a period we wrote was taken for damaged";
        return false;
    };
    for (int p = 1; p <= kPeriods; ++p) {
        ASSERT_EQ(pay.open(p, never), RefusedField::None) << p;
        Ledger& l = pay.ledger;
        if (p == 1) {
            l.BasicInfo().CorpName.set("株式会社テスト");
            l.BasicInfo().HoursPerDay = 8;
            for (int s = 1; s <= kSlots; ++s) {
                EmployeeForm f;
                f.name = "社員" + std::to_string(s);
                f.kana = "ｼｬｲﾝ";
                f.code = std::to_string(s);
                f.kindText = "一般社員";
                f.payFormIndex = s % 3;
                f.statusIndex = s % 7 == 0 ? 2 : 0;
                f.birthEraIndex = s % 4;
                f.birthYear = "10";
                f.birthMonth = " 4";
                f.birthDay = " 1";
                f.taxColumnOtsu = s % 5 == 0;
                f.bankName = "銀行";
                f.accountNo = "1234567";
                f.amounts[0] = std::to_string(1000 * s);
                l.Employee(s) = StoreEmployee(f, l.Employee(s), 0, UniqueEmployeeKey(l, clock));
            }
        }
        for (int s = 1; s <= kSlots; ++s) {
            l.Attendance(s).Values[kAttOvertime] = 0.25 * (s % 9);
            l.Attendance(s).Values[kAttLateHours] = 1.5;
            l.Employee(s).Memo.set("備考");
        }
        OpenPeriodData(l, pay.ini);
        pay.recalc();
        SavePeriod(l, l.CurData.FileName);
    }
}

TEST(DamagedPeriod, ReportedByNameInBothProgramsAndNeverWrittenBackUnasked) {
    const FixedClock clock({2026, 12, 20, 9, 0, 0});
    TempDir made;
    writeYearAsThePayrollProgramDoes(clock, made.path());
    const std::string written = readText(made / kYearFile);

    struct Row {
        const char* what;
        int period;
        std::function<void(TPeriodBlock&)> damage;
        std::string fault;  // empty: none
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Row rows[] = {
        {"written by our programs", 12, [](TPeriodBlock&) {}, ""},
        {"December of 0xFF", 12,
         [](TPeriodBlock& b) { std::memset(static_cast<void*>(&b), 0xFF, sizeof b); },
         "基本情報の会社名称の長さが項目の大きさを超えています"},
        {"a string longer than its field", 12,
         [](TPeriodBlock& b) { b.EmployeeTbl[2].Name.len = 200; },
         "3番目の社員の氏名の長さが項目の大きさを超えています"},
        {"a used slot after a free one", 12, [](TPeriodBlock& b) { b.EmployeeTbl[40].Key.len = 0; },
         "42番目の社員が空き欄の後にあります"},
        {"a NaN hour in a bonus", 14,
         [nan](TPeriodBlock& b) { b.AttendanceTbl[79].Values[kAttOvertime] = nan; },
         "80番目の社員の普通残業時間が数値ではありません"},
        {"a NaN hour in a salary month", 6,
         [nan](TPeriodBlock& b) { b.AttendanceTbl[0].Values[kAttHoursWorked] = nan; },
         "1番目の社員の実働時間が数値ではありません"},
    };
    for (const Row& row : rows) {
        TempDir dir;
        std::string bytes = written;
        auto block = std::make_unique<TPeriodBlock>();
        const auto at = std::size_t(PeriodOffset(row.period - 1));
        std::memcpy(static_cast<void*>(block.get()), bytes.data() + at, sizeof(TPeriodBlock));
        row.damage(*block);
        std::memcpy(bytes.data() + at, block.get(), sizeof(TPeriodBlock));
        writeText(dir / kYearFile, bytes);
        const std::string report =
            row.fault.empty()
                ? ""
                : DamagedPeriodMessage(dir / kYearFile, row.period, SysOption{}, row.fault);

        // The payroll program: told, the user declines and nothing changes.
        std::vector<std::string> asked;
        const auto answer = [&](bool yes) {
            return [&asked, yes](const std::string& q) {
                asked.push_back(q);
                return yes;
            };
        };
        Payroll pay(clock, dir.path());
        if (!row.fault.empty()) {
            EXPECT_EQ(pay.open(row.period, answer(false)), RefusedField::Period) << row.what;
            EXPECT_EQ(asked, std::vector<std::string>{report + std::string(kOpenDamagedQuestion)})
                << row.what;
            EXPECT_TRUE(pay.ledger.BasicInfo().CorpName.empty()) << row.what;
            EXPECT_FALSE(pay.marks.OpenedDamaged) << row.what;
        }
        // Opened (by choice when damaged): nothing of the damage is proposed as
        // an entry, the user is told once, before the entries are looked at, and
        // closing asks nothing until something is typed.
        asked.clear();
        pay.selection.LoadContents(pay.ledger, pay.ini);
        if (row.period <= 12) {
            const PeriodFields shown = pay.selection.FieldsFor(pay.ledger, row.period);
            EXPECT_EQ((shown.days + shown.hours).find_first_of("-N"), std::string::npos)
                << row.what << ": " << shown.days << " " << shown.hours;
        }
        const auto confirm = [&](const char* days, const char* month) {
            return pay.selection.Confirm(
                pay.ledger, {row.period, days, "160", month, "10"}, pay.marks,
                [](bool) { return false; }, answer(true), pay.log);
        };
        if (!row.fault.empty()) {
            EXPECT_NE(confirm("", " 0"), RefusedField::None) << row.what;
            EXPECT_EQ(asked.size(), 1u) << row.what;
            pay.log.entries.clear();
        }
        ASSERT_EQ(confirm("20", " 7"), RefusedField::None) << row.what;
        EXPECT_EQ(asked.size(), row.fault.empty() ? 0u : 1u) << row.what;
        EXPECT_EQ(pay.marks.OpenedDamaged, !row.fault.empty()) << row.what;
        OpenPeriodData(pay.ledger, pay.ini);
        if (pay.marks.OpenedDamaged) {
            pay.recalc();
            TakeChangeBaseline(pay.ledger);
        }
        // What is shown is a figure: an hour that was no number reads 0, and
        // leaving its cell, as closing does, finds nothing to refuse.
        const int first = GridColumnOfSlot(pay.ledger, 1);
        for (int r = 1; r < pay.ledger.grid.rowCount(); ++r)
            CommitGridCell(pay.ledger, first, r, pay.log);
        EXPECT_TRUE(pay.log.entries.empty()) << row.what;
        bool modified = true;
        int questions = 0;
        const auto check = [&] {
            CheckModified(
                pay.ledger, [&] { pay.recalc(); },
                [&](std::string_view) {
                    ++questions;
                    return SaveAnswer::No;
                },
                {}, &modified);
        };
        check();
        EXPECT_FALSE(modified) << row.what;
        EXPECT_EQ(questions, 0) << row.what;
        pay.ledger.Employee(1).Dependants += 1;
        check();
        EXPECT_TRUE(modified) << row.what;
        EXPECT_EQ(readText(dir / kYearFile), bytes) << row.what;

        // The year-end program reads every period of the year: a damaged one
        // stops the loading with the same report.
        Ledger year(clock);
        year.dataPath = dir.path();
        year.CurData = {dir / kYearFile, "令和", 8, withholding::kDecember};
        withholding::WithholdingData records;
        try {
            EXPECT_TRUE(withholding::LoadYearData(year, records)) << row.what;
            EXPECT_TRUE(row.fault.empty()) << row.what;
            EXPECT_EQ(year.Employee(80).Name.str(), "社員80") << row.what;
        } catch (const DamagedPeriod& e) {
            EXPECT_EQ(e.what(), report) << row.what;
        }
        EXPECT_EQ(readText(dir / kYearFile), bytes) << row.what;
    }

    // Every period of the year we wrote opens without a question.
    TempDir again;
    writeText(again / kYearFile, written);
    Payroll pay(clock, again.path());
    for (int p = 1; p <= kPeriods; ++p)
        EXPECT_EQ(pay.open(p, [](const std::string&) { return false; }), RefusedField::None) << p;
}

// A period started afresh after a damaged one was opened is compared with its
// own file again: what the damaged period was taken as does not outlive it.
TEST(DamagedPeriod, APeriodStartedAfterItIsComparedWithItsOwnFile) {
    const FixedClock clock({2026, 12, 20, 9, 0, 0});
    TempDir dir;
    {
        Payroll pay(clock, dir.path());
        CreateYearFile(pay.ledger, 8);
        ASSERT_EQ(pay.open(3, [](const std::string&) { return false; }), RefusedField::None);
        pay.ledger.BasicInfo().CorpName.set("株式会社テスト");
        SavePeriod(pay.ledger, pay.ledger.CurData.FileName);
    }
    // March's scheduled hours are no number.
    std::string bytes = readText(dir / kYearFile);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::memcpy(bytes.data() + PeriodOffset(2) + offsetof(TPeriodBlock, BasicInfo) +
                    offsetof(TBasicInfo, WorkHours),
                &nan, sizeof nan);
    writeText(dir / kYearFile, bytes);

    Payroll pay(clock, dir.path());
    ASSERT_EQ(pay.open(3, [](const std::string&) { return true; }), RefusedField::None);
    ASSERT_TRUE(pay.marks.OpenedDamaged);
    OpenPeriodData(pay.ledger, pay.ini);
    pay.recalc();
    TakeChangeBaseline(pay.ledger);
    // April, never saved, starts from March as stored, with the same entries:
    // in memory it is March as opened, but its file holds nothing yet.
    ASSERT_EQ(pay.open(4, [](const std::string&) { return false; }), RefusedField::None);
    ASSERT_FALSE(pay.marks.OpenedDamaged);
    OpenPeriodData(pay.ledger, pay.ini);
    bool modified = false;
    CheckModified(
        pay.ledger, [&] { pay.recalc(); }, {}, {}, &modified);
    EXPECT_TRUE(modified);
}

}  // namespace
