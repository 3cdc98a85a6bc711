/*
 * Checks the validator that decides whether a loaded header and period block hold only values the
 * year file can represent. PeriodFault returns the text of one fault, or an empty string when the
 * period is sound. DamagedPeriodMessage wraps such a reason into the message shown to the user.
 * Each table row starts from a fresh sound period, applies one piece of damage and compares the
 * named fault.
 */
#include "ledger/PeriodFault.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>

#include "ledger/SysOption.h"

namespace ledger {
namespace {

// A NaN or infinity stands for a figure the file cannot hold.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Each value the file cannot hold, set in an otherwise sound period of two
// employees, is named; the sound period itself has no fault.
TEST(PeriodFault, ValuesTheFileCannotHoldAreNamed) {
    // what labels a failing row in the test output, damage spoils one value, and fault is the
    // expected text, empty for the sound period.
    struct Row {
        const char* what;
        std::function<void(TPayrollFileHeader&, TPeriodBlock&)> damage;
        std::string fault;
    };
    const Row rows[] = {
        {"sound", [](auto&, auto&) {}, ""},
        {"every byte 0xFF",
         [](auto& h, auto& b) {
             // This makes every length, code and double in the block invalid at once; the expected
             // text shows the company name is the fault reported first.
             std::memset(static_cast<void*>(&b), 0xFF, sizeof b);
             h.PeriodSaved[11] = 1;
         },
         "基本情報の会社名称の長さが項目の大きさを超えています"},
        {"saved-flag 2", [](auto& h, auto&) { h.PeriodSaved[11] = 2; },
         "保存済みの印の値が範囲外です"},
        {"company name", [](auto&, auto& b) { b.BasicInfo.CorpName.len = 45; },
         "基本情報の会社名称の長さが項目の大きさを超えています"},
        {"scheduled hours", [](auto&, auto& b) { b.BasicInfo.WorkHours = kNaN; },
         "基本情報の所定労働時間が数値ではありません"},
        {"name", [](auto&, auto& b) { b.EmployeeTbl[0].Name.len = 18; },
         "1番目の社員の氏名の長さが項目の大きさを超えています"},
        {"memo of a free slot", [](auto&, auto& b) { b.EmployeeTbl[4].Memo.len = 176; },
         "5番目の社員の備考の長さが項目の大きさを超えています"},
        {"used slot after a free one",
         [](auto&, auto& b) {
             // Copying slot 2 into slot 4 and then emptying slot 2's key leaves a used slot after
             // a free one. An empty key marks a free slot, so the fault names the 4th employee.
             b.EmployeeTbl[3] = b.EmployeeTbl[1];
             b.EmployeeTbl[1].Key.len = 0;
         },
         "4番目の社員が空き欄の後にあります"},
        {"pay type 0", [](auto&, auto& b) { b.EmployeeTbl[1].PayForm = 0; },
         "2番目の社員の支給形態の値が範囲外です"},
        {"pay type 4", [](auto&, auto& b) { b.EmployeeTbl[1].PayForm = 4; },
         "2番目の社員の支給形態の値が範囲外です"},
        {"status", [](auto&, auto& b) { b.EmployeeTbl[0].Status = 4; },
         "1番目の社員の就業形態の値が範囲外です"},
        {"tax column", [](auto&, auto& b) { b.EmployeeTbl[0].TaxColumn = 2; },
         "1番目の社員の税額表の欄の値が範囲外です"},
        {"birth era", [](auto&, auto& b) { b.EmployeeTbl[1].BirthEra = 5; },
         "2番目の社員の生年月日の元号の値が範囲外です"},
        {"hours worked", [](auto&, auto& b) { b.AttendanceTbl[1].Values[kAttHoursWorked] = kNaN; },
         "2番目の社員の実働時間が数値ではありません"},
        {"days worked",
         [](auto&, auto& b) {
             // Infinity gets the same "not a number" fault as NaN, so any non-finite figure is
             // refused.
             b.AttendanceTbl[0].Values[kAttDaysWorked] = std::numeric_limits<double>::infinity();
         },
         "1番目の社員の出勤日数が数値ではありません"},
    };
    // Header and block are rebuilt for each row, so damage from one row never reaches the next.
    for (const Row& row : rows) {
        TPayrollFileHeader header{};
        // Period 12 is passed below, and its saved flag sits at index 11.
        header.PeriodSaved[11] = 1;
        auto block = std::make_unique<TPeriodBlock>();
        std::memset(static_cast<void*>(block.get()), 0, sizeof(TPeriodBlock));
        block->BasicInfo.CorpName.set("会社");
        block->BasicInfo.WorkHours = 160;
        // Both employees take codes the sound row accepts: PayForm 3 passes while 0 and 4 fail,
        // and Status 3 passes while 4 fails.
        for (int s : {0, 1}) {
            TEmployeeRec& e = block->EmployeeTbl[s];
            e.Key.set("260401_09000" + std::to_string(s));
            e.PayForm = 3;
            e.Status = 3;
            e.TaxColumn = 1;
            e.BirthEra = 4;
            block->AttendanceTbl[s].Values[kAttHoursWorked] = 160.25;
        }
        // The reserved entries of the attendance are nobody's figures.
        block->AttendanceTbl[0].Values[20] = kNaN;
        row.damage(header, *block);
        EXPECT_EQ(PeriodFault(header, *block, 12), row.fault) << row.what;
    }
    // Only the file name is kept from the full path. The default options give period 14 its label,
    // and the reason appears in brackets.
    EXPECT_EQ(DamagedPeriodMessage("/data/令和8年給与･賞与.dat", 14, SysOption{}, "理由"),
              "給与データが壊れています（理由）。\n令和8年給与･賞与.dat　冬期賞与");
}

}  // namespace
}  // namespace ledger
