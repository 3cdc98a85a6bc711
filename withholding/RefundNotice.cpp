/*
 * Draws one employee's refund notice in the notice's own frame. It first takes the paid amount and
 * the tax withheld from whichever record table `SlipSources::NewLayout` selects. It then takes the
 * year's tax from `SlipFiguresOf`, under the payee's `PayeeContext`. After that it prints the
 * title with the open year's era and year, then the company and employee names. Last comes a
 * two-row, four-column table whose last column is the only figure computed here.
 */
#include "withholding/RefundNotice.h"

#include <string>

#include "ledger/Ledger.h"
#include "ledger/NumberText.h"
#include "withholding/SlipCanvas.h"
#include "withholding/SlipFigures.h"
#include "withholding/WithholdingFile.h"

namespace withholding {

void DrawRefundNotice(reports::PrnCanvas& canvas, const SlipSources& src, int slot) {
    // Checked before either record table or the employee is read, so an out-of-range slot never
    // indexes them.
    if (slot < 1 || slot > kRecords) return;
    // A payee who is not adjusted has the tax withheld as the year's tax: no
    // refund and no shortfall.
    std::int64_t paid, withheld, annual;
    // The default `hasuuCut` is used, as for the slips, so the notice's annual tax matches the
    // printed slip.
    const YearEndContext context = PayeeContext(src.ledger, slot);
    if (src.NewLayout) {
        const TWithholdingRec& r = src.data.Record(slot);
        paid = r.PaidAmount, withheld = r.TaxWithheld;
        annual = SlipFiguresOf(r, context).annualTax;
    } else {
        const TWithholdingRecOld& r = src.data.OldRecord(slot);
        paid = r.PaidAmount, withheld = r.TaxWithheld;
        annual = SlipFiguresOf(r, context).annualTax;
    }
    const auto& cur = src.ledger.CurData;
    SlipCanvas p(canvas);
    p.Face("ＭＳ 明朝");
    p.SetFontPoints(20);
    p.DrawText("還付金通知書", 50, 20);
    p.SetFontPoints(16);
    p.DrawText("(" + cur.Era + std::to_string(cur.Year) + "年分)", 95, 21);

    p.Face("ＭＳ ゴシック");
    p.SetFontPoints(10);
    p.DrawText("会社名", 40, 34);
    p.DrawText("氏  名", 40, 42);
    p.DrawText("殿", 100, 42);
    p.Face("ＭＳ 明朝");
    p.DrawText(src.ledger.BasicInfo().CorpName.str(), 55, 34);
    p.DrawText(src.ledger.Employee(slot).Name.str(), 55, 42);

    p.ThinPen();
    p.DrawBox(30, 55, 150, 69);
    // Splits the box into a heading row (y 55 to 62) and a figure row (y 62 to 69).
    p.DrawLine(30, 62, 150, 62);
    // Three dividers cut the box from x 30 to x 150 into four 30-wide columns, matching the four
    // headings below.
    for (float x : {60.0f, 90.0f, 120.0f}) p.DrawLine(x, 55, x, 69);

    p.DrawText("総 支 給 額", 35, 57);
    p.DrawText("徴 収 税 額", 65, 57);
    p.DrawText("確 定 税 額", 95, 57);
    p.DrawText("過不足税額", 127, 57);
    // Wide sums: the difference of two stored 32-bit figures may not fit in one.
    p.DrawText(ledger::FmtAmount(11, double(paid)), 38, 64);
    p.DrawText(ledger::FmtAmount(11, double(withheld)), 68, 64);
    p.DrawText(ledger::FmtAmount(11, double(annual)), 98, 64);
    // The difference is the year's tax minus the tax withheld. For example, a tax of 50,000
    // against 62,000 withheld prints -12,000, while a non-adjusted payee prints 0.
    p.DrawText(ledger::FmtAmount(11, double(annual - withheld)), 128, 64);
}

}  // namespace withholding
