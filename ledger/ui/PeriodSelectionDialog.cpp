/*
 * A modal dialog for choosing the year file (combo box) and the period (list, with saved periods
 * drawn in blue), and for entering that period's figures. Salary periods take scheduled days and
 * hours; the others take a payment month and day. The logic is held by selection_: it loads the
 * year's contents, supplies each period's fields, confirms the input and clears periods, while the
 * dialog only moves focus to whatever field Confirm refuses. On show, FormShow reloads and fills
 * the controls, and a queued step reports any load fault before Activate runs. choose() either
 * opens the dialog or, with acceptAtOnce, loads the current period without showing it.
 */
#include "ledger/ui/PeriodSelectionDialog.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

#include "ledger/Common.h"
#include "ledger/Ledger.h"
#include "ledger/PayrollYearFile.h"
#include "ledger/PeriodText.h"
#include "ledger/ui/DialogFont.h"
#include "ledger/ui/EditHelper.h"
#include "ledger/ui/NewYearFileDialog.h"
#include "ledger/ui/ReferenceDataDialog.h"
#include "platform/IniFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"

namespace ledger::ui {

namespace {

// Item-data role holding whether a period is saved; refreshList sets it and the delegate reads it.
constexpr int kSavedRole = Qt::UserRole + 1;

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// Saved periods in blue, the others in silver; the selected one filled with its
// colour and written in white.
class PeriodItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Unselected rows use the base background with text in the period's colour; the selected row
    // is filled with that colour and drawn in white, inset 2 px from the left.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QColor colour =
            index.data(kSavedRole).toBool() ? QColor(0, 0, 255) : QColor(192, 192, 192);
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->fillRect(option.rect, selected ? colour : option.palette.color(QPalette::Base));
        painter->setPen(selected ? QColor(Qt::white) : colour);
        painter->setFont(option.font);
        painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

    // The row height is the font height plus 4; the constructor uses it to size the list to its
    // rows.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(option.fontMetrics.height() + 4);
        return s;
    }
};

// Rounds to a whole number, right-aligned in two characters: 5 gives " 5", 4.6 gives " 5", 12
// gives "12".
QString format2(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%2.0f", value);
    return QString::fromLatin1(buf);
}

}  // namespace

