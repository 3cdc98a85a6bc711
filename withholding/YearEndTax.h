#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "withholding/WithholdingRecords.h"
#include "withholding/YearEndRules.h"

// The year-end tax computation of one employee's record (自動計算): the spouse
// special deduction, the income after the employment deduction, the total of the
// income deductions, the year's tax and the record's Status. Each figure whose
// manual flag is set is left as typed. The law is that of the year being
// adjusted: 平成 years as the program always computed them, 令和7 and 令和8 by
// their own figures (later years by the newest), 令和1-6 not at all.
namespace withholding {

struct YearEndContext {
    std::string_view era;  // the open year's era, "令和"
    int eraYear = 0;
    bool hasuuCut = true;  // 平成 years only: cut the tax down to 100 yen
    // The pay data's December record of the payee says 退職 (status 3).
    bool retiredInPayData = false;
};

// The message shown instead of computing a year this program has no law for,
// or nothing when the year is computed.
std::optional<std::string> YearEndRefusal(std::string_view era, int eraYear);

// Computes the record in place and returns nothing, or returns the refusal of
// YearEndRefusal with the record untouched. A sum beyond the range of an amount
// throws std::overflow_error; the fields computed before it keep their new
// values and Status is not changed.
std::optional<std::string> ComputeYearEnd(TWithholdingRec& rec, const YearEndContext& context);
std::optional<std::string> ComputeYearEnd(TWithholdingRecOld& rec, const YearEndContext& context);

// Who the year-end adjustment does not cover: 乙欄, 災害者 (withholding
// deferred), pay above the year's ceiling (令和 years), and a payee who left
// during the year (退職 ticked in the record, dated this year or not dated, or
// 退職 in December's pay data), except a leaver by death or one whose leave is
// dated in December.
//
// Gives a payee who is not adjusted the figures the law puts on the slip: the
// tax actually withheld as the year's tax, nothing in the two deduction boxes
// nor as spouse special deduction, Status 年調対象外 (a 乙欄 record keeps its
// Status). A figure typed by hand (修正ON) stays. Returns whether the payee is
// adjusted, leaving an adjusted record untouched.
bool SettleNotAdjusted(TWithholdingRec& rec, const YearEndContext& context);
bool SettleNotAdjusted(TWithholdingRecOld& rec, const YearEndContext& context);

// What the computation gives a record by the law of its year, read from the
// record's own figures (income and deduction totals as they stand, typed or
// computed), so that the documents print what was deducted.
struct GivenDeductions {
    bool adjusted = false;
    std::int64_t spouse = 0;         // 配偶者控除 (老人 included), 0 when not given
    std::int64_t spouseSpecial = 0;  // 配偶者特別控除 as the record holds it
    bool elderlySpouse = false;      // the spouse deduction given is the 老人 one
    bool widow = false;              // 寡婦
    bool singleParent = false;       // ひとり親 (寡婦 特別, 寡夫 flags)
    bool workingStudent = false;
    // 算出所得税額: the tax of the taxable amount before the housing-loan credit
    // and the surtax; 0 when no bracket applies.
    std::int64_t taxBeforeCredit = 0;
};
GivenDeductions DeductionsGiven(const TWithholdingRec& rec, const YearEndContext& context);
GivenDeductions DeductionsGiven(const TWithholdingRecOld& rec, const YearEndContext& context);

// Why the computation gave the 配偶者特別控除 to a spouse ticked 有: the spouse's
// income is above the 配偶者控除 limit of the year. Nothing otherwise.
std::optional<std::string> SpouseDeductionNote(const TWithholdingRec& rec,
                                               const YearEndContext& context);

// The most the law deducts for life and earthquake insurance; more is refused
// when typed.
inline constexpr std::int32_t kLifeInsuranceMax = 120000;
inline constexpr std::int32_t kEarthquakeInsuranceMax = 50000;

// ---- The routines of the 平成 years ----

// TruncTol(x + 0.5) from zero up, TruncTol(x − 0.5) below.
std::int32_t RoundHalfAway(long double x);
std::int32_t EmploymentIncomeAfterDeduction(std::int32_t pay);
// The tax of a taxable amount (cut to thousands) less the housing-loan credit,
// with the surtax of the era year; −1 when no bracket applies. A credit larger
// than the tax gives a negative result.
std::int32_t AnnualIncomeTax(std::int32_t taxable, std::int32_t housingLoanCredit, int eraYear);
std::int32_t SpouseSpecialDeduction(std::int32_t spouseIncome);

// ---- The routines of the 令和 years ----

// Income after the employment deduction of a year's pay (up to the pay ceiling).
std::int64_t IncomeAfterEmploymentDeduction(const ReiwaRules& rules, std::int64_t pay);

}  // namespace withholding
