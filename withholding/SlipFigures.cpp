/*
 * Works out what the year-end documents print of one record, and builds the payee context they
 * need. One template serves both record layouts, since both carry the same field names. It reads
 * the deductions the year's law gave through `DeductionsGiven`. Without an adjustment it keeps
 * only typed values and the tax withheld. With one it prints the stored totals, the spouse amount
 * given, the housing-loan credit capped at the tax before it, and, outside 平成, only the marks the
 * law allowed.
 */
#include "withholding/SlipFigures.h"

#include <algorithm>

#include "ledger/Ledger.h"

namespace withholding {

namespace {

template <class Rec>
SlipFigures figures(const Rec& r, const YearEndContext& c) {
    SlipFigures f;
    const GivenDeductions g = DeductionsGiven(r, c);
    for (int k = 0; k < kPersonFlagCount; ++k) f.personMarks[std::size_t(k)] = r.PersonFlags[k];
    f.spouseMark = SpouseTicked(r);
    f.elderlySpouseMark = r.SpouseElderly != 0;
    // A zero 可能額 falls back to the credit stored in the record.
    f.housingLoanPossible =
        r.HousingLoanPossible != 0 ? r.HousingLoanPossible : r.HousingLoanCredit;
    if (!g.adjusted) {
        // Nothing was computed: the tax withheld, and what the clerk typed.
        f.annualTax = r.ManualFlags[kManualAnnualTax] ? r.AnnualTax : r.TaxWithheld;
        if (r.ManualFlags[kManualIncomeAfterDeduction])
            f.incomeAfterDeduction = r.IncomeAfterDeduction;
        if (r.ManualFlags[kManualIncomeDeductionTotal]) f.deductionTotal = r.IncomeDeductionTotal;
        if (r.ManualFlags[kManualSpouseSpecialAmount]) f.spouseAmount = r.SpouseSpecialAmount;
        return f;
    }
    // Adjusted records print the stored computed totals whatever their manual flags say.
    f.annualTax = r.AnnualTax;
    f.incomeAfterDeduction = r.IncomeAfterDeduction;
    f.deductionTotal = r.IncomeDeductionTotal;
    // Exactly one of the two spouse deductions is printed, the 配偶者控除 winning when both are
    // non-zero.
    f.spouseAmount = g.spouse != 0 ? g.spouse : g.spouseSpecial;
    // For example, a credit of 200,000 against 150,000 of tax before it prints 150,000, and a
    // negative credit prints 0.
    f.housingLoanDeducted = std::clamp<std::int64_t>(r.HousingLoanCredit, 0, g.taxBeforeCredit);
    if (c.era != "平成") {
        // The marks of deductions the law of the year refused are not printed.
        f.spouseMark = f.spouseMark && g.spouse != 0;
        f.elderlySpouseMark = f.elderlySpouseMark && g.elderlySpouse;
        f.personMarks[kPersonWidowGeneral] = r.PersonFlags[kPersonWidowGeneral] && g.widow;
        // Both 寡婦 特別 and 寡夫 are printed only when the single-parent deduction was given.
        for (int k : {kPersonWidowSpecial, kPersonWidower})
            f.personMarks[std::size_t(k)] = r.PersonFlags[k] && g.singleParent;
        f.personMarks[kPersonWorkingStudent] =
            r.PersonFlags[kPersonWorkingStudent] && g.workingStudent;
    }
    return f;
}

}  // namespace

SlipFigures SlipFiguresOf(const TWithholdingRec& rec, const YearEndContext& context) {
    return figures(rec, context);
}

SlipFigures SlipFiguresOf(const TWithholdingRecOld& rec, const YearEndContext& context) {
    return figures(rec, context);
}

YearEndContext PayeeContext(const ledger::Ledger& ledger, int slot, bool hasuuCut) {
    // `retiredInPayData` stays false without loaded pay data or for a slot outside 1..80, so no
    // employee is read in those cases.
    YearEndContext c{ledger.CurData.Era, ledger.CurData.Year, hasuuCut};
    c.retiredInPayData =
        ledger.block && slot >= 1 && slot <= kRecords && ledger.Employee(slot).Status == 3;
    return c;
}

}  // namespace withholding
