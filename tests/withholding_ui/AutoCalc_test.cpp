/*
 * Tests the 自動計算 button of both record editors, the fields added for 令和, that era's dates, and a
 * residence start date carried through save, reload and printing. Each test builds an
 * AutoCalcFixture, opens an editor on a slot, types into named fields and presses the button or
 * closes the editor. It then checks the stored record, the shown text, and the boxes and notices
 * captured. The fixture's hooks count payroll recalculations, write fixed pay and social insurance
 * totals, and collect notice text without blocking.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <cstring>
#include <stdexcept>

#include "ledger/Era.h"
#include "ledger/Ledger.h"
#include "ledger/ui/NoticeWindow.h"
#include "reports/PrnCanvas.h"
#include "reports/RecordingSurface.h"
#include "support/TempDir.h"
#include "ui/BoxRecorder.h"
#include "withholding/RecordEdit.h"
#include "withholding/WithholdingFile.h"
#include "withholding/WithholdingSlip.h"
#include "withholding/YearEndOption.h"
#include "withholding/ui/NewLayoutRecordEditor.h"
#include "withholding/ui/OldLayoutRecordEditor.h"

// The 自動計算 button of both record editors, the fields the computation added
// to the new layout, and 令和 dates.
namespace {

using namespace withholding;
using withholding::ui::NewLayoutRecordEditor;
using withholding::ui::OldLayoutRecordEditor;
using withholding::ui::RecordEditor;

// The `\r` breaks must match exactly, since tests compare this against the box texts BoxRecorder
// captures.
const QString kWarning = QStringLiteral(
    "自動計算によってセットされた値は設定内容によっては\r間違っている可能性もあります。\r\r"
    "別途、金額の再確認を行って下さい。");

// Five passes of the event loop let show, focus and queued events finish before a test reads any
// widget.
void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

struct AutoCalcFixture {
    // A fixed clock gives the ledger the same current date on every run.
    ledger::FixedClock clock{{2026, 12, 10, 9, 0, 0}};
    ledger::Ledger ledger{clock};
    WithholdingData data;
    YearEndOption option;
    int recalcs = 0;
    QStringList notices;

    // Era and year build the year file name, e.g. "令和" and 8 give "令和8年給与･賞与.dat". The recalc hook
    // reads that name, so these two choose the layout. Slots 1 and 2 get keys and names so moving
    // to the next record lands on an employee.
    explicit AutoCalcFixture(const char* era = "令和", int year = 8) {
        ledger.CurData = {std::string(era) + std::to_string(year) + "年給与･賞与.dat", era, year,
                          12};
        for (int slot = 1; slot <= 2; ++slot) {
            ledger.Employee(slot).Key.set("k" + std::to_string(slot));
            ledger.Employee(slot).Name.set("社員" + std::to_string(slot));
        }
    }

    template <class Editor>
    std::unique_ptr<Editor> editor(int slot = 1) {
        // Each call builds a fresh editor on the fixture's own ledger and data, so two editors
        // from one fixture share the same records.
        auto e = std::make_unique<Editor>(ledger, data);
        e->EditSlot = slot;
        e->yearEndOption = &option;
        // The pay data's totals of the year, as loading the year re-sums them.
        e->recalcFromPayroll = [this](int s) {
            ++recalcs;
            // The layout follows the file name, so the old-layout test with 平成27 gets the
            // OldRecord figures and the new-layout tests get the Record ones.
            if (IsNewLayoutYear(ledger.CurData.FileName)) {
                data.Record(s).PaidAmount = 4390000;
                data.Record(s).SocialInsurance = 641525;
            } else {
                data.OldRecord(s).PaidAmount = 4000000;
                data.OldRecord(s).SocialInsurance = 600000;
            }
        };
        // Every dialog is reported accepted. Only a NoticeWindow's message is kept, so `notices`
        // counts completed computations.
        e->runModal = [this](QDialog& d) {
            if (auto* n = qobject_cast<ledger::ui::NoticeWindow*>(&d))
                notices << n->pnMessage->text();
            return true;
        };
        // Showing, activating and settling before returning lets the focus handlers run before the
        // test types anything.
        e->show();
        e->activateWindow();
        settle();
        return e;
    }
};

TEST(AutoCalcButton, ComputesTheFormAndWarnsOncePerEditorAndRun) {
    AutoCalcFixture f;
    testing_support::BoxRecorder boxes;
    auto e = f.editor<NewLayoutRecordEditor>();
    EXPECT_TRUE(e->btAutoCalc->isEnabled());
    // The official example B of 令和8年分, typed as a user would.
    e->edit("edSeihoGaku")->setText("71,550");
    e->edit("edJisinGaku")->setText("45,000");
    e->checkBox("cbKouHaiAri")->setChecked(true);
    e->edit("edFuyoKazu6")->setText("1");
    e->edit("edSyouKazu1")->setText("1");  // 特別 内 fills 特別 人 when it is empty
    // The click calls recalcFromPayroll once before computing, as `recalcs` then shows.
    e->btAutoCalcClick();
    const TWithholdingRec& r = f.data.Record(1);
    EXPECT_EQ(f.recalcs, 1);
    EXPECT_EQ(r.DisabledCounts[1], 1);
    EXPECT_EQ(r.IncomeAfterDeduction, 3070400);
    // 2,558,075 + 特別障害者 400,000 + 同居 350,000
    EXPECT_EQ(r.IncomeDeductionTotal, 3308075);
    EXPECT_EQ(r.Status, kStatusComputed);
    // Amounts are shown right-aligned with thousands separators, hence the leading space.
    EXPECT_EQ(e->edit("edSyoKouGak")->text(), " 3,070,400");
    EXPECT_EQ(e->lbStatus->text(), "計算済");
    EXPECT_EQ(boxes.boxes, QStringList{kWarning});
    EXPECT_EQ(f.notices, QStringList{QStringLiteral("源泉徴収税額等の計算完了")});

    // An argument of 1 moves to the next record, slot 2, in the same editor.
    e->sbBackNextDataClick(1);
    e->btAutoCalcClick();  // another record: no second warning
    EXPECT_EQ(boxes.boxes.size(), 1);
    // Slot 2 had nothing typed, so its total is the hook's 641,525 social insurance plus
    // 1,040,000.
    EXPECT_EQ(f.data.Record(2).IncomeDeductionTotal, 1040000 + 641525);
    EXPECT_EQ(f.notices.size(), 2);
}

TEST(AutoCalcButton, OldLayoutComputesItsRecordUnderItsYear) {
    AutoCalcFixture f("平成", 27);
    testing_support::BoxRecorder boxes;
    auto e = f.editor<OldLayoutRecordEditor>();
    EXPECT_TRUE(e->btAutoCalc->isEnabled());
    e->edit("edSeihoGaku")->setText("40,000");
    e->combo("cbKouHaiUmu")->setCurrentIndex(0);  // 有
    e->edit("edFuyoKazu1")->setText("1");
    e->btAutoCalcClick();
    EXPECT_EQ(f.data.OldRecord(1).AnnualTax, 32100);
    EXPECT_EQ(e->edit("edGensenGak")->text(), "    32,100");
    EXPECT_EQ(boxes.boxes, QStringList{kWarning});
    // With HasuuCut set, the tax is 32,100, which is the 32,161 of this second run cut to whole
    // hundreds. The warning still appears only once for this editor.
    f.option.HasuuCut = false;
    e->btAutoCalcClick();
    EXPECT_EQ(f.data.OldRecord(1).AnnualTax, 32161);
    EXPECT_EQ(boxes.boxes.size(), 1);
}

TEST(AutoCalcButton, RefusesTheYearsBeforeTheLawWithoutWritingTheRecord) {
    AutoCalcFixture f("令和", 5);
    testing_support::BoxRecorder boxes;
    auto e = f.editor<NewLayoutRecordEditor>();
    // A nonzero tax before the click lets the byte comparison below prove the refusal wrote
    // nothing.
    f.data.Record(1).AnnualTax = 45600;
    const TWithholdingRec before = f.data.Record(1);
    e->edit("edSeihoGaku")->setText("40,000");
    e->btAutoCalcClick();
    EXPECT_EQ(boxes.boxes,
              QStringList{QStringLiteral(
                  "令和5年分の自動計算には対応していません。\r金額を入力して下さい。")});
    EXPECT_EQ(boxes.requests.front().icon, platform::ui::Icon::Information);
    // Zero recalculations show the refusal comes before the payroll totals are reloaded.
    EXPECT_EQ(f.recalcs, 0);
    EXPECT_TRUE(f.notices.isEmpty());
    EXPECT_EQ(std::memcmp(&f.data.Record(1), &before, sizeof before), 0);
}

TEST(AutoCalcButton, OverflowStopsTheComputationAndShowsWhatWasStored) {
    AutoCalcFixture f;
    testing_support::BoxRecorder boxes;
    auto e = f.editor<NewLayoutRecordEditor>();
    // 2,147,483,000 plus 2,000,000 exceeds the 32-bit maximum of 2,147,483,647, so summing these
    // deductions throws.
    e->edit("edKyosaGaku")->setText("2,147,483,000");
    e->edit("edSpecificRelative")->setText("2,000,000");
    EXPECT_THROW(e->btAutoCalcClick(), std::overflow_error);
    // The income after deduction was stored before the throw and stays shown, but the status is
    // not set to computed and no notice appears.
    EXPECT_EQ(f.data.Record(1).IncomeAfterDeduction, 3070400);
    EXPECT_EQ(f.data.Record(1).Status, kStatusUnprocessed);
    EXPECT_EQ(e->edit("edSyoKouGak")->text(), " 3,070,400");
    EXPECT_TRUE(f.notices.isEmpty());
}

TEST(RecordEditorReiwa, NewFieldsCaptionsAndEraList) {
    AutoCalcFixture f;
    auto e = f.editor<NewLayoutRecordEditor>();
    EXPECT_EQ(e->checkBox("cbDependantUnder23")->text(), "23歳未満の扶養親族あり");
    EXPECT_EQ(e->checkBox("cbTaisyou6")->text(), "ひとり親(母)");
    EXPECT_EQ(e->checkBox("cbTaisyou7")->text(), "ひとり親(父)");
    // Index 5 of both era combos is 令和, the index the residence test selects.
    EXPECT_EQ(e->combo("cbGengou")->itemText(5), "令和");
    EXPECT_EQ(e->combo("cbKyojuG2")->itemText(5), "令和");
    // The declared amount follows the earthquake insurance in the tab order.
    EXPECT_EQ(e->edit("edJisinGaku")->nextInFocusChain(), e->edit("edSpecificRelative"));
    e->checkBox("cbDependantUnder23")->setChecked(true);
    e->edit("edSpecificRelative")->setText("410,000");
    // Rejecting still writes the controls back into the record, as the next two checks show.
    e->reject();
    EXPECT_EQ(f.data.Record(1).HasDependantUnder23, 1);
    EXPECT_EQ(std::int32_t{f.data.Record(1).SpecificRelativeDeduction}, 410000);

    // A 平成30 fixture gives the same two boxes the older captions.
    AutoCalcFixture heisei("平成", 30);
    auto h = heisei.editor<NewLayoutRecordEditor>();
    EXPECT_EQ(h->checkBox("cbTaisyou6")->text(), "寡婦 特別");
    EXPECT_EQ(h->checkBox("cbTaisyou7")->text(), "寡夫");
}

TEST(RecordEditorReiwa, EraDatesCheckAndShow) {
    // 令和 takes its western years from 2018: 令和6 (2024) is a leap year.
    DateCheck c = CheckDateLeave({" 6", " 2", "29"}, DatePart::Day, true, 5, 0);
    EXPECT_EQ(c.fields.day, "29");
    c = CheckDateLeave({" 7", " 2", "29"}, DatePart::Day, true, 5, 0);
    EXPECT_EQ(c.fields.day, "");
    // An era number of 6 is not present, while 5, the 令和 value stored in the residence test, is.
    TEraDate unknown{6, 3, 4, 1};
    EXPECT_FALSE(unknown.present());
    TEraDate reiwa{5, 3, 4, 1};
    EXPECT_TRUE(reiwa.present());
}

TEST(RecordEditorReiwa, ResidenceStartTypedSavedReloadedAndPrinted) {
    testing_support::TempDir dir;
    AutoCalcFixture f;
    {
        auto e = f.editor<NewLayoutRecordEditor>();
        e->combo("cbKyojuG1")->setCurrentIndex(5);
        // Each part is entered, typed and then left, because leaving the field is what runs its
        // date checks.
        for (auto [name, text] :
             {std::pair{"edKyojuY1", "3"}, {"edKyojuM1", "4"}, {"edKyojuD1", "1"}}) {
            e->edit(name)->setFocus(Qt::TabFocusReason);
            settle();
            e->edit(name)->setText(text);
            e->edit("edJuKariZan1")->setFocus(Qt::TabFocusReason);  // leaving runs the date checks
            settle();
        }
        // The year is shown right-aligned in two places, so "3" becomes " 3".
        EXPECT_EQ(e->edit("edKyojuY1")->text(), " 3");
        e->reject();
    }
    const auto file = WithholdingFileName(dir.path(), "令和", 8);
    SaveWithholdingFile(file, f.data);
    // Clearing before reading ensures the checked date comes from the file and not from memory.
    f.data.clear();
    ReadWithholdingFile(file, f.data);
    const TEraDate& d = f.data.Record(1).ResidenceStart[0];
    EXPECT_EQ((std::array<int, 4>{d.Era, d.Year, d.Month, d.Day}),
              (std::array<int, 4>{5, 3, 4, 1}));

    auto e = f.editor<NewLayoutRecordEditor>();
    EXPECT_EQ(e->combo("cbKyojuG1")->currentText(), "令和");
    EXPECT_EQ(e->edit("edKyojuY1")->text(), " 3");
    EXPECT_EQ(e->edit("edKyojuD1")->text(), " 1");

    reports::RecordingSurface rec;
    reports::PrnCanvas canvas;
    reports::TargetMetrics m;
    // A fixed resolution of 100 dots per millimetre gives the recorded drawing a known scale for
    // text searches.
    m.DotsPerMmX = m.DotsPerMmY = 100;
    canvas.prepare(m, &rec);
    // A birth date in 令和 prints its numbers; the form has no 令和 box to mark.
    f.data.Record(1).BirthDate = {5, 2, 3, 4};
    DrawWithholdingSlip(canvas, SlipSources{f.ledger, f.data, "給与･賞与", true}, 1,
                        kCopyTaxOffice);
    // The era name and year print together, the month zero-padded to two digits.
    EXPECT_TRUE(rec.findText("令和 3").has_value());
    EXPECT_TRUE(rec.findText("02").has_value());
    EXPECT_FALSE(rec.findText("○").has_value());
}

}  // namespace