PeriodSelectionDialog::PeriodSelectionDialog(ledger::Ledger& ledger, std::filesystem::path iniFile,
                                             QWidget* parent)
    : QDialog(parent), ledger_(ledger), iniFile_(std::move(iniFile)), prompter_(this) {
    setObjectName(QStringLiteral("fmSelData"));
    setWindowTitle(QStringLiteral("給与対象月/賞与時期の選択"));
    setFont(dialogFont());
    setModal(true);

    menuBar = new QMenuBar(this);
    QMenu* data = menuBar->addMenu(QStringLiteral("データの管理(&D)"));
    mnDataBackup = data->addAction(QStringLiteral("データのバックアップ(&B)"));
    mnDataRestore = data->addAction(QStringLiteral("データの復元(&R)"));
    data->addSeparator();
    mnCreate = data->addAction(QStringLiteral("データファイル作成(&C)"));

    cbTaisyoNen = new QComboBox(this);
    cbTaisyoNen->setMinimumWidth(120);
    ListBox = new QListWidget(this);
    ListBox->setItemDelegate(new PeriodItemDelegate(ListBox));
    // These labels are provisional; FormShow sets them again from the current options.
    for (int p = 1; p <= ledger::kPeriods; ++p)
        ListBox->addItem(q(ledger::PeriodListLabel(p, ledger_.sysOption)));
    const int rowHeight = ListBox->sizeHintForRow(0);
    // Fixes the height so every period shows without scrolling: 18-px rows and a 1-px frame give
    // 18 × kPeriods + 4.
    ListBox->setFixedHeight(rowHeight * ledger::kPeriods + 2 * ListBox->frameWidth() + 2);
    ListBox->setMinimumWidth(130);

    auto numberEdit = [this](int width) {
        auto* e = new QLineEdit(this);
        e->setFixedWidth(width);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    lbNissu = new QLabel(this);
    edNissu = numberEdit(40);
    lbNissuUnit = new QLabel(QStringLiteral("日"), this);
    lbJikan = new QLabel(this);
    edJikan = numberEdit(60);
    lbJikanUnit = new QLabel(QStringLiteral("時間"), this);
    lbSikyu = new QLabel(QStringLiteral("支給月日"), this);
    edSikyuM = numberEdit(30);
    lbSikyuMUnit = new QLabel(QStringLiteral("月"), this);
    edSikyuD = numberEdit(30);
    lbSikyuDUnit = new QLabel(QStringLiteral("日"), this);
    bbOk = new QPushButton(QStringLiteral("ＯＫ"), this);
    bbCancel = new QPushButton(QStringLiteral("終了"), this);
    // Neither button becomes the default that Enter presses; Enter in the list is handled in
    // eventFilter instead.
    bbOk->setAutoDefault(false);
    bbCancel->setAutoDefault(false);

    auto* fields = new QGridLayout;
    fields->setVerticalSpacing(4);
    fields->addWidget(lbNissu, 0, 0, 1, 4);
    fields->addWidget(edNissu, 1, 0);
    fields->addWidget(lbNissuUnit, 1, 1, 1, 3);
    fields->addWidget(lbJikan, 2, 0, 1, 4);
    fields->addWidget(edJikan, 3, 0);
    fields->addWidget(lbJikanUnit, 3, 1, 1, 3);
    fields->addWidget(lbSikyu, 4, 0, 1, 4);
    auto* date = new QHBoxLayout;
    date->addWidget(edSikyuM);
    date->addWidget(lbSikyuMUnit);
    date->addWidget(edSikyuD);
    date->addWidget(lbSikyuDUnit);
    date->addStretch();
    fields->addLayout(date, 5, 0, 1, 4);
    fields->setRowMinimumHeight(1, 24);
    fields->setRowStretch(6, 1);

    auto* right = new QVBoxLayout;
    right->addLayout(fields);
    right->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bbOk);
    buttons->addWidget(bbCancel);
    right->addLayout(buttons);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("対象年の選択"), this));
    left->addWidget(cbTaisyoNen);
    left->addWidget(ListBox);

    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addSpacing(12);
    body->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(body);

    const ledger::SysOption& opt = ledger_.sysOption;
    // Each edit gets a numeric helper, and its reformat step parses the normalised text as hours.
    // The hours field is shown in the configured time style, the others through format2, and parse
    // messages go to a log that is dropped.
    auto attach = [&](QLineEdit* e, int code, const QString& keys, bool hours) {
        EditHelper* h = EditHelper::attachNumber(e, code, opt, keys);
        h->setReformat([this, hours](const std::string& normalised) {
            ledger::MessageLog ignored;
            const double v = ledger::TimeStrToHours(normalised, ignored);
            return hours ? q(ledger::FmtHours(v, ledger_.sysOption.timeStyle)) : format2(v);
        });
        helpers_.push_back(h);
    };
    attach(edNissu, 20, QString(), false);
    // The hours field also accepts ':' and '.' as typing keys.
    attach(edJikan, 62, QStringLiteral(":."), true);
    attach(edSikyuM, 20, QString(), false);
    attach(edSikyuD, 20, QString(), false);
    // edJikan is watched for focus-in to propose hours; ListBox is watched for Enter and for key
    // release.
    edJikan->installEventFilter(this);
    ListBox->installEventFilter(this);

    // activated fires only on a user choice, so filling the combo in code never reloads a file.
    connect(cbTaisyoNen, &QComboBox::activated, this, [this] { cbTaisyoNenChange(); });
    connect(ListBox, &QListWidget::currentRowChanged, this, [this] { ListBoxClick(); });
    connect(ListBox, &QListWidget::itemDoubleClicked, this, [this] { bbOkClick(); });
    connect(bbOk, &QPushButton::clicked, this, &PeriodSelectionDialog::bbOkClick);
    // Goes through the reject override, so quitting is confirmed by MayQuit.
    connect(bbCancel, &QPushButton::clicked, this, &PeriodSelectionDialog::reject);
    connect(mnCreate, &QAction::triggered, this, &PeriodSelectionDialog::mnCreateClick);
    connect(mnDataBackup, &QAction::triggered, this, [this] {
        if (onBackup) platform::ui::guarded(this, onBackup);
    });
    connect(mnDataRestore, &QAction::triggered, this, [this] {
        bool restored = false;
        if (onRestore) platform::ui::guarded(this, [&] { restored = onRestore(); });
        // After a restore, the base reject is called directly, so the dialog closes without the
        // quit question.
        if (restored) QDialog::reject();
    });

    // Reports false when there is no reference-data form; otherwise it tells the form whether
    // later data exists and runs it.
    showReference = [this](bool later) {
        if (!fmRefData) return false;
        fmRefData->LaterDataExist = later;
        return fmRefData->exec() == QDialog::Accepted;
    };
}

// Refuses a ledger other than its own. With acceptAtOnce it loads and opens the current period
// without showing, clears marks.Tag, and returns whether that completed.
bool PeriodSelectionDialog::choose(ledger::Ledger& ledger) {
    if (&ledger != &ledger_) return false;
    if (acceptAtOnce) {
        return platform::ui::guarded(this, [this] {
            selection_.LoadContents(ledger_, platform::IniFile(iniFile_));
            ledger::LoadPeriod(ledger_, ledger_.CurData.FileName);
            marks.Tag = 0;
            selection_.SettingsMade = selection_.PeriodOpened = true;
        });
    }
    return exec() == QDialog::Accepted;
}

void PeriodSelectionDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A box opened before the dialog stands on the screen would leave it unsized
    // and empty: a year file that cannot be read is reported, like the hint, over
    // the shown dialog, which stays usable.
    reportFaultLater_ = true;
    // reportFaultLater_ is set only around this call, so a load in FormShow called from elsewhere
    // still reports through guarded.
    FormShow(true);
    reportFaultLater_ = false;
    // Queued until after the show, so the fault box and Activate's messages stand over a dialog
    // that is already drawn.
    QTimer::singleShot(0, this, [this] {
        if (!selection_.LoadFault.empty())
            platform::ui::MessageBox::error(this, q(selection_.LoadFault));
        FormActivate();
    });
}

// realShow also rebuilds the year list; a reload after a year change passes false, so the combo
// keeps the user's choice.
void PeriodSelectionDialog::FormShow(bool realShow) {
    const ledger::SysOption& opt = ledger_.sysOption;
    lbNissu->setText(q(opt.attendanceLabels[ledger::kAttScheduledDays]));
    lbJikan->setText(q(opt.attendanceLabels[ledger::kAttScheduledHours]));
    for (int p = 1; p <= ledger::kPeriods; ++p)
        ListBox->item(p - 1)->setText(q(ledger::PeriodListLabel(p, opt)));

    auto load = [this] { selection_.LoadContents(ledger_, platform::IniFile(iniFile_)); };
    if (!reportFaultLater_) {
        platform::ui::guarded(this, load);
    } else {
        try {
            load();
        } catch (const std::exception&) {
            // Kept in LoadFault; showEvent reports it.
        }
    }
    if (realShow) fillYearList();

    const ledger::DateTime today = ledger_.clock.now();
    edSikyuM->setText(format2(today.month));
    edSikyuD->setText(format2(today.day));
    // An out-of-range period falls back to today's month: period 0 on a day in month 7 becomes 7.
    if (ledger_.CurData.Period < 1 || ledger_.CurData.Period > ledger::kPeriods)
        ledger_.CurData.Period = today.month;
    refreshList();
    {
        // Signals are blocked so the row change does not fill the fields twice; ListBoxClick is
        // called explicitly after, even when the row is unchanged.
        QSignalBlocker block(ListBox);
        ListBox->setCurrentRow(ledger_.CurData.Period - 1);
    }
    ListBoxClick();
    ListBox->setFocus();
}

// The list is built from the data folder, the era and the current file name, which also decides
// the selected entry.
void PeriodSelectionDialog::fillYearList() {
    QSignalBlocker block(cbTaisyoNen);
    cbTaisyoNen->clear();
    const ledger::YearList list =
        ledger::BuildYearList(ledger_.dataPath, ledger_.CurData.Era, ledger_.CurData.FileName);
    for (const auto& e : list.entries) cbTaisyoNen->addItem(q(e.text));
    cbTaisyoNen->setCurrentIndex(list.selected);
}

// Colours each period from the saved flags in the loaded file header.
void PeriodSelectionDialog::refreshList() {
    for (int p = 1; p <= ledger::kPeriods; ++p)
        ListBox->item(p - 1)->setData(kSavedRole, ledger_.FileHeader.PeriodSaved[p - 1] != 0);
    ListBox->viewport()->update();
}

// Messages raised by Activate are shown as message boxes over this dialog.
void PeriodSelectionDialog::FormActivate() {
    ledger::ui::MessageBoxSink sink(this);
    selection_.Activate(sink);
}

void PeriodSelectionDialog::cbTaisyoNenChange() {
    // The index is negative when the combo is empty.
    if (cbTaisyoNen->currentIndex() < 0) return;
    ledger_.CurData.FileName =
        ledger::YearFileOfItem(ledger_.dataPath, cbTaisyoNen->currentText().toStdString());
    FormShow(false);
}

