/*
 * Tests drive the year-end main window from start to close. Each test builds a LoadedMain fixture,
 * which writes a December pay year file into a temporary data folder, and then calls FormActivate
 * so the window runs its start sequence against that file. A BoxRecorder captures message boxes.
 * The password gate, the file chooser and the modal runner are replaced by lambdas, so no user is
 * needed. The tests check the employee list's text, colours, marks and sorting, refused commands,
 * saving on close, records that follow renumbered employees, layout-dependent commands, the
 * preview setting, an unreadable year, the open dialog and the company info dialog.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include "ledger/EmployeeList.h"
#include "ledger/Era.h"
#include "ledger/Ledger.h"
#include "ledger/PayrollYearFile.h"
#include "ledger/YearFileName.h"
#include "ledger/ui/AboutBox.h"
#include "platform/IniFile.h"
#include "platform/Sjis.h"
#include "support/TempDir.h"
#include "ui/BoxRecorder.h"
#include "ui/Screenshot.h"
#include "withholding/WithholdingFile.h"
#include "withholding/ui/CompanyInfoDialog.h"
#include "withholding/ui/LoadNoticeDialog.h"
#include "withholding/ui/MainWindow.h"

namespace {
namespace fs = std::filesystem;
using testing_support::BoxRecorder;
using testing_support::TempDir;
using withholding::WithholdingData;
using withholding::ui::CompanyInfoDialog;
using withholding::ui::MainWindow;

// One staff row written into the ledger before the window starts; slot is the ledger employee
// number, which the window puts into each list item's UserRole data, so checked() reports slots
// rather than rows.
struct Employee {
    int slot;
    const char* name;
    const char* dept;
    int kind;
    int status;
};

// A main window that has run its start sequence on a saved December.
struct LoadedMain {
    // Every file the tests touch, the ini file included, lives under this directory, so each
    // fixture starts from an empty tree.
    TempDir dir;
    // Members initialise in declaration order, so data must follow dir, and yearFile, set in the
    // constructor's initialiser list from data, must follow data.
    fs::path data = dir / "Quenby/Tolvane4/Data";
    fs::path yearFile;
    // The clock stands still at 20 December 2025, 9:00, so anything the start sequence dates comes
    // out the same on every run.
    ledger::FixedClock clock{{2025, 12, 20, 9, 0, 0}};
    // The window's ledger is left unloaded here; it is filled only when FormActivate reads the
    // year file.
    ledger::Ledger ledger{clock};
    WithholdingData records;
    // The window is owned here, while corpInfo gets the window as its Qt parent, which deletes it
    // with the window.
    std::unique_ptr<MainWindow> main;
    CompanyInfoDialog* corpInfo = nullptr;

    // The year file is written through a separate ledger, l, so the window's own ledger sees only
    // what was saved to disk.
    explicit LoadedMain(std::initializer_list<Employee> staff, const std::string& era = "令和",
                        int year = 7)
        : yearFile(data / ledger::YearFileName(era, year)) {
        // The data folder must exist before CreateDataFile writes the year file into it.
        fs::create_directories(data);
        ledger::FixedClock c{{2025, 12, 20, 9, 0, 0}};
        ledger::Ledger l(c);
        l.dataPath = data;
        // Month 12 makes the fixture's current period December of the given era and year.
        l.CurData = {yearFile, era, year, 12};
        ledger::CreateDataFile(l, yearFile);
        l.BasicInfo().CorpName.set("株式会社テスト");
        // Every staff entry gets key "k" plus its slot, its name, department, kind and status, and
        // PayForm 1.
        for (const auto& e : staff) {
            auto& rec = l.Employee(e.slot);
            rec.Key.set("k" + std::to_string(e.slot));
            rec.Name.set(e.name);
            rec.Dept.set(e.dept);
            rec.Kind = static_cast<std::uint8_t>(e.kind);
            rec.PayForm = 1;
            rec.Status = static_cast<std::uint8_t>(e.status);
        }
        // Only what SavePeriod writes here reaches the window, because the window loads from the
        // file.
        ledger::SavePeriod(l, yearFile);

        // The ini path sits inside the temporary tree, so settings written on closing stay with
        // the fixture.
        main = std::make_unique<MainWindow>(ledger, records, dir / "Quenby/Tolvane4/Tolvane.ini");
        corpInfo = new CompanyInfoDialog(ledger, records, main.get());
        main->setCorpInfo(corpInfo);
        // The gate always opens, the chooser always returns the fixture's year file, and every
        // modal dialog is refused without being shown.
        main->passwordGate = [] { return true; };
        main->chooseFile = [this] { return std::optional<fs::path>(yearFile); };
        main->runModal = [](QDialog&) { return false; };
    }

    // The list texts in display order, used to compare layouts before and after a sort.
    QStringList lines() const {
        QStringList v;
        for (int i = 0; i < main->ListBox->count(); ++i) v << main->ListBox->item(i)->text();
        return v;
    }
    // Slot numbers of the checked items in display order, read from UserRole so they follow
    // employees through sorting.
    std::vector<int> checked() const {
        std::vector<int> v;
        for (int i = 0; i < main->ListBox->count(); ++i)
            if (main->ListBox->item(i)->checkState() == Qt::Checked)
                v.push_back(main->ListBox->item(i)->data(Qt::UserRole).toInt());
        return v;
    }
};

// Employee 2 has status 3 and sits on the second line, so one item tests both the silver text and
// the odd-line background.
TEST(YearEndMain, StartFillsTheListAndChecksTheComputedEmployees) {
    BoxRecorder boxes;
    LoadedMain m({{1, "山田太郎", "総務部", 2, 1},
                  {2, "佐藤花子", "営業部", 4, 3},
                  {3, "Suzuki", "経理部", 1, 1}});
    // The start sequence fills the list, sets the status bar and writes the log.
    m.main->FormActivate();
    EXPECT_FALSE(m.main->starting());
    EXPECT_EQ(m.main->statusText(), QStringLiteral("株式会社テスト 令和7年分"));
    ASSERT_EQ(m.lines().size(), 3);
    EXPECT_TRUE(m.lines()[0].startsWith(QStringLiteral(" 01  山田太郎")));
    EXPECT_TRUE(m.lines()[2].endsWith(QStringLiteral("未処理      003")));
    // The retired employee is drawn in silver, odd lines in light blue.
    EXPECT_EQ(m.main->ListBox->item(1)->foreground().color(), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(m.main->ListBox->item(1)->background().color(), QColor(0xDD, 0xED, 0xFF));
    EXPECT_EQ(m.main->ListBox->item(0)->background().color(), QColor(Qt::white));
    EXPECT_EQ(m.main->ListBox->currentRow(), 0);
    // Start shows exactly one message box, with this text, and nothing else.
    EXPECT_EQ(boxes.boxes, QStringList{QStringLiteral("基本設定の各項目を設定して下さい。")});
    EXPECT_TRUE(m.main->mnPrnSiharai->isVisible());  // 令和: the newest layout
    // The start sequence writes a system log file into the data folder.
    EXPECT_TRUE(fs::exists(m.data / "システムログ.dat"));
    EXPECT_EQ(m.main->aboutBox()->programName(), QStringLiteral("Ostrevin"));
    // The window is shown before the screenshot so that it has been painted.
    m.main->show();
    testing_support::screenshot(m.main.get(), "yearend_main");
}

// Slot 3 is checked on row 2, then the sort moves it, so a mark tied to the row rather than the
// employee would fail.
TEST(YearEndMain, SortingKeepsCheckMarksAndTheLastSectionDoesNotSort) {
    BoxRecorder boxes;
    LoadedMain m(
        {{1, "suzuki", "総務部", 2, 1}, {2, "Abe", "営業部", 4, 1}, {3, "kato", "経理部", 1, 1}});
    m.main->FormActivate();
    m.main->ListBox->item(2)->setCheckState(Qt::Checked);  // slot 3
    m.main->HeadCtrlSectionClick(1);                       // by name
    // A sort by name puts Abe, slot 2, first.
    EXPECT_TRUE(m.lines()[0].startsWith(QStringLiteral(" 02  Abe")));
    EXPECT_EQ(m.checked(), std::vector<int>{3});
    const QStringList before = m.lines();
    // Section 5 leaves the order untouched.
    m.main->HeadCtrlSectionClick(5);
    EXPECT_EQ(m.lines(), before);
    m.main->HeadCtrlSectionClick(2);  // by department: 営業部, 経理部, 総務部
    EXPECT_EQ(m.main->list().key(), withholding::kByDept);
    EXPECT_EQ(m.checked(), std::vector<int>{3});
}

// The print command and the data input command each refuse when they have no target, and run their
// callbacks when they do.
TEST(YearEndMain, CommandsWithoutTargetsAreRefused) {
    BoxRecorder boxes;
    LoadedMain m({{1, "山田太郎", "総務部", 2, 1}});
    std::vector<withholding::ui::YearEndPrintRequest> printed;
    std::vector<int> edited;
    // The edit callback records the slot it opens and the print callback keeps the whole request;
    // the middle dialog is left empty.
    m.main->setDialogs({[&](int slot, bool) { edited.push_back(slot); }, nullptr,
                        [&](const auto& r) { printed.push_back(r); }});
    m.main->FormActivate();
    // The start sequence's own message is cleared so that only the refusals are compared.
    boxes.boxes.clear();
    EXPECT_TRUE(m.main->mnDataInput->isEnabled());
    EXPECT_FALSE(m.main->mnConfig->isEnabled());

    // Nothing is checked yet, so printing is refused with a message and no request is made.
    m.main->mnPrintClick(199);
    EXPECT_EQ(
        boxes.boxes,
        QStringList{QStringLiteral(
            "印刷対象者が選択されていません。\r(No欄のチェックボックスをチェックして選択します)")});
    m.main->ListBox->item(0)->setCheckState(Qt::Checked);
    // With one line checked, the request carries that line's slot, 1, and the layout flag of a 令和
    // year.
    m.main->mnPrintClick(299);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].caption, QStringLiteral("還付金通知書"));
    EXPECT_EQ(printed[0].checked, std::vector<int>{1});
    EXPECT_TRUE(printed[0].newLayout);

    // With no current row, data input is refused and the edit callback is not called.
    m.main->ListBox->setCurrentRow(-1);
    boxes.boxes.clear();
    m.main->btDataInputClick();
    EXPECT_EQ(boxes.boxes, QStringList{QStringLiteral("処理の対象者が選択されていません。")});
    EXPECT_TRUE(edited.empty());
    m.main->ListBox->setCurrentRow(0);
    m.main->btDataInputClick();
    EXPECT_EQ(edited, std::vector<int>{1});
    // Opening the editor leaves the selection where it was.
    EXPECT_EQ(m.main->ListBox->currentRow(), 0);
}

// Checking and unchecking change the marks only: the selected line stays, so
// データ入力 opens the employee chosen before.
TEST(YearEndMain, CheckCommandsKeepTheSelectedLine) {
    BoxRecorder boxes;
    LoadedMain m({{1, "山田太郎", "総務部", 2, 1},
                  {2, "佐藤花子", "営業部", 4, 1},
                  {3, "Suzuki", "経理部", 1, 1}});
    std::vector<int> edited;
    m.main->setDialogs({[&](int slot, bool) { edited.push_back(slot); }, nullptr, nullptr});
    m.main->FormActivate();
    // Marking slot 3's record as computed before refilling the list gives the check command a
    // computed employee to select.
    m.records.Record(3).Status = 1;  // computed: 済み
    m.main->FillEmployeeList(0);
    m.main->ListBox->item(0)->setCheckState(Qt::Checked);
    m.main->ListBox->setCurrentRow(1);
    const struct {
        const char* caption;
        std::vector<int> checked;
    } clicks[] = {{"対象社員をチェック", {}}, {"全てのチェックを解除", {3}}};
    // Each trigger runs the action and changes its caption to the next action. The first trigger
    // clears the hand-set mark, and the second checks only the computed slot 3.
    for (const auto& c : clicks) {
        m.main->mnAllOnOffP->trigger();
        EXPECT_EQ(m.main->mnAllOnOffP->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(m.checked(), c.checked) << c.caption;
        EXPECT_EQ(m.main->ListBox->currentRow(), 1) << c.caption;
    }
    boxes.boxes.clear();
    // Row 1 is still current, so data input opens slot 2 without a message.
    m.main->btDataInputClick();
    EXPECT_TRUE(boxes.boxes.isEmpty());
    EXPECT_EQ(edited, std::vector<int>{2});
}

// The header's sections keep their design widths, and a selected line is drawn
// on the selection colour, or on silver for an employee who is not active.
// Each heading's first stroke stands where its column's text starts on a line.
TEST(YearEndMain, HeadingsStandOverTheirColumns) {
    // Both employees are active, and row 0 is current after start, so item 1 is drawn on its
    // ordinary background.
    BoxRecorder boxes;
    LoadedMain m({{1, "山田太郎", "総務部", 2, 1}, {2, "佐藤花子", "営業部", 4, 1}});
    m.main->FormActivate();
    m.main->show();
    QApplication::processEvents();
    QWidget* central = m.main->centralWidget();
    // Headings and lines are compared in one image of the central widget, so both must be mapped
    // into its coordinates.
    const QImage image = central->grab().toImage();
    const QHeaderView* head = m.main->HeadCtrl;
    // The item's rectangle is in viewport coordinates and is shifted by the viewport's offset
    // inside the central widget.
    const QRect row = m.main->ListBox->visualItemRect(m.main->ListBox->item(1))
                          .translated(m.main->ListBox->viewport()->mapTo(central, QPoint()));
    const QRect band = head->geometry();
    // The first dark pixel from x on, within the rows of r and before x + width.
    const auto firstInk = [&](const QRect& r, int x, int width) {
        for (int cx = x; cx < x + width && cx < image.width(); ++cx)
            for (int y = r.top(); y <= r.bottom(); ++y)
                if (qGray(image.pixel(cx, y)) < 110) return cx;
        return -1;
    };
    // Sections 1 to 5 are compared. For each, the scan covers the section's width in the header
    // band, then the same span on the list line.
    for (int i = 1; i < 6; ++i) {
        // sectionViewportPosition is relative to the header, so the band's left edge converts it
        // to image coordinates.
        const int left = band.left() + head->sectionViewportPosition(i);
        const int heading = firstInk(band, left, head->sectionSize(i));
        const int column = firstInk(row, left, head->sectionSize(i));
        // A heading with no ink would give -1. If the column also gave -1, the difference check
        // below would pass, so this guard comes first.
        EXPECT_NE(heading, -1) << i;
        EXPECT_LE(std::abs(heading - column), 1)
            << "section " << i << ": heading at " << heading << ", column at " << column;
    }
    testing_support::screenshot(m.main.get(), "yearend_main_headings");
}

// Row 0 is an active employee and row 1 has status 3; each is made current in turn and its
// background colour is sampled.
TEST(YearEndMain, SelectedLineColours) {
    BoxRecorder boxes;
    LoadedMain m({{1, "山田太郎", "総務部", 2, 1}, {2, "佐藤花子", "営業部", 4, 3}});
    m.main->FormActivate();
    m.main->show();
    QApplication::processEvents();
    const struct {
        int row;
        QColor background;
    } lines[] = {{0, m.main->ListBox->palette().color(QPalette::Highlight)},
                 {1, QColor(0xC0, 0xC0, 0xC0)}};
    for (const auto& l : lines) {
        m.main->ListBox->setCurrentRow(l.row);
        const QImage image = m.main->ListBox->viewport()->grab().toImage();
        const QRect r = m.main->ListBox->visualItemRect(m.main->ListBox->item(l.row));
        // The style shades the selection a little.
        const QColor seen(image.pixel(r.left() + 1, r.center().y()));
        // The summed channel difference may reach 9, so a style that tints the highlight slightly
        // still passes.
        EXPECT_LE(std::abs(seen.red() - l.background.red()) +
                      std::abs(seen.green() - l.background.green()) +
                      std::abs(seen.blue() - l.background.blue()),
                  9)
            << l.row << " " << seen.name().toStdString();
    }
    testing_support::screenshot(m.main.get(), "yearend_main_selected");
}

// Each block gets a fresh recorder and answer, so the first block swallows the start message and
// later blocks count only closing questions.
TEST(YearEndMain, ClosingAsksUntilSavedOrDeclined) {
    LoadedMain m({{1, "山田太郎", "総務部", 2, 1}});
    {
        BoxRecorder boxes;
        m.main->FormActivate();
    }
    // Changing a header field marks the records as unsaved, so closing now asks a question.
    m.records.Header.Telephone.set("03-1111-2222");
    const fs::path file = m.data / "源泉徴収(令和7年).dat";
    {
        BoxRecorder boxes;
        // Cancel keeps the window open and writes no withholding file.
        boxes.answer = platform::ui::Answer::Cancel;
        EXPECT_FALSE(m.main->FormCloseQuery());
        EXPECT_FALSE(fs::exists(file));
    }
    {
        BoxRecorder boxes;
        // Yes saves and allows closing; the file written has a fixed size.
        boxes.answer = platform::ui::Answer::Yes;
        EXPECT_TRUE(m.main->FormCloseQuery());
        // Saved once, then no second question.
        EXPECT_EQ(boxes.boxes.size(), 1);
        EXPECT_EQ(fs::file_size(file), 120300u);
    }
    {
        BoxRecorder boxes;
        // After the save, nothing has changed, so closing asks nothing.
        EXPECT_TRUE(m.main->FormCloseQuery());
        EXPECT_TRUE(boxes.boxes.isEmpty());
    }
}

// The payroll program deletes an employee of December between two runs: the saved
// records follow their employees, and one notice names who moved and who is left out.
TEST(YearEndMain, RecordsFollowTheirEmployeesAfterADecemberDeletion) {
    LoadedMain m({{1, "山田太郎", "総務部", 2, 1}, {2, "佐藤花子", "営業部", 4, 1}});
    {
        BoxRecorder boxes;
        m.main->FormActivate();
    }
    // Slot 1 gets furigana and slot 2 gets a life insurance amount; both are saved before the
    // payroll side changes the file.
    m.records.Record(1).Furigana.set("ﾔﾏﾀﾞ");
    m.records.Record(2).LifeInsurance = 40000;
    m.main->mnSaveFileClick();

    // A separate ledger acts as the payroll program: it loads the file, deletes employee 1 and
    // saves the period, so employee 2 becomes No.1.
    ledger::Ledger payroll(m.clock);
    payroll.CurData = {m.yearFile, "令和", 7, 12};
    ledger::LoadFileHeader(payroll, m.yearFile);
    ledger::LoadPeriod(payroll, m.yearFile);
    ledger::DeleteEmployee(payroll, 1);
    ledger::SavePeriod(payroll, m.yearFile);

    ledger::Ledger ledger(m.clock);
    WithholdingData records;
    // A fresh ledger and records ensure that the second window reads everything from disk.
    MainWindow again(ledger, records, m.dir / "Quenby/Tolvane4/Tolvane.ini");
    again.passwordGate = [] { return true; };
    again.chooseFile = [&] { return std::optional<fs::path>(m.yearFile); };
    again.runModal = [](QDialog&) { return false; };
    BoxRecorder boxes;
    const QDialog* shown = nullptr;
    // This second assignment replaces the refusing runner; it records which dialog was run and
    // accepts it.
    again.runModal = [&](QDialog& d) {
        shown = &d;
        return true;
    };
    again.FormActivate();
    ASSERT_EQ(shown, again.loadNotice());
    EXPECT_TRUE(
        again.loadNotice()->lbMessage->text().contains(QStringLiteral("佐藤花子（No.2 → No.1）")));
    // No period lists 山田太郎 any more: the record's own furigana names him, in
    // the lines that stay in view.
    EXPECT_TRUE(again.loadNotice()->lbKept->text().endsWith(QStringLiteral("　ﾔﾏﾀﾞ")));
    // The life insurance amount saved under slot 2 now sits in slot 1 with its employee.
    EXPECT_EQ(records.Record(1).LifeInsurance, 40000);
}

// The payment report exists in the new layout only; in an old-layout year the
// menu item and the tool button are both hidden.
TEST(YearEndMain, PaymentReportCommandFollowsTheYearsLayout) {
    const struct {
        const char* era;
        int year;
        bool shown;
    } years[] = {{"平成", 27, false}, {"平成", 28, true}, {"令和", 7, true}};
    // Every year gets a fresh fixture. The window is shown and events are processed because
    // isVisible is false for a widget that was never shown.
    for (const auto& y : years) {
        BoxRecorder boxes;
        LoadedMain m({{1, "山田太郎", "総務部", 2, 1}}, y.era, y.year);
        m.main->FormActivate();
        m.main->show();
        QApplication::processEvents();
        EXPECT_EQ(m.main->mnPrnSiharai->isVisible(), y.shown) << y.era << y.year;
        EXPECT_EQ(m.main->sbPrnSiharai->isVisible(), y.shown) << y.era << y.year;
        EXPECT_TRUE(m.main->sbGensen->isVisible()) << y.era << y.year;
    }
}

// The preview's tool bar setting is read when a year opens and written back on
// closing, so a setting of "off" survives and a missing one is written as "on".
TEST(YearEndMain, PreviewToolBarSettingIsWrittenOnClosing) {
    BoxRecorder boxes;
    LoadedMain m({{1, "山田太郎", "総務部", 2, 1}});
    m.main->FormActivate();
    // With no PreViewBtn key in the ini file yet, the preview buttons start on.
    EXPECT_TRUE(m.main->previewButtons());
    m.main->FormClose();
    platform::IniFile ini(m.main->IniFileName);
    ASSERT_TRUE(ini.valueExists("Option", "PreViewBtn"));
    EXPECT_TRUE(ini.readBool("Option", "PreViewBtn", false));

    ini.writeBool("Option", "PreViewBtn", false);
    // A second window on the same ledger, records and ini file reads the "off" written just
    // before.
    MainWindow again(m.ledger, m.records, m.main->IniFileName);
    again.passwordGate = [] { return true; };
    again.chooseFile = [&] { return std::optional<fs::path>(m.yearFile); };
    again.FormActivate();
    EXPECT_FALSE(again.previewButtons());
    again.FormClose();
    EXPECT_TRUE(ini.valueExists("Option", "PreViewBtn"));
    EXPECT_FALSE(ini.readBool("Option", "PreViewBtn", true));
}

// A year that cannot be read says which file failed, closes, and leaves no file
// behind: no withholding file, no log line, no settings.
TEST(YearEndMain, UnreadableYearNamesItsFileAndWritesNothing) {
    BoxRecorder boxes;
    LoadedMain m({{1, "山田太郎", "総務部", 2, 1}});
    // Truncating the saved year file makes loading fail partway.
    fs::resize_file(m.yearFile, 128 + 13 * 95120 + 10);  // cut inside the bonuses
    m.main->FormActivate();
    EXPECT_EQ(
        boxes.boxes,
        QStringList{QStringLiteral("ファイルの末尾以降を読み込みました\n令和7年給与･賞与.dat")});
    // The failed start leaves the window in its starting state.
    EXPECT_TRUE(m.main->starting());
    m.main->FormClose();
    // Every regular file under the temporary tree is collected by name, so any stray log, ini or
    // withholding file would show up.
    std::vector<std::string> files;
    for (const auto& f : fs::recursive_directory_iterator(m.dir.path()))
        if (f.is_regular_file()) files.push_back(f.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"令和7年給与･賞与.dat"});
}

// The open dialog shows its label and lists the pay data of every era.
TEST(YearEndMain, OpenDialogFiltersByThePayDataOfEveryEraUnderItsLabel) {
    TempDir dir;
    QFileDialog dlg(nullptr, QString(), QString::fromStdString(dir.path().string()));
    // Only the non-native dialog has a QFileSystemModel child that the test can inspect.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    // The filter is built for 5 January 2026; the dialog shows its label as the only name filter.
    const auto filter = withholding::PayDataFilter(ledger::FixedClock({2026, 1, 5}));
    withholding::ui::SetPayDataFilter(dlg, filter);
    EXPECT_EQ(dlg.nameFilters(), QStringList{QString::fromStdString(filter.label)});
    auto* model = dlg.findChild<QFileSystemModel*>();
    ASSERT_TRUE(model);
    const QStringList patterns{
        QStringLiteral("令和*年給与･賞与.dat"), QStringLiteral("平成*年給与･賞与.dat"),
        QStringLiteral("昭和*年給与･賞与.dat"), QStringLiteral("大正*年給与･賞与.dat"),
        QStringLiteral("明治*年給与･賞与.dat")};
    EXPECT_EQ(model->nameFilters(), patterns);
    // Choosing the label again keeps the patterns.
    auto* types = dlg.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_TRUE(types);
    // Emitting both combo signals acts like a user picking the label again, which must not reset
    // the model's patterns.
    emit types->activated(0);
    emit types->textActivated(types->itemText(0));
    EXPECT_EQ(model->nameFilters(), patterns);
}

// The dialog edits the header of the records: OK stores the edited texts and Cancel leaves the
// header as it was.
TEST(YearEndCorpInfo, OkStoresFittedTrimmedTextsCancelKeepsTheHeader) {
    BoxRecorder boxes;
    LoadedMain m({{1, "山田太郎", "総務部", 2, 1}});
    m.main->FormActivate();
    CompanyInfoDialog& d = *m.corpInfo;
    d.show();
    // The company name comes from the ledger's basic info written by the fixture.
    EXPECT_EQ(d.pnSyamei->text(), QStringLiteral("株式会社テスト"));
    d.edJusyo1->setText(QStringLiteral("  東京都港区芝公園1-2-3\t "));
    d.edJusyo2->setText(QStringLiteral("　本社ビル"));
    d.edTelNo->setText(QStringLiteral("03-1234-5678 内線"));
    testing_support::screenshot(&d, "yearend_corpinfo");
    d.bbOkClick();
    // Half-width blanks and the tab around the address are dropped.
    EXPECT_EQ(m.records.Header.Address1.str(), "東京都港区芝公園1-2-3");
    EXPECT_EQ(m.records.Header.Address2.str(), "　本社ビル");  // a full-width blank is text
    // The text after the blank is not stored.
    EXPECT_EQ(m.records.Header.Telephone.str(), "03-1234-5678");
    EXPECT_EQ(d.result(), QDialog::Accepted);

    // 43 letters and a double-byte character: the split character goes.
    d.FormShow();
    d.edJusyo1->setText(QString(43, 'A') + QStringLiteral("区"));
    d.bbOkClick();
    EXPECT_EQ(m.records.Header.Address1.str(), std::string(43, 'A'));

    d.FormShow();
    d.edJusyo1->setText(QStringLiteral("別の住所"));
    // Cancel leaves the address stored by the previous OK.
    d.bbCancel->click();
    EXPECT_EQ(m.records.Header.Address1.str(), std::string(43, 'A'));
}

}  // namespace
