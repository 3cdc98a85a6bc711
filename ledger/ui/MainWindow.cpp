/*
 * The main window of the payroll ledger: the item grid is its central widget, and a toolbar of
 * image buttons with two drop-down menus sits above it. Its startup and shutdown are driven by a
 * MainLifecycle, which it calls back through hooks for the password gate, period choice, opening,
 * placement, modification check and save. Most commands follow the same pattern: recalc() commits
 * the grid cell and recalculates, a modal form from forms_ runs through runModal, and
 * rebuildGrid() redraws while keeping the cursor. Forms and report dialogs may be absent, and then
 * their commands do nothing. Closing asks the lifecycle first, then may write the window placement
 * to the ini file.
 */
#include "ledger/ui/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "ledger/ChangeCheck.h"
#include "ledger/Ledger.h"
#include "ledger/OpenPeriod.h"
#include "ledger/PayrollYearFile.h"
#include "ledger/SysLog.h"
#include "ledger/ui/AboutBox.h"
#include "ledger/ui/BonusSlipItemsDialog.h"
#include "ledger/ui/DetailEntryDialog.h"
#include "ledger/ui/EmployeeListDialog.h"
#include "ledger/ui/EventLogViewer.h"
#include "ledger/ui/ItemGridView.h"
#include "ledger/ui/NoticeWindow.h"
#include "ledger/ui/PasswordPrompt.h"
#include "ledger/ui/PayrollWindows.h"
#include "ledger/ui/RecalcCommand.h"
#include "ledger/ui/SalarySlipItemsDialog.h"
#include "ledger/ui/SettingsDialog.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"

