/*
 * Implements the shared modal dialog that edits one withholding record at a time, the one at
 * EditSlot, while subclasses supply the field table and the record access behind the virtual
 * hooks. build turns the field list into widgets, kept by name in controls_ and by widget in
 * index_, and lays them out in grids inside a scroll area between a header band and a button row.
 * loadRecord copies the record into the controls and keeps what they read back in loaded_.
 * storeRecord writes only the fields whose text differs from that baseline and then settles the
 * record. The dialog filters events on every control to run the enter and leave rules and the page
 * and arrow keys, and loading_ and storing_ keep those rules and any refocusing quiet while the
 * form is filled or saved.
 */
#include "withholding/ui/RecordEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "ledger/Ledger.h"
#include "ledger/NumberText.h"
#include "ledger/ui/CalculatorDialog.h"
#include "ledger/ui/EditHelper.h"
#include "ledger/ui/NoticeWindow.h"
#include "platform/ui/Ime.h"
#include "platform/ui/MessageBox.h"
#include "withholding/SlipFigures.h"
#include "withholding/WithholdingFile.h"
#include "withholding/YearEndOption.h"
#include "withholding/YearLoad.h"
#include "withholding/ui/ScreenFit.h"

namespace withholding::ui {

using ledger::ui::EditHelper;

namespace {

// Shown only on the first press of 自動計算 that gets past the year check, guarded by autoCalcWarned_.
constexpr const char* kAutoCalcWarning =
    "自動計算によってセットされた値は設定内容によっては\r間違っている可能性もあります。\r\r"
    "別途、金額の再確認を行って下さい。";
constexpr const char* kAutoCalcDone = "源泉徴収税額等の計算完了";

const QColor kAutoColour(0xFF, 0xF0, 0xD8);      // filled by the totals and the computation
const QColor kSubPayerColour(0xD4, 0xD4, 0xD4);  // the secondary payer's counts

// These three count fields get kSubPayerColour in makeControl; no other field does.
bool isSubPayerField(std::string_view n) {
    return n == "edFuyoKazu2" || n == "edFuyoKazu5" || n == "edFuyoKazu7";
}

// Base colours line edits and Window colours labels; autofill is switched on so that widgets which
// do not paint their own background, such as the legend labels, show the colour.
void setBackground(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

// runModal is a replaceable hook: the default blocks in exec and counts Accepted as true, and the
// calculator and notice windows are run through it.
RecordEditor::RecordEditor(ledger::Ledger& ledger, WithholdingData& data, QWidget* parent)
    : QDialog(parent), ledger_(ledger), data_(data) {
    setWindowTitle(QStringLiteral("源泉徴収データの入力"));
    setModal(true);
    runModal = [](QDialog& d) { return d.exec() == QDialog::Accepted; };
}

RecordEditor::~RecordEditor() = default;

// Base lists for the era combos (cbGengou and any name starting cbKyojuG) and the cbJuKariKb
// lists. Each starts with an empty entry, so index 0 means nothing chosen; the record side sees
// the index as text through controlText.
QStringList RecordEditor::listItems(std::string_view name) const {
    if (name.substr(0, 8) == "cbKyojuG" || name == "cbGengou")
        return {QString(),
                QStringLiteral("明治"),
                QStringLiteral("大正"),
                QStringLiteral("昭和"),
                QStringLiteral("平成"),
                QStringLiteral("令和")};
    if (name.substr(0, 10) == "cbJuKariKb")
        return {QString(), QStringLiteral("住"), QStringLiteral("認"), QStringLiteral("増"),
                QStringLiteral("震")};
    return {};
}

// Makes one widget per field kind, parented to form_. Its object name is the field name, which the
// name checks further down rely on, and the dialog filters its events. A line edit is the width of
// the character '0' times the given count plus 12 pixels, e.g. eleven digit widths for an amount.
QWidget* RecordEditor::makeControl(const FieldInfo& f) {
    const auto& options = ledger_.sysOption;
    const QString name = QString::fromLatin1(f.name.data(), int(f.name.size()));
    QWidget* w = nullptr;
    auto lineEdit = [&](int chars) {
        auto* e = new QLineEdit(form_);
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 12);
        return e;
    };
    switch (f.kind) {
        case FieldKind::Amount: {
            auto* e = lineEdit(11);
            e->setAlignment(Qt::AlignRight);
            // A nonzero manual index marks an auto field: it takes autoFieldOptions_, whose
            // autoSelect is off, so that selection on entry is left to selectAllLater, and it gets
            // the auto colour.
            const bool isAuto = ManualFieldIndex(f.name) != 0;
            // The 100 given here matches tagOf for amounts (10 for counts), and sbCalculatorClick
            // formats with tag / 10.
            auto* h = EditHelper::attachNumber(e, 100, isAuto ? autoFieldOptions_ : options);
            h->setReformat(EditHelper::amountReformat(10));
            // Shown ten wide, typed eight digits at most.
            h->setMaxLength(f.maxLength);
            if (isAuto) setBackground(e, kAutoColour);
            platform::ui::setImeMode(e, platform::ui::ImeMode::Off);
            w = e;
            break;
        }
        case FieldKind::Count: {
            auto* e = lineEdit(2);
            e->setAlignment(Qt::AlignRight);
            auto* h = EditHelper::attachNumber(e, 10, options);
            // countReformat does more than format: a nonzero count in one of the paired fields is
            // also copied into its empty partner.
            h->setReformat([this, e](const std::string& t) { return countReformat(e, t); });
            if (isSubPayerField(f.name)) setBackground(e, kSubPayerColour);
            platform::ui::setImeMode(e, platform::ui::ImeMode::Off);
            w = e;
            break;
        }
        case FieldKind::DatePart:
        case FieldKind::PlainDigit:
        case FieldKind::Digits:
        case FieldKind::Postal: {
            // PlainDigit fields are always two characters wide; the others are one wider than
            // their length, e.g. a seven-digit field is eight wide.
            auto* e = lineEdit(f.kind == FieldKind::PlainDigit ? 2 : f.maxLength + 1);
            if (f.kind != FieldKind::Postal && f.kind != FieldKind::Digits)
                e->setAlignment(Qt::AlignRight);
            // Short digit fields overtype; only the date parts (which carry a
            // number format) select their text on entry.
            EditHelper::attachDigits(e, f.maxLength, options,
                                     f.kind == FieldKind::Postal ? QStringLiteral("-") : QString())
                ->setOvertypes(f.maxLength <= 9)
                ->setSelectsOnEntry(f.kind == FieldKind::DatePart);
            platform::ui::setImeMode(e, platform::ui::ImeMode::Off);
            w = e;
            break;
        }
        case FieldKind::Text: {
            auto* e = lineEdit(f.maxLength);
            EditHelper::attachText(e, f.maxLength, options);
            // The furigana field opens the IME in half-width katakana; every other text field
            // opens it in hiragana.
            platform::ui::setImeMode(e, f.name == "edFurigana" ? platform::ui::ImeMode::HalfKatakana
                                                               : platform::ui::ImeMode::Hiragana);
            w = e;
            break;
        }
        case FieldKind::Check: {
            auto* c = new QCheckBox(form_);
            EditHelper::attachEnter(c);
            w = c;
            break;
        }
        case FieldKind::List: {
            auto* c = new QComboBox(form_);
            c->addItems(listItems(f.name));
            EditHelper::attachEnter(c);
            w = c;
            break;
        }
        case FieldKind::Button: {
            auto* b = new QPushButton(form_);
            b->setAutoDefault(false);
            EditHelper::attachEnter(b);
            // The name is copied into a std::string so that the lambda owns it instead of holding
            // the view; clicks go to the subclass hook by that name.
            const std::string n(f.name);
            connect(b, &QPushButton::clicked, this, [this, n] { extraButtonClick(n); });
            w = b;
            break;
        }
    }
    w->setObjectName(name);
    // Every field passes through eventFilter, which is where entering and leaving rules and the
    // page keys come from.
    w->installEventFilter(this);
    return w;
}

// Must run from the subclass constructor body or later, so that fields(), and listItems() through
// makeControl, reach the subclass overrides; it creates the widgets, so it is meant to run once.
void RecordEditor::build(const std::vector<FormRow>& rows) {
    // A copy of the system options with autoSelect off, used only by auto amount fields.
    autoFieldOptions_ = ledger_.sysOption;
    autoFieldOptions_.autoSelect = false;
    fields_ = fields();
    // The fields scroll where the screen is smaller than the form; the band
    // above and the buttons below stay in view. The fields are made first, so
    // that they follow one another in the focus chain.
    form_ = new QWidget;
    for (int i = 0; i < int(fields_.size()); ++i) {
        QWidget* w = makeControl(fields_[i]);
        controls_.emplace(std::string(fields_[i].name), w);
        index_[w] = i;
    }
    // One baseline string per field; they stay empty until loadRecord fills them.
    loaded_.assign(fields_.size(), std::string());

    auto* outer = new QVBoxLayout(this);
    // The form reaches the window's right edge: where the screen is too low for
    // it, its scroll bar stands where the margin would, so that a 1280-wide
    // screen needs no sideways scrolling. The rows above and below keep theirs.
    const int rightMargin = outer->contentsMargins().right();
    outer->setContentsMargins(outer->contentsMargins() - QMargins(0, 0, rightMargin, 0));
    // Header band: name, department, status.
    auto* band = new QHBoxLayout;
    auto panel = [this](int width) {
        auto* l = new QLabel(this);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMinimumWidth(width);
        return l;
    };
    band->addWidget(new QLabel(QStringLiteral("氏 名"), this));
    band->addWidget(pnSimei = panel(180));
    band->addSpacing(12);
    band->addWidget(new QLabel(QStringLiteral("部 署"), this));
    band->addWidget(pnBusyo = panel(180));
    band->addSpacing(12);
    band->addWidget(lbStatus = new QLabel(this));
    lbStatus->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    band->addStretch();
    band->setContentsMargins(0, 0, rightMargin, 0);
    outer->addLayout(band);

    auto* top = new QVBoxLayout(form_);
    top->setContentsMargins(0, 0, 0, 0);

    auto* columns = new QHBoxLayout;
    // FormRow::column picks the grid, so it must be 0, 1 or 2: grids 0 and 1 stand side by side
    // and grid 2 runs full width below them.
    QGridLayout* grids[3] = {new QGridLayout, new QGridLayout, new QGridLayout};
    int rowOf[3] = {0, 0, 0};
    for (const auto& r : rows) {
        QGridLayout* g = grids[r.column];
        auto* line = new QHBoxLayout;
        line->setSpacing(4);
        // Captions work by control type: a check box or button shows its caption as its own text;
        // a caption starting with '<' becomes a label before the control, with the '<' dropped;
        // any other caption becomes a label after it. A name with no control is skipped.
        for (const auto& [name, caption] : r.controls) {
            QWidget* w = control(name);
            if (!w) continue;
            if (auto* c = qobject_cast<QCheckBox*>(w)) {
                c->setText(caption);
            } else if (auto* b = qobject_cast<QPushButton*>(w)) {
                b->setText(caption);
            } else if (!caption.isEmpty() && caption.startsWith(QLatin1Char('<'))) {
                line->addWidget(new QLabel(caption.mid(1), form_));
                line->addWidget(w);
                continue;
            }
            line->addWidget(w);
            if (!caption.isEmpty() && !qobject_cast<QCheckBox*>(w) &&
                !qobject_cast<QPushButton*>(w))
                line->addWidget(new QLabel(caption, form_));
        }
        line->addStretch();
        // The row label goes in column 0 and the controls in column 1, on the next free row of
        // that grid only.
        g->addWidget(new QLabel(r.label, form_), rowOf[r.column], 0);
        g->addLayout(line, rowOf[r.column], 1);
        ++rowOf[r.column];
    }
    for (auto* g : grids) g->setVerticalSpacing(3);
    // An empty stretching row below each side column keeps the shorter column's rows packed at the
    // top; the full-width grid gets none.
    grids[0]->setRowStretch(rowOf[0], 1);
    grids[1]->setRowStretch(rowOf[1], 1);
    columns->addLayout(grids[0]);
    columns->addSpacing(16);
    columns->addLayout(grids[1]);
    top->addLayout(columns);
    top->addLayout(grids[2]);

    auto* legend = new QHBoxLayout;
    auto legendBox = [this](const QColor& c, const QString& text) {
        auto* l = new QLabel(text, form_);
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
        l->setMargin(3);
        setBackground(l, c);
        return l;
    };
    legend->addWidget(
        legendBox(kAutoColour,
                  QStringLiteral(
                      "支給実績や自動計算により値がセットされる項目、｢修正ON/OFF｣により入力可能")));
    legend->addWidget(legendBox(kSubPayerColour, QStringLiteral("従たる給与の支払者の項目")));
    legend->addStretch();
    top->addLayout(legend);
    formArea_ = new QScrollArea(this);
    formArea_->setObjectName(QStringLiteral("formArea"));
    formArea_->setFrameShape(QFrame::NoFrame);
    formArea_->setWidgetResizable(true);
    formArea_->setWidget(form_);
    formArea_->setFocusPolicy(Qt::NoFocus);
    FollowFocus(*formArea_);
    outer->addWidget(formArea_, 1);

    auto* buttons = new QHBoxLayout;
    auto tool = [this](const QString& text) {
        auto* b = new QToolButton(this);
        b->setText(text);
        b->setFocusPolicy(Qt::NoFocus);  // the focus stays in the field they act on
        b->setMinimumWidth(90);
        return b;
    };
    sbBackData = tool(QStringLiteral("前のデータ"));
    sbNextData = tool(QStringLiteral("次のデータ"));
    sbCalculator = tool(QStringLiteral("電卓起動"));
    sbManual = tool(QStringLiteral("修正ON/OFF"));
    btAutoCalc = new QPushButton(QStringLiteral("自動計算"), this);
    btCancel = new QPushButton(QStringLiteral("戻　る"), this);
    // With autoDefault off, neither button becomes the dialog's default on Enter. Because both are
    // filtered, entering them goes through inputItemEnter, which disables the calculator and
    // manual buttons for anything that is not a line edit.
    for (auto* b : {btAutoCalc, btCancel}) {
        b->setAutoDefault(false);
        b->installEventFilter(this);
        EditHelper::attachEnter(b);
    }
    for (QWidget* b : std::initializer_list<QWidget*>{sbBackData, sbNextData, sbCalculator,
                                                      sbManual, btAutoCalc, btCancel})
        buttons->addWidget(b);
    // Index 4 falls after the four tool buttons, so 自動計算 and 戻る sit at the right end.
    buttons->insertStretch(4);
    buttons->setContentsMargins(0, 0, rightMargin, 0);
    outer->addLayout(buttons);

    connect(sbBackData, &QToolButton::clicked, this, [this] { sbBackNextDataClick(-1); });
    connect(sbNextData, &QToolButton::clicked, this, [this] { sbBackNextDataClick(1); });
    connect(sbManual, &QToolButton::clicked, this, [this] { sbManualClick(); });
    connect(sbCalculator, &QToolButton::clicked, this, [this] { sbCalculatorClick(); });
    connect(btAutoCalc, &QPushButton::clicked, this, [this] { btAutoCalcClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { reject(); });

    // These two are connected only if the layout has them, while the cbTaisyou boxes below are
    // used without a check, so every layout must have those.
    if (auto* a = checkBox("cbSyusyoku"))
        connect(a, &QCheckBox::clicked, this, [this, a] { syuTaisyokuClick(a); });
    if (auto* b = checkBox("cbTaisyoku"))
        connect(b, &QCheckBox::clicked, this, [this, b] { syuTaisyokuClick(b); });
    // At most one box of each group stays ticked: 3 with 4, and 5, 6 and 7 together.
    for (auto n : {"cbTaisyou3", "cbTaisyou4"})
        connect(checkBox(n), &QCheckBox::clicked, this, [this, c = checkBox(n)] {
            exclusiveClick(c, {"cbTaisyou3", "cbTaisyou4"});
        });
    for (auto n : {"cbTaisyou5", "cbTaisyou6", "cbTaisyou7"})
        connect(checkBox(n), &QCheckBox::clicked, this, [this, c = checkBox(n)] {
            exclusiveClick(c, {"cbTaisyou5", "cbTaisyou6", "cbTaisyou7"});
        });
    // The 乙欄 flag comes from the employee's tax column when the year is loaded.
    checkBox("cbTaisyou2")->setEnabled(false);

    // The tab order follows the field table, not where the rows put the controls, and ends on 自動計算
    // and then 戻る.
    QWidget* prev = nullptr;
    for (const auto& f : fields_) {
        QWidget* w = control(f.name);
        if (prev) setTabOrder(prev, w);
        prev = w;
    }
    setTabOrder(prev, btAutoCalc);
    setTabOrder(btAutoCalc, btCancel);
    // Both start disabled; inputItemEnter turns them on for the field being entered.
    sbCalculator->setEnabled(false);
    sbManual->setEnabled(false);
}

// Each of these lookups returns nullptr for an unknown name or a control of another type.
QWidget* RecordEditor::control(std::string_view name) const {
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}
QLineEdit* RecordEditor::edit(std::string_view name) const {
    return qobject_cast<QLineEdit*>(control(name));
}
QCheckBox* RecordEditor::checkBox(std::string_view name) const {
    return qobject_cast<QCheckBox*>(control(name));
}
QComboBox* RecordEditor::combo(std::string_view name) const {
    return qobject_cast<QComboBox*>(control(name));
}

// This text form is what storeField receives and what loaded_ is compared against: the line edit's
// text, "1" or "" for a check box, the current index as decimal for a combo (for example "-1" with
// nothing chosen), and "" for anything else.
std::string RecordEditor::controlText(std::string_view name) const {
    QWidget* w = control(name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
    if (auto* c = qobject_cast<QCheckBox*>(w)) return c->isChecked() ? "1" : "";
    if (auto* c = qobject_cast<QComboBox*>(w)) return std::to_string(c->currentIndex());
    return {};
}

// Mirror of controlText. A check box is ticked only by "1". A combo whose text is not a number, or
// is outside 0 to count - 1, ends with no selection. A line edit shows from its first character.
void RecordEditor::setControlText(QWidget* w, FieldKind, const std::string& text) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(q(text));
        e->setCursorPosition(0);
    } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
        c->setChecked(text == "1");
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        int i = -1;
        try {
            i = std::stoi(text);
        } catch (...) {
        }
        c->setCurrentIndex(i >= 0 && i < c->count() ? i : -1);
    }
}

// Only fields in index_ get a tag; a nonzero tag marks the numeric fields that inputItemEnter
// records as NumericField.
int RecordEditor::tagOf(QWidget* w) const {
    auto it = index_.find(w);
    if (it == index_.end()) return 0;
    switch (fields_[it->second].kind) {
        case FieldKind::Amount:
            return 100;
        case FieldKind::Count:
            return 10;
        case FieldKind::DatePart:
            return 20;
        default:
            return 0;
    }
}

// With the manual flag on, the field is editable and its figure shows in red; with it off, the
// field is read-only and black, holding the computed value.
void RecordEditor::applyManualState(QLineEdit* e, bool on) {
    QPalette p = e->palette();
    p.setColor(QPalette::Text, on ? Qt::red : Qt::black);
    e->setPalette(p);
    e->setReadOnly(!on);
}

void RecordEditor::loadRecord() {
    // While loading_ is set, focus leaving a field runs no leave rules, so filling the controls
    // cannot rewrite the record.
    loading_ = true;
    const auto& emp = ledger_.Employee(EditSlot);
    pnSimei->setText(q(emp.Name.str()));
    pnBusyo->setText(q(emp.Dept.str()));
    lbStatus->setText(q(StatusText(otsu(), status())));
    // The two deduction boxes of a payee who is not adjusted stay empty, as the
    // documents leave them, unless typed by hand.
    const SlipFigures printed = printedFigures(PayeeContext(ledger_, EditSlot));
    const auto shownEmpty = [&](std::string_view name) {
        return (name == "edSyoKouGak" && !printed.incomeAfterDeduction) ||
               (name == "edKouGakKei" && !printed.deductionTotal);
    };
    for (int i = 0; i < int(fields_.size()); ++i) {
        loaded_[i] = shownEmpty(fields_[i].name) ? std::string() : showField(i);
        setControlText(control(fields_[i].name), fields_[i].kind, loaded_[i]);
    }
    // What the controls read back is the baseline: a field stores only when it changed.
    for (int i = 0; i < int(fields_.size()); ++i) loaded_[i] = controlText(fields_[i].name);
    // Both of these check boxes must exist here; the date parts follow them as syuTaisyokuClick
    // does.
    const bool ticked = checkBox("cbSyusyoku")->isChecked() || checkBox("cbTaisyoku")->isChecked();
    for (auto n : {"edSyuTaiY", "edSyuTaiM", "edSyuTaiD"}) edit(n)->setEnabled(ticked);
    // Each auto field shows its own flag: red and editable when set, locked otherwise.
    for (const auto& f : fields_)
        if (int k = ManualFieldIndex(f.name)) applyManualState(edit(f.name), manualFlag(k));
    loading_ = false;
}

void RecordEditor::storeRecord() {
    // storing_ stops nested calls, and while it is set, leave rules that hit a fault show their
    // message but do not pull the focus back.
    if (storing_) return;
    storing_ = true;
    // The record is left however it is left (a button, a page key, Esc): a
    // focused field typed into gets the check that leaving it would give first.
    // An untouched one stays as loaded, byte for byte.
    if (QWidget* f = focusWidget(); f && index_.count(f)) {
        const int i = index_.at(f);
        if (controlText(fields_[i].name) != loaded_[i]) {
            // The number helper normalises the text first, so that the leave check sees it in its
            // formatted form.
            if (auto* h = f->findChild<EditHelper*>(QString(), Qt::FindDirectChildrenOnly))
                if (h->kind() == EditHelper::Kind::Number) h->normalise();
            leaveField(f);
        }
    }
    // Only changed fields reach storeField, so fields that were not touched keep their record
    // bytes.
    for (int i = 0; i < int(fields_.size()); ++i) {
        const std::string now = controlText(fields_[i].name);
        if (now != loaded_[i]) storeField(i, now);
    }
    for (int i = 0; i < int(fields_.size()); ++i) loaded_[i] = controlText(fields_[i].name);
    // A payee who is not adjusted (退職 ticked just now, say) holds the tax
    // withheld from here on.
    settleRecord(PayeeContext(ledger_, EditSlot));
    storing_ = false;
}

void RecordEditor::updateNavigation() {
    // Slots run from 1 to kRecords. Next is enabled only when the following slot has an employee
    // key, and the bound test comes first, so slot kRecords + 1 is never read.
    sbBackData->setEnabled(EditSlot > 1);
    sbNextData->setEnabled(EditSlot >= 1 && EditSlot < kRecords &&
                           !ledger_.Employee(EditSlot + 1).Key.empty());
}

void RecordEditor::FormShow() {
    // Clearing NumericField keeps the calculator and manual buttons from acting on a field from an
    // earlier showing.
    NumericField = nullptr;
    // Since 令和 the two flags stand for ひとり親; the record and the slip keep them.
    const bool reiwa = ledger_.CurData.Era == "令和";
    checkBox("cbTaisyou6")
        ->setText(reiwa ? QStringLiteral("ひとり親(母)") : QStringLiteral("寡婦 特別"));
    checkBox("cbTaisyou7")
        ->setText(reiwa ? QStringLiteral("ひとり親(父)") : QStringLiteral("寡夫"));
    // Tag 0 reloads the current slot without storing first.
    sbBackNextDataClick(0);
}

void RecordEditor::sbBackNextDataClick(int tag) {
    // For -1 or +1, the record is stored before the slot moves. The clamp keeps the slot between 1
    // and kRecords, e.g. slot 1 with tag -1 stays at 1.
    if (tag != 0) {
        storeRecord();
        EditSlot += tag;
    }
    EditSlot = std::clamp(EditSlot, 1, kRecords);
    updateNavigation();
    loadRecord();
    // Every record shown starts at its postal code. The field left behind showed
    // the record just stored, so its leave rules are not run on the new one.
    loading_ = true;
    edit("edYubinNo")->setFocus(Qt::OtherFocusReason);
    loading_ = false;
    // The outside callback, if set, is told which slot is now shown.
    if (selectListSlot) selectListSlot(EditSlot);
}

void RecordEditor::showEvent(QShowEvent* event) {
    // Only a show the application asked for resizes the dialog; a show from the window system,
    // such as a restore, keeps the current size, but every show reloads the record.
    if (!event->spontaneous()) FitToScreen(*this, UnscrolledSize(*this, *formArea_));
    FormShow();
    QDialog::showEvent(event);
}

void RecordEditor::reject() {
    // Esc and 戻る both end up here, so leaving the dialog always stores the record; there is no
    // path that discards edits.
    storeRecord();
    QDialog::reject();
}

// The tool button takes no focus, so NumericField is still the numeric field last entered. Only an
// auto field (k > 0) has its flag toggled, but the calculator follows whether the field is
// editable either way.
void RecordEditor::sbManualClick() {
    auto* e = qobject_cast<QLineEdit*>(NumericField);
    if (!e) return;
    auto it = index_.find(e);
    if (it == index_.end()) return;
    if (int k = ManualFieldIndex(fields_[it->second].name); k > 0) {
        const bool on = !manualFlag(k);
        setManualFlag(k, on);
        applyManualState(e, on);
        e->setCursorPosition(0);
        e->deselect();
    }
    sbCalculator->setEnabled(!e->isReadOnly());
    if (!e->isReadOnly()) {
        e->setFocus(Qt::OtherFocusReason);
        // The button takes no focus, so the field is not entered again: select
        // its figure now so that what is typed replaces it.
        e->setSelection(0, 99);
    }
}

// The result is truncated toward zero, e.g. 1234.9 becomes 1234 and -5.5 becomes -5, and is
// formatted with tagOf(e) / 10: 10 for an amount, 1 for a count. Focus goes back to the field
// whether or not the calculator was accepted.
void RecordEditor::sbCalculatorClick() {
    auto* e = qobject_cast<QLineEdit*>(NumericField);
    if (!e) return;
    ledger::ui::CalculatorDialog calc(this, ledger::CalcVariant::YearEnd);
    if (runModal(calc)) {
        const double v = std::trunc(calc.CalcValue);
        e->setText(q(ledger::FmtAmount(tagOf(e) / 10, v)));
    }
    e->setFocus(Qt::OtherFocusReason);
}

void RecordEditor::btAutoCalcClick() {
    // Rounding follows yearEndOption when one is set; without one, HasuuCut is taken as true.
    const YearEndContext context =
        PayeeContext(ledger_, EditSlot, yearEndOption ? yearEndOption->HasuuCut : true);
    // A year without its law is refused before anything is stored.
    if (auto refusal = YearEndRefusal(context.era, context.eraYear)) {
        platform::ui::MessageBox::information(this, q(*refusal));
        return;
    }
    if (!autoCalcWarned_) {
        autoCalcWarned_ = true;
        platform::ui::MessageBox::warning(this, QString::fromUtf8(kAutoCalcWarning));
    }
    auto copyIfEmpty = [this](std::string_view from, std::string_view to) {
        QLineEdit *f = edit(from), *t = edit(to);
        if (f && t && !f->text().isEmpty() && t->text().isEmpty()) t->setText(f->text());
    };
    // The same pairs that countReformat fills while typing, copied here in case the count was
    // given without leaving the field.
    copyIfEmpty("edFuyoKazu3", "edFuyoKazu4");
    copyIfEmpty("edSyouKazu1", "edSyouKazu2");
    // Each date part except edJuKariTek runs its leave check before storing, so a part that was
    // never left is still normalised.
    for (const auto& f : fields_)
        if (f.kind == FieldKind::DatePart && f.name != "edJuKariTek") dateLeave(edit(f.name));
    storeRecord();
    // The recalcFromPayroll hook, if set, replaces the default recalculation from the payroll;
    // either way it runs after storeRecord, on the stored record.
    if (recalcFromPayroll)
        recalcFromPayroll(EditSlot);
    else
        RecalcFromPayroll(ledger_, data_, EditSlot);
    try {
        computeRecord(context);
    } catch (...) {
        // What was computed before the fault stays, and the form shows it.
        loadRecord();
        throw;
    }
    loadRecord();
    // The notice window is made on first use, parented to the dialog, and reused after that.
    if (!notice_) notice_ = new ledger::ui::NoticeWindow(this);
    notice_->setMessage(QString::fromUtf8(kAutoCalcDone));
    runModal(*notice_);
    if (auto note = computeNote(context)) platform::ui::MessageBox::information(this, q(*note));
}

// Commits the IME's pending composition after 100 ms.
void RecordEditor::startCompletion() {
    QTimer::singleShot(100, this, [] { QGuiApplication::inputMethod()->commit(); });
}

void RecordEditor::selectAllLater(QLineEdit* e) {
    // The timer is tied to the field, so it is dropped if the field goes. It does nothing if focus
    // or NumericField has moved on within the 150 ms.
    QTimer::singleShot(150, e, [this, e] {
        if (NumericField != e || !e->hasFocus()) return;
        // A key typed before the delay ran out, or a caret clicked on the
        // figure, keeps its place.
        if (auto* h = e->findChild<EditHelper*>(QString(), Qt::FindDirectChildrenOnly);
            h && h->caretChosenSinceEntering())
            return;
        // A locked auto field selects nothing.
        if (ManualFieldIndex(e->objectName().toStdString()) && e->isReadOnly()) return;
        e->setSelection(0, 99);
    });
}

// Anything that is not a line edit disables both buttons but leaves NumericField as it was; a line
// edit that is not a field changes nothing.
void RecordEditor::inputItemEnter(QWidget* w) {
    auto* e = qobject_cast<QLineEdit*>(w);
    if (!e) {
        sbCalculator->setEnabled(false);
        sbManual->setEnabled(false);
        return;
    }
    auto it = index_.find(w);
    if (it == index_.end()) return;
    const FieldInfo& f = fields_[it->second];
    // The one count without a format that stands outside the numeric fields:
    // the buttons keep serving the field entered before it.
    if (f.name == "edUnder16" && f.kind == FieldKind::PlainDigit) return;
    sbManual->setEnabled(ManualFieldIndex(f.name) != 0);
    // Nothing can be typed into a locked auto field, so entering it selects
    // nothing (the line edit selects all when Tab or Enter brings it in).
    if (ManualFieldIndex(f.name) && e->isReadOnly())
        QMetaObject::invokeMethod(
            e,
            [e] {
                if (e->isReadOnly()) e->deselect();
            },
            Qt::QueuedConnection);
    if (tagOf(w) != 0) {
        NumericField = w;
        if (ledger_.sysOption.autoSelect && ManualFieldIndex(f.name)) selectAllLater(e);
        // Two-character fields, such as the counts, never get the calculator. sbManual was just
        // enabled exactly for auto fields, so a locked auto amount gets no calculator either.
        bool calc = f.maxLength != 2;
        if (sbManual->isEnabled()) calc = calc && !e->isReadOnly();
        sbCalculator->setEnabled(calc);
    } else {
        sbCalculator->setEnabled(false);
    }
}

// Text that is not a number, or is zero, comes back unchanged and copies nothing. For example, "2"
// typed into edFuyoKazu3 while edFuyoKazu4 is empty puts "2" into edFuyoKazu4 and returns the
// count formatted with FmtAmount(1, 2).
QString RecordEditor::countReformat(QLineEdit* e, const std::string& normalised) {
    std::int32_t v = 0;
    try {
        v = ledger::StrToIntNum(normalised);
    } catch (...) {
        return q(normalised);
    }
    if (v == 0) return q(normalised);
    const std::string name = e->objectName().toStdString();
    auto copyInto = [&](std::string_view target) {
        if (QLineEdit* t = edit(target); t && t->text().isEmpty()) t->setText(q(normalised));
    };
    if (name == "edFuyoKazu3") copyInto("edFuyoKazu4");
    if (name == "edSyouKazu1") copyInto("edSyouKazu2");
    return q(ledger::FmtAmount(1, v));
}

void RecordEditor::dateLeave(QLineEdit* e) {
    const std::string name = e->objectName().toStdString();
    // The field's own part is normalised first; edJuKariTek gets only this step.
    e->setText(q(DatePartText(e->text().toStdString())));
    if (name == "edJuKariTek") return;
    // The three parts and the era list of the date the field belongs to.
    const std::string stem =
        name.substr(0, name.size() - (name.back() >= '0' && name.back() <= '9' ? 2 : 1));
    const std::string digit =
        name.back() >= '0' && name.back() <= '9' ? name.substr(name.size() - 1) : "";
    const char part = name[name.size() - 1 - digit.size()];
    QLineEdit* y = edit(stem + "Y" + digit);
    QLineEdit* m = edit(stem + "M" + digit);
    QLineEdit* d = edit(stem + "D" + digit);
    QComboBox* era = nullptr;
    bool hasEra = true;
    int offset = 0;
    // The 就職/退職 date is checked only while one of the two boxes is ticked; it has no era list, and
    // its offset comes from OpenEraOffset.
    if (stem == "edSyuTai") {
        if (!checkBox("cbSyusyoku")->isChecked() && !checkBox("cbTaisyoku")->isChecked()) return;
        hasEra = false;
        offset = OpenEraOffset(ledger_);
    } else {
        era = combo(stem == "edSeinen" ? "cbGengou" : "cbKyojuG" + digit);
    }
    if (!y || !m || !d) return;
    DateFields fields{y->text().toStdString(), m->text().toStdString(), d->text().toStdString()};
    const DatePart left = part == 'Y'   ? DatePart::Year
                          : part == 'M' ? DatePart::Month
                                        : DatePart::Day;
    // A combo with no selection (-1) is passed as era 0. The check's result overwrites all three
    // parts and may choose a part to go back to.
    DateCheck r =
        CheckDateLeave(fields, left, hasEra, era ? std::max(0, era->currentIndex()) : 0, offset);
    y->setText(q(r.fields.year));
    m->setText(q(r.fields.month));
    d->setText(q(r.fields.day));
    QWidget* target = r.focus == DateFocus::Era     ? static_cast<QWidget*>(era)
                      : r.focus == DateFocus::Year  ? y
                      : r.focus == DateFocus::Month ? m
                                                    : nullptr;
    // When the whole record is being left the focus has nowhere to go back to.
    if (target && !storing_)
        QTimer::singleShot(0, target, [target] { target->setFocus(Qt::OtherFocusReason); });
}

// Only line edits that are fields have leave rules. A postal code is reformatted only when not
// empty, date parts go through dateLeave, and amounts are checked against their limit.
void RecordEditor::leaveField(QWidget* w) {
    auto it = index_.find(w);
    if (it == index_.end()) return;
    const FieldInfo& f = fields_[it->second];
    auto* e = qobject_cast<QLineEdit*>(w);
    if (!e) return;
    if (f.kind == FieldKind::Postal) {
        if (!e->text().isEmpty()) e->setText(q(PostalCodeText(e->text().toStdString())));
    } else if (f.kind == FieldKind::DatePart) {
        dateLeave(e);
    } else if (f.kind == FieldKind::Amount) {
        if (auto refusal = AmountLimitRefusal(f.name, e->text().toStdString())) {
            // The figure the record holds stays; the field waits for another.
            e->setText(q(loaded_[it->second]));
            platform::ui::MessageBox::error(this, q(*refusal));
            if (!storing_)
                QTimer::singleShot(0, e, [e] {
                    e->setFocus(Qt::OtherFocusReason);
                    e->selectAll();
                });
        }
    }
}

// The two boxes exclude each other. Ticking one fills only the year part with the current data
// year and leaves month and day as they are; unticking the ticked one clears all three parts. The
// parts stay enabled only while a box is ticked.
void RecordEditor::syuTaisyokuClick(QCheckBox* clicked) {
    QCheckBox* a = checkBox("cbSyusyoku");
    QCheckBox* b = checkBox("cbTaisyoku");
    if (clicked->isChecked()) (clicked == a ? b : a)->setChecked(false);
    const bool ticked = a->isChecked() || b->isChecked();
    QLineEdit* parts[] = {edit("edSyuTaiY"), edit("edSyuTaiM"), edit("edSyuTaiD")};
    if (ticked) {
        parts[0]->setText(q(DatePartText(std::to_string(ledger_.CurData.Year))));
    } else {
        for (auto* p : parts) p->clear();
    }
    for (auto* p : parts) p->setEnabled(ticked);
}

void RecordEditor::exclusiveClick(QCheckBox* clicked, const std::vector<std::string_view>& group) {
    // Unticking a box leaves the rest of its group alone; ticking one clears the others.
    if (!clicked->isChecked()) return;
    for (auto n : group)
        if (QCheckBox* c = checkBox(n); c != clicked) c->setChecked(false);
}

bool RecordEditor::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    // Only widgets inside this dialog's window are handled; all other events go on to QDialog.
    if (!w || w->window() != this) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::FocusIn:
            inputItemEnter(w);
            break;
        case QEvent::FocusOut: {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Focus lost to another window (a message box, for instance) or to a popup such as a
            // combo's list does not count as leaving the field, and nothing is checked while
            // loading_ is set.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                !loading_)
                leaveField(w);
            break;
        }
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(event);
            // Keys with Ctrl pass through untouched, and only line edits and combos get this
            // handling.
            if (k->modifiers() & Qt::ControlModifier) break;
            const bool field = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w);
            if (!field) break;
            switch (k->key()) {
                // PageDown goes to the previous record and PageUp to the next. Both keys are used
                // up even when the move is disabled, so they never reach the widget.
                case Qt::Key_PageDown:
                    if (sbBackData->isEnabled()) sbBackNextDataClick(-1);
                    return true;
                case Qt::Key_PageUp:
                    if (sbNextData->isEnabled()) sbBackNextDataClick(1);
                    return true;
                // The arrow keys move through the tab order instead of moving the caret or
                // changing the combo's entry.
                case Qt::Key_Down:
                    focusNextChild();
                    return true;
                case Qt::Key_Up:
                    focusPreviousChild();
                    return true;
                case Qt::Key_Return:
                case Qt::Key_Enter:
                    // Enter in the postal code moves focus on first, then the lookup hook, if set,
                    // gets the postal code and first address fields; Enter anywhere else goes on
                    // to the widget.
                    if (w->objectName() == QLatin1String("edYubinNo")) {
                        EditHelper::focusNext(w);
                        if (lookupAddress) lookupAddress(edit("edYubinNo"), edit("edJusyo1"));
                        return true;
                    }
                    break;
                default:
                    break;
            }
            break;
        }
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace withholding::ui