// A row of -1, meaning nothing is selected, gives p = 0, and the fields are left alone.
void PeriodSelectionDialog::ListBoxClick() {
    const int p = ListBox->currentRow() + 1;
    if (p < 1) return;
    const ledger::PeriodFields f = selection_.FieldsFor(ledger_, p);
    for (QWidget* w : {static_cast<QWidget*>(lbNissu), static_cast<QWidget*>(edNissu),
                       static_cast<QWidget*>(lbNissuUnit), static_cast<QWidget*>(lbJikan),
                       static_cast<QWidget*>(edJikan), static_cast<QWidget*>(lbJikanUnit)})
        w->setEnabled(f.salary);
    for (QWidget* w : {static_cast<QWidget*>(lbSikyu), static_cast<QWidget*>(edSikyuM),
                       static_cast<QWidget*>(lbSikyuMUnit), static_cast<QWidget*>(edSikyuD),
                       static_cast<QWidget*>(lbSikyuDUnit)})
        w->setEnabled(!f.salary);
    // Only the enabled group is refilled; the disabled group keeps its last texts.
    if (f.salary) {
        lbNissu->setText(q(f.daysCaption));
        lbJikan->setText(q(f.hoursCaption));
        edNissu->setText(q(f.days));
        edJikan->setText(q(f.hours));
    } else {
        edSikyuM->setText(q(f.month));
        edSikyuD->setText(q(f.day));
    }
}

// Only the helper whose edit has focus is normalised, so a value still being typed is put in
// normal form before the texts are read.
void PeriodSelectionDialog::normaliseFields() {
    QWidget* focused = focusWidget();
    for (EditHelper* h : helpers_)
        if (h->parent() == focused) h->normalise();
}

// A throw in Confirm leaves the dialog open as it is. Otherwise None accepts, and each refused
// field gets focus so it can be corrected.
void PeriodSelectionDialog::bbOkClick() {
    normaliseFields();
    const int p = ListBox->currentRow() + 1;
    if (p < 1) return;
    ledger::PeriodInput input{p, edNissu->text().toStdString(), edJikan->text().toStdString(),
                              edSikyuM->text().toStdString(), edSikyuD->text().toStdString()};
    ledger::RefusedField refused = ledger::RefusedField::None;
    const bool ran = platform::ui::guarded(this, [&] {
        refused = selection_.Confirm(
            ledger_, input, marks, showReference,
            [this](const std::string& question) {
                return platform::ui::MessageBox::confirm(this, QString::fromStdString(question),
                                                         platform::ui::Icon::Warning);
            },
            prompter_);
    });
    if (!ran) return;
    switch (refused) {
        case ledger::RefusedField::None:
            QDialog::accept();
            return;
        case ledger::RefusedField::Days:
            edNissu->setFocus();
            return;
        case ledger::RefusedField::Month:
            edSikyuM->setFocus();
            return;
        case ledger::RefusedField::Day:
            edSikyuD->setFocus();
            return;
        case ledger::RefusedField::File:
            cbTaisyoNen->setFocus();
            return;
        case ledger::RefusedField::Period:
            ListBox->setFocus();
            return;
    }
}

// Only Delete clears a period, and only when the list has a selection; colours and fields are
// refreshed only when ClearPeriod reports a clear.
void PeriodSelectionDialog::ListBoxKeyUp(int key) {
    if (key != Qt::Key_Delete) return;
    const int p = ListBox->currentRow() + 1;
    if (p < 1) return;
    bool cleared = false;
    platform::ui::guarded(this, [&] { cleared = selection_.ClearPeriod(ledger_, p, prompter_); });
    if (!cleared) return;
    refreshList();
    ListBoxClick();
}

void PeriodSelectionDialog::mnCreateClick() {
    if (!fmInpDlg) return;
    if (fmInpDlg->exec() != QDialog::Accepted) return;
    // InputYear is read only after the input dialog is accepted.
    CreateYear(fmInpDlg->InputYear);
}

void PeriodSelectionDialog::CreateYear(int eraYear) {
    // The year list and fields are refreshed only when creation completes.
    if (!platform::ui::guarded(this, [&] { ledger::CreateYearFile(ledger_, eraYear); })) return;
    fillYearList();
    FormShow(false);
}

bool PeriodSelectionDialog::FormCloseQuery() {
    return selection_.MayQuit(prompter_);
}

// Also reached by Escape and the close box, so every way out except a restore goes through
// MayQuit.
void PeriodSelectionDialog::reject() {
    if (FormCloseQuery()) QDialog::reject();
}

bool PeriodSelectionDialog::eventFilter(QObject* watched, QEvent* event) {
    // On entering the hours field, a value of 0 is replaced by hours proposed from the days field.
    if (watched == edJikan && event->type() == QEvent::FocusIn) {
        platform::ui::guarded(this, [this] {
            ledger::MessageLog ignored;
            if (ledger::StrToNum(edJikan->text().toStdString(), ignored) == 0)
                edJikan->setText(
                    q(selection_.ProposedHours(ledger_, edNissu->text().toStdString())));
        });
    }
    if (watched == ListBox && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Enter in the list confirms, as OK does, and is consumed so it goes no further.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            bbOkClick();
            return true;
        }
    }
    if (watched == ListBox && event->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Auto-repeat releases are skipped, so holding Delete clears a period once.
        if (!k->isAutoRepeat()) ListBoxKeyUp(k->key());
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace ledger::ui
