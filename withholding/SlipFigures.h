#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "withholding/WithholdingRecords.h"
#include "withholding/YearEndTax.h"

namespace ledger {
struct Ledger;
}

// What the year-end documents (the withholding slip in both layouts, the salary
// payment report and the refund notice) print of one employee's record: the
// stored figures, read by the law of the year adjusted. A payee who is not
// adjusted prints the tax withheld and leaves the two deduction boxes empty; an
// adjusted one prints only the marks of deductions the computation gave, the
// spouse deduction given, and of the housing-loan credit the part deducted.
namespace withholding {

struct SlipFigures {
    // Empty: the box is left blank (a payee who is not adjusted, unless typed).
    std::optional<std::int64_t> incomeAfterDeduction;
    std::optional<std::int64_t> deductionTotal;
    std::int64_t annualTax = 0;  // 源泉徴収税額
    // 配偶者（特別）控除の額: the 配偶者控除 or the 配偶者特別控除 given; 0 none.
    std::int64_t spouseAmount = 0;
    // 住宅借入金等特別控除の額 (at most the tax before it) and 可能額.
    std::int64_t housingLoanDeducted = 0;
    std::int64_t housingLoanPossible = 0;
    // 控除対象配偶者 有 and 老人, and the person marks by PersonIndex.
    bool spouseMark = false;
    bool elderlySpouseMark = false;
    std::array<bool, kPersonFlagCount> personMarks{};
};

SlipFigures SlipFiguresOf(const TWithholdingRec& rec, const YearEndContext& context);
SlipFigures SlipFiguresOf(const TWithholdingRecOld& rec, const YearEndContext& context);

// The context of the employee in slot 1..80 of the loaded year: the open
// year's era and year and whether December's pay data has them 退職.
YearEndContext PayeeContext(const ledger::Ledger& ledger, int slot, bool hasuuCut = true);

}  // namespace withholding
