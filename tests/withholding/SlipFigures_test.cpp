#include "withholding/SlipFigures.h"

#include <gtest/gtest.h>

#include <functional>

#include "SlipFixture.h"
#include "withholding/WithholdingSlip.h"
#include "withholding/YearEndTax.h"

// What the slip and the payment report print of an adjusted payee in a 令和
// year: the deductions the computation gave, not what was ticked or typed.
namespace withholding {
namespace {

struct Printed : ::testing::Test, slipfixture::SlipFixture {
    Printed() {
        l.CurData.Era = "令和";
        l.CurData.Year = 8;
    }
    // Computes the record and draws the tax office's copy and the report.
    SlipFigures compute() {
        ComputeYearEnd(r(), PayeeContext(l, kSlot));
        return SlipFiguresOf(r(), PayeeContext(l, kSlot));
    }
    std::string digits(float y, float x1, float x2, int type) {
        rec.clear();
        DrawWithholdingSlip(canvas, src(), kSlot, type);
        std::string out;
        for (const auto& t : rec.textsOnRow(int(y * 100), 1))
            if (t.x >= x1 * 100 && t.x < x2 * 100)
                for (char c : t.text)
                    if (c >= '0' && c <= '9') out += c;
        return out;
    }
    // A typed total income and deductions that leave taxable = income - total.
    void typedIncome(std::int32_t income, std::int32_t total = 0) {
        r().ManualFlags[kManualIncomeAfterDeduction] = 1;
        r().IncomeAfterDeduction = income;
        if (total) {
            r().ManualFlags[kManualIncomeDeductionTotal] = 1;
            r().IncomeDeductionTotal = total;
        }
    }
};

// 住宅借入金等特別控除の額 is the part deducted, at most 算出所得税額; 可能額 is
// the one typed, or the credit typed where it was left 0.
TEST_F(Printed, HousingLoanCreditAsDeducted) {
    struct Case {
        std::int32_t credit, possible;
        std::string deducted, possibleText, tax;
    } cases[] = {
        {100000, 100000, "11900", "    100,000", "0"},
        {5000, 0, "5000", "      5,000", "7000"},  // (11,900 - 5,000) x 1.021 = 7,044.9
        {100000, 0, "11900", "    100,000", "0"},
    };
    for (const Case& c : cases) {
        r() = {};
        typedIncome(1500000, 1262000);  // taxable 238,000: 算出所得税額 11,900
        r().HousingLoanCredit = c.credit;
        r().HousingLoanPossible = c.possible;
        compute();
        EXPECT_EQ(r().HousingLoanCredit, c.credit);  // the record keeps what was typed
        EXPECT_EQ(r().Status, kStatusComputed);
        for (int type : {kCopyTaxOffice, kCopyMunicipality}) {
            EXPECT_EQ(digits(76, 113, 143.5f, type), c.deducted) << c.credit << " " << type;
            EXPECT_EQ(at(39.5f, 109), c.possibleText) << c.credit << " " << type;
            EXPECT_EQ(digits(49, 118, 143.5f, type), c.tax) << c.credit << " " << type;
        }
    }
}

// The box 配偶者（特別）控除の額 holds the spouse deduction given by both incomes;
// the 有 mark only with the 配偶者控除; 有 with a spouse income above its limit
// gets the 配偶者特別控除 and the editor is told why.
TEST_F(Printed, SpouseBoxHoldsTheDeductionGiven) {
    struct Case {
        const char* name;
        std::int32_t pay;
        bool ticked;
        std::int32_t spouseIncome;
        std::string box;
        bool mark;
        bool note;
    } cases[] = {
        {"配偶者控除, payee up to 9,000,000", 5000000, true, 0, "380000", true, false},
        {"配偶者控除, payee 9,250,000", 11200000, true, 0, "260000", true, false},
        {"配偶者控除, payee 9,700,000", 11650000, true, 0, "130000", true, false},
        {"payee 10,100,000: none", 12050000, true, 0, "", false, false},
        {"有 with spouse income 1,330,000", 11200000, true, 1330000, "20000", false, true},
        {"配偶者特別控除 not ticked", 5000000, false, 1000000, "360000", false, false},
    };
    for (const Case& c : cases) {
        r() = {};
        r().PaidAmount = c.pay;
        r().SpouseDeductible = c.ticked;
        r().SpouseIncome = c.spouseIncome;
        const SlipFigures f = compute();
        EXPECT_EQ(SpouseDeductionNote(r(), PayeeContext(l, kSlot)).has_value(), c.note) << c.name;
        EXPECT_EQ(f.spouseMark, c.mark) << c.name;
        for (int type : {kCopyRecipient, kCopyTaxOffice, kCopyMunicipality}) {
            EXPECT_EQ(digits(65, 41, 61, type), c.box) << c.name << " " << type;
            EXPECT_EQ(at(23.5f, 65), c.mark ? "○" : "") << c.name << " " << type;
            EXPECT_EQ(at(45, 54.8f), "配偶者（特別）") << type;
        }
    }
    // The 1,330,000 case deducts the special deduction, not 260,000: 基礎控除
    // 620,000 + 20,000.
    r() = {};
    r().PaidAmount = 11200000;
    r().SpouseDeductible = 1;
    r().SpouseIncome = 1330000;
    compute();
    EXPECT_EQ(r().SpouseSpecialAmount, 20000);
    EXPECT_EQ(r().IncomeDeductionTotal, 640000);
}

// A person mark is printed only where the computation gave its deduction.
TEST_F(Printed, MarksOnlyForDeductionsGiven) {
    struct Case {
        const char* name;
        PersonIndex flag;
        std::int32_t income;
        float x;
        bool mark;
    } cases[] = {
        {"勤労学生 at its limit", kPersonWorkingStudent, 890000, 74.8f, true},
        {"勤労学生 above", kPersonWorkingStudent, 960000, 74.8f, false},
        {"寡婦 at its limit", kPersonWidowGeneral, 5000000, 59.2f, true},
        {"寡婦 above", kPersonWidowGeneral, 5650000, 59.2f, false},
        {"ひとり親 above", kPersonWidowSpecial, 5650000, 64.4f, false},
        {"障害者 has no limit", kPersonDisabledOther, 9000000, 54, true},
    };
    for (const Case& c : cases) {
        r() = {};
        typedIncome(c.income);
        r().PersonFlags[c.flag] = 1;
        compute();
        for (int type : {kCopyRecipient, kCopyTaxOffice, kCopyMunicipality}) {
            rec.clear();
            DrawWithholdingSlip(canvas, src(), kSlot, type);
            EXPECT_EQ(at(c.x, 175.5f), c.mark ? "○" : "") << c.name << " " << type;
        }
    }
}

}  // namespace
}  // namespace withholding