namespace ledger::ui {
using platform::ui::MessageBox;

namespace {
// Builds the QString from the pointer and explicit length, so the view needs no terminating null.
QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
// Delay in milliseconds after a period opens before Timer2Timer moves the cursor to the first
// cell.
constexpr int kTimer2Ms = 100;
}  // namespace

// The paths are read once here and kept for the window's lifetime; prompter_ shows its messages
// over this window.
MainWindow::MainWindow(ledger::Ledger& ledger, QWidget* parent)
    : QMainWindow(parent),
      ProgramPath(platform::paths::programDir()),
      IniFileName(platform::paths::iniFile()),
      DataPath(platform::paths::dataDir()),
      PreviousVersionPath(platform::paths::previousVersionDir()),
      ledger_(ledger),
      prompter_(this) {
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(qs(ledger::kAppTitle));
    setMinimumSize(ledger::WindowPlacement::kMinWidth, ledger::WindowPlacement::kMinHeight);
    // Kept as a member so the way modal forms are run can be replaced; by default it runs the
    // dialog and reports whether it was accepted.
    runModal = [](QDialog& d) { return d.exec() == QDialog::Accepted; };
    StrGrid = new ItemGridView(ledger_, this);
    setCentralWidget(StrGrid);
    // Clicking an employee's column title opens detail entry for that column, the same as the
    // detail-entry button on the current column.
    connect(StrGrid, &ItemGridView::employeeTitleClicked, this,
            [this](int col) { platform::ui::guarded(this, [&] { showDetailEntry(col); }); });
    createTray();

    ledger::MainLifecycle::Hooks h;
    // With no forms, or no password form, the gate passes.
    h.passwordGate = [this] { return !forms_ || !forms_->fmInpPass || forms_->fmInpPass->gate(); };
    h.selectPeriod = [this] { return chooser_->choose(ledger_); };
    h.returnRequested = [this] { return chooser_->returnRequested(); };
    h.openPeriod = [this] { OpenPeriod(); };
    h.restorePlacement = [this] { restorePlacement(); };
    h.closeWindow = [this] { close(); };
    // The question callback maps Yes and No directly, and every other answer to Cancel.
    h.checkModified = [this] {
        return ledger::CheckModified(
            ledger_, [this] { recalc(); },
            [this](std::string_view question) {
                switch (MessageBox::yesNoCancel(
                    this, QString::fromUtf8(question.data(), qsizetype(question.size())),
                    platform::ui::Icon::Warning)) {
                    case platform::ui::Answer::Yes:
                        return ledger::SaveAnswer::Yes;
                    case platform::ui::Answer::No:
                        return ledger::SaveAnswer::No;
                    default:
                        return ledger::SaveAnswer::Cancel;
                }
            },
            [this](const std::string& message) { prompter_.error(message); });
    };
    h.save = [this] { SaveCommand(); };
    h.logStart = [this] { ledger::WriteSysLog(ledger_, ledger::kLogPayrollStarted); };
    // The hooks capture this, and the lifecycle is owned here, so it goes away with the window.
    lifecycle_ = std::make_unique<ledger::MainLifecycle>(prompter_, std::move(h));
}

MainWindow::~MainWindow() = default;

// Passing null falls back to the built-in todaysMonth_ chooser; the hooks and OpenPeriod use
// chooser_ without a null check.
void MainWindow::setPeriodChooser(ledger::PeriodChooser* chooser) {
    chooser_ = chooser ? chooser : &todaysMonth_;
}

// Resets the lifecycle's per-run flags before the create steps, which report through tablesLoaded
// whether the tables could be loaded.
bool MainWindow::FormCreate() {
    lifecycle_->noPeriodYet = true;
    lifecycle_->skipClosePrompts = false;
    return ledger::MainWindowCreateSteps(ledger_, ProgramPath, DataPath, PreviousVersionPath,
                                         IniFileName, prompter_, lifecycle_->tablesLoaded);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The start sequence runs once the window is up, from the event loop, so
    // that its modal dialogs stand over a visible main window.
    if (activationQueued_) return;
    // Only the first show queues the start sequence; later shows, such as restoring from
    // minimised, do not.
    activationQueued_ = true;
    QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void MainWindow::FormActivate() {
    // A second guard: once the lifecycle has run, a later activation does nothing.
    if (lifecycle_->activated()) return;
    versionText_ = ledger::ProgramVersionText();
    setWindowTitle(qs(ledger::kAppTitle));
    lifecycle_->FormActivate();
    emit startSequenceFinished();
}

// Applies the saved placement: maximised keeps the state, otherwise maximised and minimised are
// cleared before the position and shown size are set.
void MainWindow::restorePlacement() {
    placement_ = ledger::ReadWindowPlacement(platform::IniFile(IniFileName));
    if (placement_.maximized) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
        move(placement_.x, placement_.y);
        resize(placement_.shownWidth(), placement_.shownHeight());
    }
    // Lets the new geometry take effect before the lifecycle goes on to its next step.
    QCoreApplication::processEvents();
}

bool MainWindow::FormCloseQuery() {
    return lifecycle_->FormCloseQuery();
}

void MainWindow::FormClose() {
    // Placement is written only when the lifecycle allows it for this close.
    if (!lifecycle_->writesPlacementOnClose()) return;
    // Starts from the placement read at restore, so any fields not taken from the window are
    // written back unchanged.
    ledger::WindowPlacement p = placement_;
    p.maximized = isMaximized();
    // A maximised window keeps the size it returns to.
    const QRect g = p.maximized ? normalGeometry() : QRect(pos(), size());
    p.x = g.x();
    p.y = g.y();
    p.width = g.width();
    p.height = g.height();
    // closeEvent accepts the close after this returns, whatever happens to the write.
    platform::ui::guarded(this, [&] {
        platform::IniFile ini(IniFileName);
        ledger::WriteWindowPlacement(ini, p);
    });
}

// If the close query throws under guarded, allowed stays false and the close is refused.
void MainWindow::closeEvent(QCloseEvent* event) {
    bool allowed = false;
    platform::ui::guarded(this, [&] { allowed = FormCloseQuery(); });
    if (!allowed) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void MainWindow::createTray() {
    auto* tray = new QToolBar(this);
    tray->setMovable(false);
    tray->setFloatable(false);
    tray->setIconSize(QSize(32, 32));
    tray->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tray->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, tray);

    // A null command leaves the button unconnected, so the caller can connect its own handler or
    // attach a menu.
    auto button = [&](QStyle::StandardPixmap icon, const QString& text,
                      void (MainWindow::*command)()) {
        auto* b = new QToolButton(tray);
        b->setIcon(style()->standardIcon(icon));
        b->setText(text);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumWidth(72);
        if (command)
            connect(b, &QToolButton::clicked, this,
                    [this, command] { platform::ui::guarded(this, [&] { (this->*command)(); }); });
        tray->addWidget(b);
        return b;
    };
    auto action = [&](QMenu* menu, const char* text, void (MainWindow::*command)()) {
        QAction* a = menu->addAction(QString::fromUtf8(text));
        connect(a, &QAction::triggered, this,
                [this, command] { platform::ui::guarded(this, [&] { (this->*command)(); }); });
        return a;
    };

    imFileSave =
        button(QStyle::SP_DialogSaveButton, QStringLiteral("保存"), &MainWindow::imFileSaveClick);
    // Connected by hand because the click passes sender = true, which a plain member pointer
    // cannot carry.
    imSyainEdit = button(QStyle::SP_FileDialogDetailedView, QStringLiteral("社員一覧"), nullptr);
    connect(imSyainEdit, &QToolButton::clicked, this,
            [this] { platform::ui::guarded(this, [&] { imSyainEdit_Click(true); }); });
    // Setup and print carry no command; each opens its drop-down menu instead.
    imSetup = button(QStyle::SP_FileDialogListView, QStringLiteral("設定"), nullptr);
    imPrint = button(QStyle::SP_FileIcon, QStringLiteral("印刷"), nullptr);
    imDataEdit = button(QStyle::SP_FileDialogContentsView, QStringLiteral("詳細入力"),
                        &MainWindow::imDataEditClick);
    imReturn = button(QStyle::SP_ArrowBack, QStringLiteral("戻る"), &MainWindow::imReturnClick);
    imVersion = button(QStyle::SP_MessageBoxInformation, QStringLiteral("バージョン"),
                       &MainWindow::imVersionClick);

    // The two drop-downs open below their images; opening one closes the other.
    pnSetup = new QMenu(this);
    sbConfig = action(pnSetup, "共通設定", &MainWindow::sbConfigClick);
    sbPrnFormK = action(pnSetup, "給与明細印刷項目", &MainWindow::sbPrnFormKClick);
    sbPrnFormS = action(pnSetup, "賞与明細印刷項目", &MainWindow::sbPrnFormSClick);
    sbDaicho = action(pnSetup, "給与台帳/月別一覧", &MainWindow::sbDaichoClick);
    sbShowLog = action(pnSetup, "操作履歴(ｼｽﾃﾑﾛｸﾞ表示)", &MainWindow::sbShowLogClick);
    imSetup->setMenu(pnSetup);
    // InstantPopup opens the menu on a plain click rather than on press-and-hold.
    imSetup->setPopupMode(QToolButton::InstantPopup);

    pnPrint = new QMenu(this);
    sbMeisaihyo = action(pnPrint, "給与/賞与明細書", &MainWindow::sbMeisaihyoClick);
    sbKyuyoDaicho = action(pnPrint, "社員別給与台帳", &MainWindow::sbKyuyoDaichoClick);
    sbKyuyoIchiran = action(pnPrint, "月別給与/賞与一覧", &MainWindow::sbKyuyoIchiranClick);
    sbFuriList = action(pnPrint, "給与/賞与振込一覧", &MainWindow::sbFuriListClick);
    sbKinsyuList = action(pnPrint, "給与/賞与支払金種表", &MainWindow::sbKinsyuListClick);
    imPrint->setMenu(pnPrint);
    imPrint->setPopupMode(QToolButton::InstantPopup);

    // With no report dialogs yet, the ledger-list and print entries start disabled; detail entry
    // stays disabled until rebuildGrid finds employee columns.
    setReportDialogs({});
    imDataEdit->setEnabled(false);
}

// The ledger-list entry is enabled only when showPrnItem is set, and the five print entries only
// when showPrintDialog is set.
void MainWindow::setReportDialogs(ReportDialogs dialogs) {
    reports_ = std::move(dialogs);
    sbDaicho->setEnabled(bool(reports_.showPrnItem));
    const bool print = bool(reports_.showPrintDialog);
    for (QAction* a : {sbMeisaihyo, sbKyuyoDaicho, sbKyuyoIchiran, sbFuriList, sbKinsyuList})
        a->setEnabled(print);
}

// Loads the chosen period, puts it in the caption, enables the print-form entry matching salary or
// bonus, and rebuilds the grid without opening the employee list.
void MainWindow::OpenPeriod() {
    ledger::OpenPeriodData(ledger_, platform::IniFile(IniFileName));
    setWindowTitle(qs(ledger::MainWindowCaption(ledger::kAppTitle, ledger_)));
    const bool bonus = ledger_.isBonusPeriod();
    sbPrnFormK->setEnabled(!bonus);
    sbPrnFormS->setEnabled(bonus);
    imSyainEdit_Click(false);
    // Puts the cursor in the last row of the first employee column; Timer2Timer later moves it
    // back to row 1.
    StrGrid->selectCell(1, ledger_.grid.rowCount() - 1);
    StrGrid->setFocus();
    // A damaged period the user chose to open is recalculated now, as every
    // command would, and taken as it then stands: only what the user changes
    // from here on counts as a change to save.
    if (chooser_->openedDamaged()) {
        recalc();
        ledger::TakeChangeBaseline(ledger_);
    }
    if (chooser_->showSettingsOnOpen()) sbConfigClick();
    // The selection is moved a second time after kTimer2Ms, once the opening steps above have
    // finished.
    QTimer::singleShot(kTimer2Ms, this, &MainWindow::Timer2Timer);
}

void MainWindow::Timer2Timer() {
    StrGrid->selectCell(1, 1);
}

// The cell being edited is committed first, so its value takes part in the recalculation.
void MainWindow::recalc() {
    StrGrid->StrGridExit();
    RunRecalcAll(ledger_, this);
}

// Keeps the cursor across the rebuild, clamping the row to 1..rowCount-1: row 12 with 8 rows
// becomes 7, and with a single row max(0, 1) keeps row 1. A cursor in column 0 or row 0 is not
// restored.
void MainWindow::rebuildGrid() {
    const int col = StrGrid->currentCol();
    const int row = StrGrid->currentRow();
    ledger::BuildItemGrid(ledger_);
    StrGrid->rebuild();
    imDataEdit->setEnabled(ledger_.grid.employeeColumns() > 0);
    if (col > 0 && row > 0)
        StrGrid->selectCell(col, std::min(row, std::max(ledger_.grid.rowCount() - 1, 1)));
    StrGrid->viewport()->update();
}

// Recalculates before saving, so the file holds current totals; it is written under the current
// period's file name.
void MainWindow::SaveCommand() {
    recalc();
    ledger::SavePeriod(ledger_, ledger_.CurData.FileName);
}

void MainWindow::imFileSaveClick() {
    SaveCommand();
    // The notice appears only when its form exists; the save itself has already run.
    if (!forms_ || !forms_->fmNotice) return;
    forms_->fmNotice->setMessage(qs(ledger::kSavedNotice));
    runModal(*forms_->fmNotice);
}

// sender is true for a user click, which recalculates, shows the list for editing and turns input
// method off; false only rebuilds the grid.
void MainWindow::imSyainEdit_Click(bool sender) {
    if (sender) {
        recalc();
        showEmployeeList(ledger::MembListMode::Edit);
        StrGrid->inputMethodOff();
    }
    rebuildGrid();
}

// Returns false when the list form is absent; otherwise returns what ShowList returns.
bool MainWindow::showEmployeeList(ledger::MembListMode mode) {
    if (!forms_ || !forms_->fmMembList) return false;
    return forms_->fmMembList->ShowList(int(mode));
}

void MainWindow::imDataEditClick() {
    showDetailEntry(StrGrid->currentCol());
}

// A slot of 0 means the column has no detail entry, and nothing happens: no recalc and no rebuild.
void MainWindow::showDetailEntry(int col) {
    const int slot = ledger::DetailEntrySlot(ledger_, col);
    if (slot == 0) return;
    recalc();
    if (forms_ && forms_->fmDataEdit) {
        forms_->fmDataEdit->setSlot(slot);
        runModal(*forms_->fmDataEdit);
    }
    rebuildGrid();
}

void MainWindow::imReturnClick() {
    // A close refused at the save question keeps the mark: the next close
    // request, also from the window's close box, goes to the period selection.
    chooser_->requestReturn();
    close();
}

void MainWindow::imVersionClick() {
    if (forms_ && forms_->fmVersion) runModal(*forms_->fmVersion);
}

void MainWindow::sbConfigClick() {
    recalc();
    // The grid is rebuilt only when settings are accepted; input method is turned off either way.
    if (forms_ && forms_->fmConfig && runModal(*forms_->fmConfig)) rebuildGrid();
    StrGrid->inputMethodOff();
}

void MainWindow::BuildSalaryGrid(bool sender) {
    // With sender true, the grid is rebuilt only if the print-form dialog exists and is accepted;
    // with false it is rebuilt at once.
    if (sender && !(forms_ && forms_->fmPrnFormK && runModal(*forms_->fmPrnFormK))) return;
    rebuildGrid();
}

void MainWindow::BuildBonusGrid(bool sender) {
    if (sender && !(forms_ && forms_->fmPrnFormS && runModal(*forms_->fmPrnFormS))) return;
    rebuildGrid();
}

void MainWindow::sbPrnFormKClick() {
    recalc();
    BuildSalaryGrid(true);
    StrGrid->selectCell(1, 1);
}

void MainWindow::sbPrnFormSClick() {
    recalc();
    BuildBonusGrid(true);
    StrGrid->selectCell(1, 1);
}

// Does nothing unless a ledger-list dialog has been supplied through setReportDialogs.
void MainWindow::sbDaichoClick() {
    if (!reports_.showPrnItem) return;
    recalc();
    reports_.showPrnItem();
    StrGrid->selectCell(1, 1);
}

void MainWindow::sbShowLogClick() {
    if (forms_ && forms_->fmShowLog) runModal(*forms_->fmShowLog);
}

// Collects the window's own steps for RunPrintCommand, which decides their order for each report.
void MainWindow::printCommand(ledger::PrintCommand command) {
    if (!reports_.showPrintDialog) return;
    ledger::PrintSteps steps;
    steps.commitCell = [this] { StrGrid->StrGridExit(); };
    steps.recalc = [this] { recalc(); };
    // Passes empty recalc and question callbacks and reads only the modified flag, with errors
    // shown through prompter_.
    steps.periodModified = [this] {
        bool modified = false;
        ledger::CheckModified(
            ledger_, {}, {}, [this](const std::string& m) { prompter_.error(m); }, &modified);
        return modified;
    };
    steps.okCancel = [this](std::string_view text) {
        return MessageBox::show(this, qs(text), platform::ui::Icon::Information,
                                platform::ui::Buttons::OkCancel) == platform::ui::Answer::Ok;
    };
    steps.employeeList = [this](ledger::MembListMode mode) { return showEmployeeList(mode); };
    steps.showPrintDialog = reports_.showPrintDialog;
    // The report runs for the period currently open.
    ledger::RunPrintCommand(command, ledger_.CurData.Period, steps);
}

// Each print menu entry maps to one PrintCommand value.
void MainWindow::sbMeisaihyoClick() {
    printCommand(ledger::PrintCommand::Slips);
}
void MainWindow::sbKyuyoDaichoClick() {
    printCommand(ledger::PrintCommand::PersonalLedger);
}
void MainWindow::sbKyuyoIchiranClick() {
    printCommand(ledger::PrintCommand::MonthlyList);
}
void MainWindow::sbFuriListClick() {
    printCommand(ledger::PrintCommand::TransferList);
}
void MainWindow::sbKinsyuListClick() {
    printCommand(ledger::PrintCommand::Denominations);
}

}  // namespace ledger::ui
