#include "withholding/YearEndTax.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <limits>
#include <span>
#include <stdexcept>

#include "ledger/NumberText.h"
#include "ledger/Rounding.h"

namespace withholding {

namespace {

constexpr std::string_view kHeisei = "平成";
constexpr std::string_view kReiwa = "令和";

std::int32_t checked(std::int64_t v) {
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        throw std::overflow_error("計算結果が金額の範囲を超えました");
    return static_cast<std::int32_t>(v);
}

std::int32_t truncTol(long double x) {
    return ledger::TruncTol(static_cast<double>(x));
}

// What the two layouts hold differently.
std::int64_t smallBizPremium(const TWithholdingRec& r) {
    return r.SmallBizPremium;
}
std::int64_t smallBizPremium(const TWithholdingRecOld&) {
    return 0;
}
bool dependantUnder23(const TWithholdingRec& r) {
    return r.HasDependantUnder23 != 0;
}
bool dependantUnder23(const TWithholdingRecOld&) {
    return false;
}
std::int64_t specificRelativeDeduction(const TWithholdingRec& r) {
    return r.SpecificRelativeDeduction;
}
std::int64_t specificRelativeDeduction(const TWithholdingRecOld&) {
    return 0;
}

template <class Rec>
bool manual(const Rec& r, ManualIndex k) {
    return r.ManualFlags[k] != 0;
}

template <class Rec>
bool flag(const Rec& r, PersonIndex k) {
    return r.PersonFlags[k] != 0;
}

// The deductions for dependants and the disabled, which both laws count alike.
template <class Rec>
std::int64_t dependantDeductions(const Rec& r, const PersonalAmounts& a) {
    return a.specificDependant * r.DependantCounts[0] + a.livingWithParents * r.DependantCounts[2] +
           a.elderlyDependant * r.DependantCounts[3] + a.otherDependant * r.DependantCounts[5] +
           a.livingWithDisabled * r.DisabledCounts[0] + a.specialDisabled * r.DisabledCounts[1] +
           a.otherDisabled * r.DisabledCounts[2];
}

template <class Rec>
std::int64_t typedDeductions(const Rec& r) {
    return std::int64_t(r.SocialInsurance) + r.LifeInsurance + r.EarthquakeInsurance +
           smallBizPremium(r);
}

// The amount the tax is computed on, 0 when the deductions exceed the income. A
// difference beyond the range of an amount is an overflow even when negative:
// clamped first, a typed figure near the lower limit would pass as no tax at all.
template <class Rec>
std::int32_t taxableAmount(const Rec& r) {
    const std::int32_t difference =
        checked(std::int64_t(r.IncomeAfterDeduction) - r.IncomeDeductionTotal);
    return std::max<std::int32_t>(0, difference);
}

// The taxable amount of the record's figures as they stand, for the documents:
// within the range of an amount, never an overflow.
template <class Rec>
std::int32_t printedTaxable(const Rec& r) {
    const std::int64_t d = std::int64_t(r.IncomeAfterDeduction) - r.IncomeDeductionTotal;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(d, 0, std::numeric_limits<std::int32_t>::max()));
}

// The tax of the rate table on a taxable amount cut down to thousands (by
// TruncTol, as a plain truncation of the quotient may lose one), before any
// credit and surtax; nothing above the last bracket.
std::optional<long double> bracketTax(std::span<const TaxBracket> brackets, std::int32_t taxable) {
    const std::int64_t t = std::int64_t(truncTol(taxable / 1000.0L)) * 1000;
    for (const TaxBracket& b : brackets)
        if (t <= b.upTo) return t * b.rate - b.subtract;
    return std::nullopt;
}

const ReiwaRules* rulesOfEra(std::string_view era, int eraYear) {
    if (era == kHeisei) return nullptr;
    // An era after 令和 takes the newest figures until its own are added.
    return ReiwaYearEndRules(era == kReiwa ? eraYear : INT_MAX);
}

// The pay above which nobody is adjusted: the 令和 law's ceiling (years before
// the computed ones too); the 平成 computation has none.
std::int64_t payCeiling(const YearEndContext& c) {
    if (c.era == kHeisei) return std::numeric_limits<std::int64_t>::max();
    const ReiwaRules* R = rulesOfEra(c.era, c.eraYear);
    return (R ? R : ReiwaYearEndRules(INT_MAX))->payCeiling;
}

template <class Rec>
bool isAdjusted(const Rec& r, const YearEndContext& c) {
    if (flag(r, kPersonOtsu) || flag(r, kPersonDisasterVictim)) return false;
    if (r.PaidAmount > payCeiling(c)) return false;
    // A 退職 dated in another year (last year's, carried over) is no leave
    // during this one.
    const bool resigned =
        r.Resigned && (r.JoinLeaveDate[0] == 0 || r.JoinLeaveDate[0] == c.eraYear);
    const bool left = resigned || c.retiredInPayData;
    // A leave dated in December comes after the year's last pay.
    const bool leftInDecember = resigned && r.JoinLeaveDate[1] == 12;
    return !left || flag(r, kPersonDeathRetirement) || leftInDecember;
}

// The slip of a payee who is not adjusted shows the tax actually withheld and
// leaves the deductions empty; a figure typed by hand stays.
template <class Rec>
void markNotAdjusted(Rec& r) {
    if (!manual(r, kManualAnnualTax)) r.AnnualTax = r.TaxWithheld;
    if (!manual(r, kManualIncomeAfterDeduction)) r.IncomeAfterDeduction = 0;
    if (!manual(r, kManualIncomeDeductionTotal)) r.IncomeDeductionTotal = 0;
    if (!manual(r, kManualSpouseSpecialAmount)) r.SpouseSpecialAmount = 0;
    // 乙欄 keeps its Status: the editors show 年調不要 for it whatever it is.
    if (!flag(r, kPersonOtsu)) r.Status = kStatusOutside;
}

template <class Rec>
bool settle(Rec& r, const YearEndContext& c) {
    if (isAdjusted(r, c)) return true;
    markNotAdjusted(r);
    return false;
}

// ---- 平成 ----

// The deductions of the 平成 law as the record now stands: no income limits.
template <class Rec>
GivenDeductions givenHeisei(const Rec& r) {
    const HeiseiRules& h = HeiseiYearEndRules();
    GivenDeductions g;
    if (SpouseTicked(r)) {
        g.spouse = h.spouse + (r.SpouseElderly ? h.elderlySpouseAddition : 0);
        g.elderlySpouse = r.SpouseElderly != 0;
    } else {
        g.spouseSpecial = r.SpouseSpecialAmount;
    }
    g.widow = flag(r, kPersonWidowGeneral);
    g.singleParent = flag(r, kPersonWidowSpecial) || flag(r, kPersonWidower);
    g.workingStudent = flag(r, kPersonWorkingStudent);
    return g;
}

template <class Rec>
void computeHeisei(Rec& r, const YearEndContext& c) {
    const HeiseiRules& h = HeiseiYearEndRules();
    if (!settle(r, c)) return;
    if (!manual(r, kManualSpouseSpecialAmount))
        r.SpouseSpecialAmount = SpouseTicked(r) ? 0 : SpouseSpecialDeduction(r.SpouseIncome);
    if (!manual(r, kManualIncomeAfterDeduction))
        r.IncomeAfterDeduction = EmploymentIncomeAfterDeduction(r.PaidAmount);
    if (!manual(r, kManualIncomeDeductionTotal)) {
        const PersonalAmounts& a = h.personal;
        const GivenDeductions g = givenHeisei(r);
        std::int64_t total = typedDeductions(r) + g.spouse + g.spouseSpecial;
        total += dependantDeductions(r, a);
        total += h.basic;
        const std::int64_t self[] = {a.selfSpecialDisabled, a.selfOtherDisabled, a.widow,
                                     h.widowSpecial,        h.widower,           a.workingStudent};
        for (int k = kPersonDisabledSpecial; k <= kPersonWorkingStudent; ++k)
            if (r.PersonFlags[k]) total += self[k - kPersonDisabledSpecial];
        r.IncomeDeductionTotal = checked(total);
    }
    if (manual(r, kManualAnnualTax)) {
        r.Status = kStatusComputed;
        return;
    }
    const std::int32_t taxable = taxableAmount(r);
    std::int32_t tax = AnnualIncomeTax(taxable, r.HousingLoanCredit, c.eraYear);
    if (tax < 0) {
        r.AnnualTax = 0;
        r.Status = kStatusOutside;
        return;
    }
    if (c.hasuuCut) tax = truncTol(tax / 100.0L) * 100;
    r.AnnualTax = tax;
    r.Status = kStatusComputed;
}

// ---- 令和 ----

std::int64_t apply(const Fraction& f, std::int64_t v) {
    return v * f.numerator / f.denominator - f.subtract;
}

std::int64_t tierAmount(std::span<const IncomeTier> tiers, std::int64_t income) {
    for (const IncomeTier& t : tiers)
        if (income <= t.upTo) return t.amount;
    return 0;
}

// The column of the spouse deductions for the payee's income; 3 = none.
int payeeTier(const ReiwaRules& R, std::int64_t income) {
    int k = 0;
    while (k < 3 && income > R.payeeTiers[k]) ++k;
    return k;
}

std::int64_t reiwaSpouseSpecial(const ReiwaRules& R, std::int64_t income,
                                std::int64_t spouseIncome) {
    const int k = payeeTier(R, income);
    if (k == 3 || spouseIncome <= R.spouseIncomeLimit) return 0;
    for (const SpouseSpecialRow& row : R.spouseSpecial)
        if (spouseIncome <= row.upTo) return row.amount[k];
    return 0;
}

// 有 ticked gives the 配偶者控除 only while the spouse's income is within its
// limit; above it the spouse's income decides the 配偶者特別控除.
template <class Rec>
bool spouseDeductionApplies(const Rec& r, const ReiwaRules& R) {
    return SpouseTicked(r) && r.SpouseIncome <= R.spouseIncomeLimit;
}

template <class Rec>
bool adjustmentApplies(const Rec& r) {
    return flag(r, kPersonDisabledSpecial) || r.DisabledCounts[0] > 0 || r.DisabledCounts[1] > 0 ||
           r.DependantCounts[0] > 0 || r.DependantCounts[1] > 0 || r.Under16Count > 0 ||
           dependantUnder23(r);
}

// 所得金額調整控除: a tenth of the pay above the threshold, rounded up, capped.
std::int64_t incomeAdjustment(const ReiwaRules& R, std::int64_t pay) {
    if (pay <= R.adjustmentFrom) return 0;
    const std::int64_t over = std::min(pay, R.adjustmentCap) - R.adjustmentFrom;
    return std::min((over + 9) / 10, R.adjustmentMax);
}

// The deductions of the payee's own income (IncomeAfterDeduction: pay is all
// the record knows of) as the record now stands.
template <class Rec>
GivenDeductions givenReiwa(const Rec& r, const ReiwaRules& R) {
    GivenDeductions g;
    const std::int64_t income = r.IncomeAfterDeduction;
    if (spouseDeductionApplies(r, R)) {
        const int k = payeeTier(R, income);
        if (k < 3) {
            g.spouse = r.SpouseElderly ? R.elderlySpouse[k] : R.spouse[k];
            g.elderlySpouse = r.SpouseElderly != 0;
        }
    } else {
        g.spouseSpecial = r.SpouseSpecialAmount;
    }
    if (income <= R.widowIncomeLimit) {
        // ひとり親 and 寡婦 exclude each other; the old 寡婦 特別 and 寡夫 flags
        // stand for ひとり親 (mother, father).
        g.singleParent = flag(r, kPersonWidowSpecial) || flag(r, kPersonWidower);
        g.widow = !g.singleParent && flag(r, kPersonWidowGeneral);
    }
    g.workingStudent = flag(r, kPersonWorkingStudent) && income <= R.studentIncomeLimit;
    return g;
}

template <class Rec>
void computeReiwa(Rec& r, const ReiwaRules& R, const YearEndContext& c) {
    if (!settle(r, c)) return;

    if (!manual(r, kManualIncomeAfterDeduction)) {
        std::int64_t income = IncomeAfterEmploymentDeduction(R, r.PaidAmount);
        if (adjustmentApplies(r)) income -= incomeAdjustment(R, r.PaidAmount);
        r.IncomeAfterDeduction = checked(std::max<std::int64_t>(0, income));
    }
    const std::int64_t income = r.IncomeAfterDeduction;
    if (!manual(r, kManualSpouseSpecialAmount))
        r.SpouseSpecialAmount = checked(
            spouseDeductionApplies(r, R) ? 0 : reiwaSpouseSpecial(R, income, r.SpouseIncome));
    if (!manual(r, kManualIncomeDeductionTotal)) {
        const PersonalAmounts& a = R.personal;
        const GivenDeductions g = givenReiwa(r, R);
        std::int64_t total = typedDeductions(r) + specificRelativeDeduction(r);
        total += g.spouse + g.spouseSpecial;
        total += dependantDeductions(r, a);
        if (flag(r, kPersonDisabledSpecial)) total += a.selfSpecialDisabled;
        if (flag(r, kPersonDisabledOther)) total += a.selfOtherDisabled;
        if (g.singleParent) total += R.singleParent;
        if (g.widow) total += a.widow;
        if (g.workingStudent) total += a.workingStudent;
        total += tierAmount(R.basic, income);
        r.IncomeDeductionTotal = checked(total);
    }
    if (manual(r, kManualAnnualTax)) {
        r.Status = kStatusComputed;
        return;
    }
    const std::optional<long double> before = bracketTax(R.brackets, taxableAmount(r));
    if (!before) return markNotAdjusted(r);
    long double tax = *before - r.HousingLoanCredit;
    // A credit larger than the tax leaves nothing to pay; the rest is lost.
    if (tax < 0) tax = 0;
    if (c.eraYear <= R.surtaxLastEraYear) tax *= R.surtax;
    // The year's tax is always cut down to 100 yen under this law.
    r.AnnualTax = truncTol(truncTol(tax) / 100.0L) * 100;
    r.Status = kStatusComputed;
}

template <class Rec>
GivenDeductions given(const Rec& r, const YearEndContext& c) {
    if (!isAdjusted(r, c)) return {};
    // 平成 years, and 令和 years without a law (their figures are typed), are
    // read by the 平成 rules.
    const ReiwaRules* R = rulesOfEra(c.era, c.eraYear);
    GivenDeductions g = R ? givenReiwa(r, *R) : givenHeisei(r);
    g.adjusted = true;
    const std::span<const TaxBracket> brackets = R ? R->brackets : HeiseiYearEndRules().brackets;
    if (auto t = bracketTax(brackets, printedTaxable(r))) g.taxBeforeCredit = truncTol(*t);
    return g;
}

template <class Rec>
std::optional<std::string> compute(Rec& r, const YearEndContext& c) {
    if (auto refusal = YearEndRefusal(c.era, c.eraYear)) return refusal;
    if (const ReiwaRules* R = rulesOfEra(c.era, c.eraYear))
        computeReiwa(r, *R, c);
    else
        computeHeisei(r, c);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> YearEndRefusal(std::string_view era, int eraYear) {
    if (era != kReiwa || ReiwaYearEndRules(eraYear)) return std::nullopt;
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  "令和%d年分の自動計算には対応していません。\r金額を入力して下さい。", eraYear);
    return std::string(buf);
}

bool SettleNotAdjusted(TWithholdingRec& rec, const YearEndContext& context) {
    return settle(rec, context);
}
bool SettleNotAdjusted(TWithholdingRecOld& rec, const YearEndContext& context) {
    return settle(rec, context);
}
GivenDeductions DeductionsGiven(const TWithholdingRec& rec, const YearEndContext& context) {
    return given(rec, context);
}
GivenDeductions DeductionsGiven(const TWithholdingRecOld& rec, const YearEndContext& context) {
    return given(rec, context);
}

std::optional<std::string> SpouseDeductionNote(const TWithholdingRec& rec,
                                               const YearEndContext& context) {
    const ReiwaRules* R = rulesOfEra(context.era, context.eraYear);
    if (!R || !SpouseTicked(rec) || rec.SpouseIncome <= R->spouseIncomeLimit ||
        !isAdjusted(rec, context))
        return std::nullopt;
    return "配偶者の合計所得金額が" + ledger::FmtAmount(0, double(R->spouseIncomeLimit)) +
           "円を超えるため、\r配偶者控除ではなく配偶者特別控除（" +
           ledger::FmtAmount(0, double(rec.SpouseSpecialAmount)) + "円）を適用しました。";
}

std::optional<std::string> ComputeYearEnd(TWithholdingRec& rec, const YearEndContext& context) {
    return compute(rec, context);
}

std::optional<std::string> ComputeYearEnd(TWithholdingRecOld& rec, const YearEndContext& context) {
    return compute(rec, context);
}

std::int32_t RoundHalfAway(long double x) {
    return x >= 0 ? truncTol(x + 0.5L) : truncTol(x - 0.5L);
}

std::int32_t EmploymentIncomeAfterDeduction(std::int32_t pay) {
    const HeiseiRules& h = HeiseiYearEndRules();
    std::int64_t p = pay;
    for (const PayStep& s : h.paySteps)
        if (p >= s.from && p <= s.to) p -= (p - s.from) % s.step;
    for (const IncomeFormula& f : h.income) {
        if (p > f.upTo) continue;
        const long double x = static_cast<long double>(p) * f.rate - f.subtract;
        return f.roundHalf ? RoundHalfAway(x) : truncTol(x);
    }
    return 0;  // the last row has no upper limit
}

std::int32_t AnnualIncomeTax(std::int32_t taxable, std::int32_t housingLoanCredit, int eraYear) {
    const HeiseiRules& h = HeiseiYearEndRules();
    const std::int64_t t = std::int64_t(truncTol(taxable / 1000.0L)) * 1000;
    for (const TaxBracket& b : h.brackets) {
        if (t > b.upTo) continue;
        long double tax = t * b.rate - b.subtract - housingLoanCredit;
        if (eraYear >= h.surtaxFrom || eraYear < h.surtaxBelow) tax *= h.surtax;
        return truncTol(tax);
    }
    return -1;
}

std::int32_t SpouseSpecialDeduction(std::int32_t spouseIncome) {
    for (const IncomeTier& t : HeiseiYearEndRules().spouseSpecial)
        if (spouseIncome < t.upTo) return static_cast<std::int32_t>(t.amount);
    return 0;
}

std::int64_t IncomeAfterEmploymentDeduction(const ReiwaRules& R, std::int64_t pay) {
    if (pay < R.minimumDeduction + 1000) return 0;
    const std::int64_t firstBand = R.fixedBands.empty() ? R.tableFrom : R.fixedBands.front().from;
    if (pay < firstBand) return pay - R.minimumDeduction;
    if (pay < R.tableFrom) {
        std::int64_t amount = 0;
        for (const FixedBand& b : R.fixedBands)
            if (pay >= b.from) amount = b.amount;
        return amount;
    }
    if (pay < R.tableEnd) {
        // Each 4,000-yen row carries the value at its lower bound; whole yen.
        const std::int64_t a = pay / R.tableStep * R.tableStep;
        return apply(a < R.lowerRateEnd ? R.lowerRate : R.upperRate, a);
    }
    if (pay < R.ninetyPercentEnd) return apply(R.ninetyPercent, pay);
    return pay - R.highPayDeduction;
}

}  // namespace withholding
