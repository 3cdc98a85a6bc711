/*
 * A modal Qt dialog that edits one employee record of the ledger on two tab pages: personal and
 * bank details on page 0, and pay, deduction and insurance amounts on page 1. The constructor
 * creates the amount edits and labels first, and the page builders then reparent them into their
 * groups. editSlot sets EditSlot and calls FormShow, which puts EditRec into the widgets through
 * putForm; readForm reads the widgets back into an EmployeeForm. Stepping to another record
 * (buttons or PageDown/PageUp) stores the form into EditRec and refuses to move if it differs from
 * OrigRec. OK validates with CheckEmployee, stores the form and writes the record into its ledger
 * slot.
 */
#include "ledger/ui/EmployeeEditor.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <vector>

#include "ledger/Common.h"
#include "ledger/Ledger.h"
#include "ledger/NumberText.h"
#include "ledger/ui/CalculatorDialog.h"
#include "ledger/ui/DialogFont.h"
#include "ledger/ui/EditHelper.h"
#include "ledger/ui/GradeTableDialog.h"
#include "ledger/ui/MessageBoxSink.h"
#include "ledger/ui/NoticeWindow.h"
#include "platform/ui/Application.h"
#include "platform/ui/Ime.h"
#include "platform/ui/MessageBox.h"

namespace ledger::ui {

namespace {

using platform::ui::ImeMode;
using platform::ui::MessageBox;

// Qt reads the std::string as UTF-8, and s below writes UTF-8 back, so text makes the round trip
// between the form structs and the widgets unchanged.
QString q(const std::string& s) {
    return QString::fromStdString(s);
}
std::string s(const QString& t) {
    return t.toStdString();
}

// Object names of the amount labels, indexed by EmployeeAmount value, so the order must follow
// that enumeration; amountEdit looks the name up by the amount it is creating.
constexpr std::array<const char*, kEmployeeAmounts> kAmountLabelNames{
    "lbKihon",     "lbYakuTea",   "lbFamiTea",   "lbFutuTea",   "lbSinTea",
    "lbKyFuTea",   "lbKySnTea",   "lbTuukin0",   "lbTuukin1",   "lbYukyu",
    "lbJuumin6",   "lbJuumin",    "lbFixTeate1", "lbFixTeate2", "lbFixTeate3",
    "lbFixKoujo1", "lbFixKoujo2", "lbFixKoujo3", "lbKekKojo",   "lbChiKojo",
    "lbKenhoRyo",  "lbKaigoRyo",  "lbKoseiRyo",  "lbKakekin",   "lbTesuryo"};

// The captions the user names in the settings: the index of each amount's
// payment label (kPaymentLabelKeys) or free label (kFreeLabelKeys).
struct UserLabel {
    // The amount whose label this entry captions.
    EmployeeAmount amount;
    // Selects the settings list: true reads freeLabels, false reads paymentLabels.
    bool free;
    // Index into the list that free selects; the free entries use 0–2 and 6–8.
    int index;
};
// FormShow walks these 17 entries on every show, so changes made to the captions in the settings
// appear the next time the dialog opens; amounts not listed keep the fixed captions set by the
// page builders.
constexpr UserLabel kUserLabels[] = {
    {kAmBasePay, false, 0},          {kAmPostAllowance, false, 1},  {kAmFamilyAllowance, false, 2},
    {kAmOvertimeUnit, false, 3},     {kAmNightUnit, false, 4},      {kAmHolidayUnit, false, 5},
    {kAmHolidayNightUnit, false, 6}, {kAmCommuteFree, false, 7},    {kAmCommuteTaxed, false, 8},
    {kAmAbsenceDeduction, false, 9}, {kAmLateDeduction, false, 10}, {kAmFixedAllowance1, true, 0},
    {kAmFixedAllowance2, true, 1},   {kAmFixedAllowance3, true, 2}, {kAmFixedDeduction1, true, 6},
    {kAmFixedDeduction2, true, 7},   {kAmFixedDeduction3, true, 8}};

// items may be any range whose elements convert to std::string_view; each element is decoded from
// UTF-8 with its explicit size, so no terminating null is needed.
QComboBox* listCombo(QWidget* parent, const char* name, auto items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    for (std::string_view i : items) c->addItem(QString::fromUtf8(i.data(), int(i.size())));
    return c;
}

// Width is fixed to the advance of chars zeros plus 12 pixels; for example, chars 3 gives the
// width of "000" plus 12.
QLineEdit* lineEdit(QWidget* parent, const char* name, int chars) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QString(chars, QChar('0'))) + 12);
    return e;
}

// Only these widget kinds count as fields: focusChanged tracks them and the constructor filters
// their keys. Push buttons are left out, so a button never becomes LastFocused.
bool isInput(QWidget* w) {
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
           qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
}

}  // namespace

EmployeeEditor::EmployeeEditor(ledger::Ledger& ledger, QWidget* parent)
    : QDialog(parent), ledger_(ledger) {
    setObjectName(QStringLiteral("fmMembEdit"));
    setWindowTitle(QStringLiteral("社員情報の編集"));
    setFont(dialogFont());
    // Default hook, true only when the dialog ends with Accepted; every modal run in this class
    // (editSlot, showNotice, the grade dialog) goes through it.
    runModal = [](QDialog& d) { return d.exec() == QDialog::Accepted; };
    // Default calculator hook: nullopt when the calculator is cancelled, otherwise the value it
    // computed.
    calculator = [](QWidget* owner) -> std::optional<double> {
        CalculatorDialog calc(owner);
        if (calc.exec() != QDialog::Accepted) return std::nullopt;
        return calc.CalcValue;
    };

    constexpr std::array<const char*, kEmployeeAmounts> names{
        "edChingin1", "edYakuin",   "edFamily",   "edChingin2", "edChingin3",
        "edChingin4", "edChingin5", "edKoutuhi0", "edKoutuhi1", "edYukyu",
        "edJuumin6",  "edJuumin",   "edTeate1",   "edTeate2",   "edTeate3",
        "edKoujo1",   "edKoujo2",   "edKoujo3",   "edKekkin",   "edChisou",
        "edKenhoRyo", "edKaigoRyo", "edKoseiRyo", "edKakekin",  "edTesuryo"};
    // The page builders place and caption edAmount and lbAmount entries, so every amount pair must
    // exist before either page is built; the returned edit is not needed here.
    for (int a = 0; a < kEmployeeAmounts; ++a) amountEdit(EmployeeAmount(a), names[std::size_t(a)]);

    // Tab index 0 is the basic page and 1 is the pay page; focusField, focusLast and
    // PageCtrlChange depend on this order.
    PageCtrl = new QTabWidget(this);
    PageCtrl->addTab(buildBasicPage(), QStringLiteral("基本情報/振込先"));
    PageCtrl->addTab(buildPayPage(), QStringLiteral("支給/控除/保険料"));

    auto button = [this](const char* text, const char* name) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(name);
        return b;
    };
    sbBack = button("前データ", "sbBack");
    sbNext = button("次データ", "sbNext");
    sbNewBase = button("基本に設定", "sbNewBase");
    sbAutoSet = button("等級表から入力", "sbAutoSet");
    sbCalculator = button("電卓起動", "sbCalculator");
    bbOk = button("OK", "bbOk");
    bbCancel = button("キャンセル", "bbCancel");
    // Tool buttons never take the focus: the field last entered stays the target.
    for (QPushButton* b : {sbBack, sbNext, sbNewBase, sbAutoSet, sbCalculator})
        b->setFocusPolicy(Qt::NoFocus);
    // focusChanged enables it only while an amount field has focus and a calculator hook is set.
    sbCalculator->setEnabled(false);

    auto* tools = new QHBoxLayout;
    for (QPushButton* b : {sbBack, sbNext, sbNewBase, sbAutoSet, sbCalculator}) tools->addWidget(b);
    tools->addStretch();
    tools->addWidget(bbOk);
    tools->addWidget(bbCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageCtrl);
    layout->addLayout(tools);

    // The shared field behaviour, then this editor's own keys (filters installed
    // later see the keys first).
    const SysOption& opt = ledger_.sysOption;
    EditHelper::attachText(edSimei, kNameBytes, opt);
    EditHelper::attachText(edSimeiF, kKanaBytes, opt);
    // Digits-only fields overtype; only fields with a number format select on entry.
    EditHelper::attachDigits(edMyNo, kMyNumberDigits, opt)->setOvertypes(true);
    EditHelper::attachText(edBusyo, kDeptBytes, opt);
    EditHelper::attachText(edSyaCod, kCodeBytes, opt);
    EditHelper::attachText(cbKubun, kKindTextBytes, opt);
    // These five fields share format code 20 and a reformat of width 2.
    for (QLineEdit* e : {edBirthY, edBirthM, edBirthD, edFuyou, edSinzoku})
        EditHelper::attachNumber(e, 20, opt)->setReformat(EditHelper::amountReformat(2));
    EditHelper::attachText(edKinyu, kBankNameBytes, opt);
    EditHelper::attachText(edKinyuF, kBankKanaBytes, opt);
    EditHelper::attachText(edSiten, kBankNameBytes, opt);
    EditHelper::attachText(edSitenF, kBankKanaBytes, opt);
    EditHelper::attachDigits(edKouzaNo, kAccountNoDigits, opt)->setOvertypes(true);
    // Each amount takes its own format code and reformat width from its EmployeeAmount.
    for (int a = 0; a < kEmployeeAmounts; ++a) {
        auto am = EmployeeAmount(a);
        EditHelper::attachNumber(edAmount[std::size_t(a)], AmountFormatCode(am), opt)
            ->setReformat(EditHelper::amountReformat(AmountWidth(am)));
    }
    // The non-text inputs get the shared Enter handling as well, so Enter moves on from check
    // boxes, combos and radios too.
    for (QWidget* w : std::initializer_list<QWidget*>{
             cbKeitai, cbSyugyo, cbBirthG, rbZeigaku0, rbZeigaku1, rbFurikomi, rbGenkin, rbFutuu,
             rbTouza, rbChochi, cbHide, cbKoyou, cbKenkou, cbKaigo, cbNenHoken, cbNenKikin})
        EditHelper::attachEnter(w);

    // The name field opens in hiragana input, the three kana fields in half-width katakana, and
    // the digit and amount fields with the IME off.
    platform::ui::setImeMode(edSimei, ImeMode::Hiragana);
    for (QLineEdit* e : {edSimeiF, edKinyuF, edSitenF})
        platform::ui::setImeMode(e, ImeMode::HalfKatakana);
    for (QLineEdit* e : {edMyNo, edKouzaNo, edBirthY, edBirthM, edBirthD, edFuyou, edSinzoku})
        platform::ui::setImeMode(e, ImeMode::Off);
    for (QLineEdit* e : edAmount) platform::ui::setImeMode(e, ImeMode::Off);

    // Enter and Tab walk the fields in the order they are read, whatever the
    // order they were made in.
    std::vector<QWidget*> order{edSimei,    edSimeiF,   edMyNo,    cbHide,
                                edBusyo,    edSyaCod,   cbKubun,   cbKeitai,
                                cbSyugyo,   cbBirthG,   edBirthY,  edBirthM,
                                edBirthD,   edFuyou,    edSinzoku, rbZeigaku0,
                                rbZeigaku1, rbFurikomi, rbGenkin,  edKinyu,
                                edKinyuF,   edSiten,    edSitenF,  rbFutuu,
                                rbTouza,    rbChochi,   edKouzaNo, edAmount[kAmTransferFee]};
    for (EmployeeAmount a :
         {kAmBasePay,         kAmPostAllowance,    kAmFamilyAllowance,  kAmFixedAllowance1,
          kAmFixedAllowance2, kAmFixedAllowance3,  kAmOvertimeUnit,     kAmNightUnit,
          kAmHolidayUnit,     kAmHolidayNightUnit, kAmCommuteFree,      kAmCommuteTaxed,
          kAmPaidLeavePay,    kAmResidentTaxJune,  kAmResidentTax,      kAmFixedDeduction1,
          kAmFixedDeduction2, kAmFixedDeduction3,  kAmAbsenceDeduction, kAmLateDeduction})
        order.push_back(edAmount[a]);
    // Each insurance check box is followed by its own premium, as laid out, and OK and Cancel
    // close the chain.
    for (QWidget* w : std::initializer_list<QWidget*>{
             cbKoyou, cbKenkou, edAmount[kAmHealthPremium], cbKaigo, edAmount[kAmCarePremium],
             cbNenHoken, edAmount[kAmPensionPremium], cbNenKikin, edAmount[kAmPensionFundPremium],
             bbOk, bbCancel})
        order.push_back(w);
    // Each widget is linked to the one after it, so the chain runs from order[0] to bbCancel.
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    // findChildren is recursive, so the line edit inside the editable cbKubun is filtered as well;
    // eventFilter checks for it. Buttons outside PageCtrl get no filter.
    for (QWidget* w : PageCtrl->findChildren<QWidget*>())
        if (isInput(w)) w->installEventFilter(this);

    // The signal covers the whole application; focusChanged drops widgets outside this dialog.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { focusChanged(now); });
    connect(cbKenkou, &QCheckBox::clicked, this, &EmployeeEditor::cbKenkouClick);
    connect(cbKaigo, &QCheckBox::clicked, this, &EmployeeEditor::cbKaigoClick);
    connect(cbNenHoken, &QCheckBox::clicked, this, &EmployeeEditor::cbNenHokenClick);
    connect(cbNenKikin, &QCheckBox::clicked, this, &EmployeeEditor::cbNenKikinClick);
    connect(cbKeitai, &QComboBox::currentIndexChanged, this, &EmployeeEditor::cbKeitaiChange);
    // The two payment radios form one exclusive group, so choosing either toggles rbFurikomi, and
    // this single connection covers both.
    connect(rbFurikomi, &QRadioButton::toggled, this, &EmployeeEditor::rbFuri_GenClick);
    connect(cbHide, &QCheckBox::clicked, this, &EmployeeEditor::cbHideClick);
    connect(PageCtrl, &QTabWidget::currentChanged, this, &EmployeeEditor::PageCtrlChange);
    connect(sbBack, &QPushButton::clicked, this, [this] { sbBackNextDataClick(-1); });
    connect(sbNext, &QPushButton::clicked, this, [this] { sbBackNextDataClick(+1); });
    connect(sbNewBase, &QPushButton::clicked, this, &EmployeeEditor::sbNewBaseClick);
    connect(sbAutoSet, &QPushButton::clicked, this, &EmployeeEditor::sbAutoSetClick);
    connect(sbCalculator, &QPushButton::clicked, this, &EmployeeEditor::sbCalculatorClick);
    connect(bbOk, &QPushButton::clicked, this, &EmployeeEditor::bbOkClick);
    // Cancel stores nothing; the record in the ledger is written only by bbOkClick.
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget* EmployeeEditor::buildBasicPage() {
    auto* page = new QWidget;
    auto* person = new QGroupBox(QStringLiteral("基本情報"), page);
    auto* g = new QGridLayout(person);
    int row = 0;
    // Puts the caption in column 0 and the widget, with an optional extra, left-aligned in column
    // 1, then advances row.
    auto add = [&](const char* caption, QWidget* w, QWidget* extra = nullptr) {
        g->addWidget(new QLabel(QString::fromUtf8(caption), person), row, 0);
        auto* line = new QHBoxLayout;
        line->addWidget(w);
        if (extra) line->addWidget(extra);
        line->addStretch();
        g->addLayout(line, row++, 1);
    };
    edSimei = lineEdit(person, "edSimei", 18);
    edSimeiF = lineEdit(person, "edSimeiF", 14);
    edMyNo = lineEdit(person, "edMyNo", 14);
    // The number is hidden as stars, whatever the style would use.
    edMyNo->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    cbHide = new QCheckBox(QStringLiteral("隠す"), person);
    cbHide->setObjectName("cbHide");
    // Checked by default; FormShow calls cbHideClick, so each show starts with the number masked.
    cbHide->setChecked(true);
    edBusyo = lineEdit(person, "edBusyo", 18);
    edSyaCod = lineEdit(person, "edSyaCod", 12);
    // Editable with NoInsert: typed text stays as edit text and is not added to the list; readForm
    // reads currentText.
    cbKubun = listCombo(person, "cbKubun", kEmployeeKinds);
    cbKubun->setEditable(true);
    cbKubun->setInsertPolicy(QComboBox::NoInsert);
    cbKubun->setFixedWidth(cbKubun->fontMetrics().horizontalAdvance(QString(14, QChar('0'))) + 30);
    cbKeitai = listCombo(person, "cbKeitai", kPayForms);
    cbSyugyo = listCombo(person, "cbSyugyo", kWorkStatuses);
    cbBirthG = listCombo(person, "cbBirthG", kBirthEras);
    edBirthY = lineEdit(person, "edBirthY", 3);
    edBirthM = lineEdit(person, "edBirthM", 3);
    edBirthD = lineEdit(person, "edBirthD", 3);
    edFuyou = lineEdit(person, "edFuyou", 3);
    edSinzoku = lineEdit(person, "edSinzoku", 3);
    for (QLineEdit* e : {edBirthY, edBirthM, edBirthD, edFuyou, edSinzoku})
        e->setAlignment(Qt::AlignRight);
    rbZeigaku0 = new QRadioButton(QStringLiteral("甲欄"), person);
    rbZeigaku1 = new QRadioButton(QStringLiteral("乙欄"), person);
    rbZeigaku0->setObjectName("rbZeigaku0");
    rbZeigaku1->setObjectName("rbZeigaku1");
    // Each radio set gets its own QButtonGroup so that it is exclusive only within itself.
    auto* taxGroup = new QButtonGroup(person);
    taxGroup->addButton(rbZeigaku0);
    taxGroup->addButton(rbZeigaku1);

    add("氏名", edSimei);
    add("ﾌﾘｶﾞﾅ", edSimeiF);
    add("ﾏｲﾅﾝﾊﾞｰ", edMyNo, cbHide);
    add("部署", edBusyo);
    add("社員コード", edSyaCod);
    add("社員区分", cbKubun);
    add("支給形態", cbKeitai);
    add("就業形態", cbSyugyo);
    {
        // The birth-date row holds more widgets than add accepts, so it is built by hand.
        g->addWidget(new QLabel(QStringLiteral("生年月日"), person), row, 0);
        auto* line = new QHBoxLayout;
        line->addWidget(cbBirthG);
        line->addWidget(edBirthY);
        line->addWidget(new QLabel(QStringLiteral("年"), person));
        line->addWidget(edBirthM);
        line->addWidget(new QLabel(QStringLiteral("月"), person));
        line->addWidget(edBirthD);
        line->addWidget(new QLabel(QStringLiteral("日"), person));
        line->addStretch();
        g->addLayout(line, row++, 1);
    }
    add("扶養人数", edFuyou, new QLabel(QStringLiteral("人"), person));
    add("扶養親族等の数", edSinzoku, new QLabel(QStringLiteral("人"), person));
    add("税額表", rbZeigaku0, rbZeigaku1);
    // The stretch row below the last field keeps the rows packed at the top.
    g->setRowStretch(row, 1);

    auto* bank = new QGroupBox(QStringLiteral("振込先"), page);
    auto* bl = new QVBoxLayout(bank);
    rbFurikomi = new QRadioButton(QStringLiteral("振込"), bank);
    rbGenkin = new QRadioButton(QStringLiteral("現金"), bank);
    rbFurikomi->setObjectName("rbFurikomi");
    rbGenkin->setObjectName("rbGenkin");
    auto* payGroup = new QButtonGroup(bank);
    payGroup->addButton(rbFurikomi);
    payGroup->addButton(rbGenkin);
    auto* payLine = new QHBoxLayout;
    payLine->addWidget(new QLabel(QStringLiteral("支払方法"), bank));
    payLine->addWidget(rbFurikomi);
    payLine->addWidget(rbGenkin);
    payLine->addStretch();
    bl->addLayout(payLine);

    // All bank fields and the transfer fee sit on this one panel, so rbFuri_GenClick can enable or
    // disable them with a single call.
    pnBank = new QWidget(bank);
    pnBank->setObjectName("pnBank");
    auto* k = new QGridLayout(pnBank);
    k->setContentsMargins(0, 0, 0, 0);
    edKinyu = lineEdit(pnBank, "edKinyu", 26);
    edKinyuF = lineEdit(pnBank, "edKinyuF", 18);
    edSiten = lineEdit(pnBank, "edSiten", 26);
    edSitenF = lineEdit(pnBank, "edSitenF", 18);
    rbFutuu = new QRadioButton(QStringLiteral("普通"), pnBank);
    rbTouza = new QRadioButton(QStringLiteral("当座"), pnBank);
    rbChochi = new QRadioButton(QStringLiteral("貯蓄"), pnBank);
    rbFutuu->setObjectName("rbFutuu");
    rbTouza->setObjectName("rbTouza");
    rbChochi->setObjectName("rbChochi");
    auto* typeGroup = new QButtonGroup(pnBank);
    for (QRadioButton* r : {rbFutuu, rbTouza, rbChochi}) typeGroup->addButton(r);
    edKouzaNo = lineEdit(pnBank, "edKouzaNo", 9);
    int r = 0;
    auto addBank = [&](const char* caption, QWidget* w, QWidget* w2 = nullptr,
                       QWidget* w3 = nullptr) {
        k->addWidget(new QLabel(QString::fromUtf8(caption), pnBank), r, 0);
        auto* line = new QHBoxLayout;
        for (QWidget* x : {w, w2, w3})
            if (x) line->addWidget(x);
        line->addStretch();
        k->addLayout(line, r++, 1);
    };
    addBank("金融機関名", edKinyu);
    addBank("ﾌﾘｶﾞﾅ", edKinyuF);
    addBank("支店名", edSiten);
    addBank("ﾌﾘｶﾞﾅ", edSitenF);
    addBank("預金種目", rbFutuu, rbTouza, rbChochi);
    addBank("口座番号", edKouzaNo);
    // The settings give the fee no caption (it is not in kUserLabels), so it is set here; the
    // parentless pair from amountEdit moves onto the bank panel.
    lbAmount[kAmTransferFee]->setText(QStringLiteral("振込手数料"));
    lbAmount[kAmTransferFee]->setParent(pnBank);
    edAmount[kAmTransferFee]->setParent(pnBank);
    k->addWidget(lbAmount[kAmTransferFee], r, 0);
    auto* feeLine = new QHBoxLayout;
    feeLine->addWidget(edAmount[kAmTransferFee]);
    feeLine->addWidget(new QLabel(QStringLiteral("円"), pnBank));
    feeLine->addStretch();
    k->addLayout(feeLine, r++, 1);
    bl->addWidget(pnBank);
    bl->addStretch();

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(person);
    layout->addWidget(bank);
    return page;
}

// Creates the pair without a parent; buildBasicPage or buildPayPage reparents and lays them out.
// The width holds one more digit than AmountWidth(a), plus 12 pixels, and the label stays empty
// until a builder or FormShow captions it.
QLineEdit* EmployeeEditor::amountEdit(EmployeeAmount a, const char* name) {
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QString(AmountWidth(a) + 1, QChar('0'))) +
                     12);
    edAmount[a] = e;
    auto* l = new QLabel;
    l->setObjectName(kAmountLabelNames[a]);
    lbAmount[a] = l;
    return e;
}

QWidget* EmployeeEditor::buildPayPage() {
    // Captions the settings do not name.
    lbAmount[kAmPaidLeavePay]->setText(QStringLiteral("有休時支給額"));
    lbAmount[kAmResidentTaxJune]->setText(QStringLiteral("住民税(6月)"));
    lbAmount[kAmResidentTax]->setText(QStringLiteral("住民税(以外)"));
    lbAmount[kAmHealthPremium]->setText(QStringLiteral("健康保険料"));
    lbAmount[kAmCarePremium]->setText(QStringLiteral("介護保険料"));
    lbAmount[kAmPensionPremium]->setText(QStringLiteral("厚生年金保険料"));
    lbAmount[kAmPensionFundPremium]->setText(QStringLiteral("掛け金"));

    auto* page = new QWidget;
    // edits and labels are taken by reference and indexed by amount; each amount gets one row of
    // label, edit and a yen label, and the group ends with a stretch row.
    auto group = [page](const char* title, std::initializer_list<EmployeeAmount> amounts,
                        auto& edits, auto& labels) {
        auto* box = new QGroupBox(QString::fromUtf8(title), page);
        auto* g = new QGridLayout(box);
        int row = 0;
        for (EmployeeAmount a : amounts) {
            labels[a]->setParent(box);
            edits[a]->setParent(box);
            g->addWidget(labels[a], row, 0);
            g->addWidget(edits[a], row, 1);
            g->addWidget(new QLabel(QStringLiteral("円"), box), row++, 2);
        }
        g->setRowStretch(row, 1);
        return box;
    };
    QGroupBox* pay = group(
        "支給",
        {kAmBasePay, kAmPostAllowance, kAmFamilyAllowance, kAmFixedAllowance1, kAmFixedAllowance2,
         kAmFixedAllowance3, kAmOvertimeUnit, kAmNightUnit, kAmHolidayUnit, kAmHolidayNightUnit,
         kAmCommuteFree, kAmCommuteTaxed, kAmPaidLeavePay},
        edAmount, lbAmount);
    QGroupBox* ded =
        group("控除",
              {kAmResidentTaxJune, kAmResidentTax, kAmFixedDeduction1, kAmFixedDeduction2,
               kAmFixedDeduction3, kAmAbsenceDeduction, kAmLateDeduction},
              edAmount, lbAmount);

    auto* ins = new QGroupBox(QStringLiteral("社会保険"), page);
    auto* g = new QGridLayout(ins);
    auto check = [ins](const char* text, const char* name) {
        auto* c = new QCheckBox(QString::fromUtf8(text), ins);
        c->setObjectName(name);
        return c;
    };
    cbKoyou = check("雇用保険対象者", "cbKoyou");
    cbKenkou = check("健康保険対象者", "cbKenkou");
    cbKaigo = check("介護保険料を徴収", "cbKaigo");
    cbNenHoken = check("厚生年金対象者", "cbNenHoken");
    cbNenKikin = check("厚生年金基金加入", "cbNenKikin");
    int row = 0;
    g->addWidget(cbKoyou, row++, 0, 1, 3);
    // Each premium takes two rows: its check box spanning all three columns, then the
    // right-aligned label, the edit and a yen label beneath it.
    auto premium = [&](QCheckBox* c, EmployeeAmount a) {
        g->addWidget(c, row++, 0, 1, 3);
        lbAmount[a]->setParent(ins);
        edAmount[a]->setParent(ins);
        g->addWidget(lbAmount[a], row, 0, Qt::AlignRight);
        g->addWidget(edAmount[a], row, 1);
        g->addWidget(new QLabel(QStringLiteral("円"), ins), row++, 2);
    };
    premium(cbKenkou, kAmHealthPremium);
    premium(cbKaigo, kAmCarePremium);
    premium(cbNenHoken, kAmPensionPremium);
    premium(cbNenKikin, kAmPensionFundPremium);
    g->setRowStretch(row, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(ded);
    right->addWidget(ins);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(pay);
    layout->addLayout(right);
    return page;
}

// StoredSlot is cleared so that a caller reading it after a cancel finds 0; only bbOkClick sets
// it. Returns true only when the dialog is accepted.
bool EmployeeEditor::editSlot(int slot) {
    EditSlot = slot;
    StoredSlot = 0;
    FormShow();
    return runModal(*this);
}

// Slot -1 marks a new record: FormShow loads the template and bbOkClick picks a free slot.
bool EmployeeEditor::addNew() {
    return editSlot(-1);
}

// Returns a reference, so callers read and write the same place whether or not the grade dialog
// exists.
int& EmployeeEditor::selectedGrade() {
    return fmKenhoHyo ? fmKenhoHyo->SelectedGrade : gradeWithoutDialog_;
}

void EmployeeEditor::FormShow() {
    // Clears the result left by the previous run.
    setResult(0);
    const SysOption& opt = ledger_.sysOption;
    for (const UserLabel& u : kUserLabels)
        lbAmount[u.amount]->setText(q(u.free ? opt.freeLabels[std::size_t(u.index)]
                                             : opt.paymentLabels[std::size_t(u.index)]));
    // A new record starts from the template; the call below then shows it without storing
    // anything, because tag is 0.
    if (EditSlot < 0) LoadTemplate();
    sbBackNextDataClick(0);
    cbHideClick();
    PageCtrl->setCurrentIndex(0);
    // Called by hand because setCurrentIndex(0) emits no currentChanged when page 0 is already
    // current.
    PageCtrlChange();
    edSimei->setFocus();
}

void EmployeeEditor::LoadTemplate() {
    MessageBoxSink sink(this);
    // The sink passes any problem LoadTemplate reports to message boxes; whatever it returns
    // replaces EditRec.
    EditRec = ledger::LoadTemplate(ledger_.dataPath, sink);
}

void EmployeeEditor::LoadEmployee(int slot) {
    // Only a positive slot reads the ledger; otherwise the EditRec already held (a template or the
    // current record) is shown.
    if (slot > 0) EditRec = ledger_.Employee(slot);
    NormaliseKindText(EditRec);
    // OrigRec is taken after normalising, so sbBackNextDataClick compares the user's edits against
    // the normalised record.
    OrigRec = EditRec;
    putForm(FormFromRecord(EditRec));
    // putForm's setChecked calls emit no clicked, and an unchanged index or radio emits no change
    // signal, so the enabled states are synced here; cbKenkouClick also covers the care premium.
    cbKeitaiChange();
    cbKenkouClick();
    cbNenHokenClick();
    cbNenKikinClick();
    rbFuri_GenClick();
}

EmployeeForm EmployeeEditor::readForm() const {
    EmployeeForm f;
    f.name = s(edSimei->text());
    f.kana = s(edSimeiF->text());
    f.myNumber = s(edMyNo->text());
    f.dept = s(edBusyo->text());
    f.code = s(edSyaCod->text());
    f.kindText = s(cbKubun->currentText());
    f.payFormIndex = cbKeitai->currentIndex();
    f.statusIndex = cbSyugyo->currentIndex();
    f.birthEraIndex = cbBirthG->currentIndex();
    f.birthYear = s(edBirthY->text());
    f.birthMonth = s(edBirthM->text());
    f.birthDay = s(edBirthD->text());
    f.dependants = s(edFuyou->text());
    f.taxDependants = s(edSinzoku->text());
    // Otsu is true whenever rbZeigaku0 is not checked, including when neither radio is.
    f.taxColumnOtsu = !rbZeigaku0->isChecked();
    f.cash = rbGenkin->isChecked();
    f.bankName = s(edKinyu->text());
    f.bankKana = s(edKinyuF->text());
    f.branchName = s(edSiten->text());
    f.branchKana = s(edSitenF->text());
    // Touza gives 1 and Chochi gives 2; rbFutuu, or no choice at all, gives 0.
    f.accountType = rbTouza->isChecked() ? 1 : rbChochi->isChecked() ? 2 : 0;
    f.accountNo = s(edKouzaNo->text());
    for (int a = 0; a < kEmployeeAmounts; ++a)
        f.amounts[std::size_t(a)] = s(edAmount[std::size_t(a)]->text());
    f.empInsured = cbKoyou->isChecked();
    f.healthInsured = cbKenkou->isChecked();
    f.careInsured = cbKaigo->isChecked();
    f.pensionInsured = cbNenHoken->isChecked();
    f.pensionFundMember = cbNenKikin->isChecked();
    return f;
}

void EmployeeEditor::putForm(const EmployeeForm& f) {
    edSimei->setText(q(f.name));
    edSimeiF->setText(q(f.kana));
    edMyNo->setText(q(f.myNumber));
    edBusyo->setText(q(f.dept));
    edSyaCod->setText(q(f.code));
    // The index is one less than KindFromText's result, so a result of 0 gives -1 and clears the
    // selection; the edit text is then set, so the stored text shows even when it matches no item.
    cbKubun->setCurrentIndex(KindFromText(f.kindText) - 1);
    cbKubun->setEditText(q(f.kindText));
    cbKeitai->setCurrentIndex(f.payFormIndex);
    cbSyugyo->setCurrentIndex(f.statusIndex);
    cbBirthG->setCurrentIndex(f.birthEraIndex);
    edBirthY->setText(q(f.birthYear));
    edBirthM->setText(q(f.birthMonth));
    edBirthD->setText(q(f.birthDay));
    edFuyou->setText(q(f.dependants));
    edSinzoku->setText(q(f.taxDependants));
    (f.taxColumnOtsu ? rbZeigaku1 : rbZeigaku0)->setChecked(true);
    (f.cash ? rbGenkin : rbFurikomi)->setChecked(true);
    edKinyu->setText(q(f.bankName));
    edKinyuF->setText(q(f.bankKana));
    edSiten->setText(q(f.branchName));
    edSitenF->setText(q(f.branchKana));
    (f.accountType == 1 ? rbTouza : f.accountType == 2 ? rbChochi : rbFutuu)->setChecked(true);
    edKouzaNo->setText(q(f.accountNo));
    for (int a = 0; a < kEmployeeAmounts; ++a)
        edAmount[std::size_t(a)]->setText(q(f.amounts[std::size_t(a)]));
    cbKoyou->setChecked(f.empInsured);
    cbKenkou->setChecked(f.healthInsured);
    cbKaigo->setChecked(f.careInsured);
    cbNenHoken->setChecked(f.pensionInsured);
    cbNenKikin->setChecked(f.pensionFundMember);
}

void EmployeeEditor::sbBackNextDataClick(int tag) {
    // tag 0 only reloads EditSlot (FormShow uses it); -1 and +1 step to the previous or next
    // record.
    if (tag != 0) {
        // The move buttons take no focus and PageDown/PageUp keep it, so the focused field would
        // otherwise be stored without its leaving check.
        normaliseFocusedField();
        bool stored = platform::ui::guarded(
            this, [&] { EditRec = StoreEmployee(readForm(), EditRec, selectedGrade(), newKey()); });
        // If the store does not complete, the dialog stays on the current record.
        if (!stored) return;
        // Stepping is only possible when the stored form matches OrigRec; any change has to be
        // saved with OK or cancelled first.
        if (RecordsDiffer(EditRec, OrigRec)) {
            MessageBox::warning(this, QStringLiteral("データ内容に変更がある場合は出来ません。"));
            return;
        }
        EditSlot += tag;
    }
    LoadEmployee(EditSlot);
    // The enabled states come from CanMoveBack and CanMoveNext for the new slot; eventFilter reads
    // them before acting on page keys.
    sbBack->setEnabled(CanMoveBack(EditSlot));
    sbNext->setEnabled(CanMoveNext(ledger_, EditSlot));
    // The grade dialog then opens at the grade of the record now shown.
    selectedGrade() = EditRec.HealthGrade;
    // Only after a move: FormShow sets its own focus.
    if (tag != 0) focusLast();
}

void EmployeeEditor::bbOkClick() {
    // OK takes no part in the tab chain as a field, so the focused field is given its leaving
    // check before the form is read.
    normaliseFocusedField();
    const EmployeeForm form = readForm();
    // Validation runs on the raw form, before anything is stored; on failure the dialog stays open
    // with focus on the offending field.
    if (auto check = CheckEmployee(form, ledger_, EditRec.Key.bytes(), EditSlot)) {
        MessageBox::error(this, q(check->message));
        focusField(*check);
        return;
    }
    // Stored into a local first, so EditRec is left unchanged when the store fails.
    TEmployeeRec rec{};
    bool stored = platform::ui::guarded(
        this, [&] { rec = StoreEmployee(form, EditRec, selectedGrade(), newKey()); });
    if (!stored) return;
    EditRec = rec;
    // A new record goes into the first free slot; an existing one overwrites its own slot, and
    // StoredSlot tells the caller which slot was written.
    const int slot = EditSlot < 0 ? FirstFreeSlot(ledger_) : EditSlot;
    ledger_.Employee(slot) = EditRec;
    StoredSlot = slot;
    accept();
}

std::string EmployeeEditor::newKey() const {
    // Only a record without a Key takes one; finding a free one reads the year.
    return EditRec.Key.len == 0 ? UniqueEmployeeKey(ledger_, ledger_.clock) : std::string();
}

void EmployeeEditor::normaliseFocusedField() {
    // Leaving the record by a page key or a button that takes no focus does not
    // leave the field: give it the check leaving it would.
    if (QWidget* f = focusWidget())
        if (auto* h = f->findChild<EditHelper*>(QString(), Qt::FindDirectChildrenOnly))
            h->normalise();
}

void EmployeeEditor::focusField(const EmployeeCheck& check) {
    QWidget* w = nullptr;
    switch (check.field) {
        case EmployeeField::Name:
            w = edSimei;
            break;
        case EmployeeField::MyNumber:
            w = edMyNo;
            break;
        case EmployeeField::Code:
            w = edSyaCod;
            break;
        case EmployeeField::BirthYear:
            w = edBirthY;
            break;
        case EmployeeField::BirthMonth:
            w = edBirthM;
            break;
        case EmployeeField::BirthDay:
            w = edBirthD;
            break;
        case EmployeeField::Dependants:
            w = edFuyou;
            break;
        case EmployeeField::TaxDependants:
            w = edSinzoku;
            break;
        case EmployeeField::Amount:
            // An out-of-range amount, like None, leaves w null, so focus stays where it is.
            if (check.amount < kEmployeeAmounts) w = edAmount[check.amount];
            break;
        case EmployeeField::None:
            break;
    }
    if (!w) return;
    // The tab holding w is made current first, because a widget on the hidden page cannot take
    // focus.
    PageCtrl->setCurrentIndex(PageCtrl->widget(0)->isAncestorOf(w) ? 0 : 1);
    w->setFocus();
}

void EmployeeEditor::focusLast() {
    QWidget* w = LastFocused;
    // Falls back to edSimei when nothing was recorded or the last field is disabled or on the
    // hidden page. Example: if the last field was the health premium but page 0 is showing,
    // edSimei is chosen.
    if (!w || !w->isEnabled() || !w->isVisibleTo(this)) w = edSimei;
    // edSimei sits on page 0, so that page is shown when it is not current.
    if (!w->isVisibleTo(this)) PageCtrl->setCurrentIndex(0);
    w->setFocus();
}

void EmployeeEditor::focusChanged(QWidget* now) {
    if (!now || !isAncestorOf(now)) return;
    // The line of the kind combo stands for the combo.
    if (now == cbKubun->lineEdit()) now = cbKubun;
    if (!isInput(now)) return;
    LastFocused = now;
    auto* edit = qobject_cast<QLineEdit*>(now);
    bool amount = edit && std::find(edAmount.begin(), edAmount.end(), edit) != edAmount.end();
    // NumericField keeps the last amount field even after focus moves to a non-amount field;
    // sbCalculator is disabled then, so it is not used until an amount field has focus again.
    if (amount) NumericField = edit;
    // The tool buttons take no focus, so clicking the calculator button leaves this state, and the
    // target field, unchanged.
    sbCalculator->setEnabled(amount && calculator);
}

void EmployeeEditor::showNotice(const QString& text) {
    // With no notice window set, the message is dropped.
    if (!fmNotice) return;
    fmNotice->setMessage(text);
    const QRect o = frameGeometry();
    // Centres the notice over the dialog's frame; for example, with a frame at left 100 and 600
    // wide and a notice 200 wide, x is 100 + (600 − 200) / 2 = 300.
    fmNotice->move(o.left() + (o.width() - fmNotice->width()) / 2,
                   o.top() + (o.height() - fmNotice->height()) / 2);
    runModal(*fmNotice);
}

void EmployeeEditor::sbNewBaseClick() {
    auto answer =
        MessageBox::yesNoCancel(this,
                                QStringLiteral("現在の入力内容を新規作成時の基本に設定します。\r( "
                                               "｢いいえ｣を選択すると基本設定を解除します)"),
                                platform::ui::Icon::Question);
    // Yes saves the current form as the template, No offers to remove the template, and Cancel
    // does nothing.
    if (answer == platform::ui::Answer::Yes) {
        bool saved = platform::ui::guarded(
            this, [&] { SaveTemplate(ledger_.dataPath, MakeTemplate(readForm())); });
        if (saved) showNotice(QStringLiteral("新規作成時の基本にしました。"));
    } else if (answer == platform::ui::Answer::No) {
        if (MessageBox::confirm(this, QStringLiteral("新規作成時の基本設定を解除します。"))) {
            bool removed = platform::ui::guarded(this, [&] { RemoveTemplate(ledger_.dataPath); });
            if (removed) {
                // A new record on screen was loaded from the template, so it is reloaded from
                // whatever LoadTemplate now returns and shown again; existing records are
                // untouched.
                if (EditSlot < 0) {
                    LoadTemplate();
                    LoadEmployee(-1);
                }
                showNotice(QStringLiteral("基本に設定を解除しました。"));
            }
        }
    }
    // Message boxes take the focus, so it is returned to the last field.
    focusLast();
}

void EmployeeEditor::sbAutoSetClick() {
    // Focus is restored first, so it is in place on every early return below.
    focusLast();
    if (GradeAskPending) {
        if (!MessageBox::confirm(this,
                                 QStringLiteral("健康保険等級表から健康･介護･厚生年金保険料と\r"
                                                "厚生年金基金の掛け金をセットします。")))
            return;
        // The flag is cleared only after a yes, so declining asks again next time.
        GradeAskPending = false;
    }
    const GradeTable& table = ledger_.tables.grades;
    // No grade dialog or an empty grade table ends the action silently.
    if (!fmKenhoHyo || table.Count < 1) return;
    if (!runModal(*fmKenhoHyo)) return;
    GradePremiums p = PremiumsFromGrade(table, ledger_.BasicInfo(), fmKenhoHyo->SelectedGrade);
    // Fields are filled even when their check box has them disabled; readForm reads their text
    // either way.
    edAmount[kAmHealthPremium]->setText(q(FmtAmount(7, p.health)));
    edAmount[kAmCarePremium]->setText(q(FmtAmount(7, p.care)));
    edAmount[kAmPensionPremium]->setText(q(FmtAmount(7, p.pension)));
    edAmount[kAmPensionFundPremium]->setText(q(FmtAmount(7, p.pensionFund)));
}

void EmployeeEditor::sbCalculatorClick() {
    if (!calculator || !NumericField) return;
    std::optional<double> value = calculator(this);
    if (value) {
        // NumericField is only ever set to an element of edAmount, so its position gives the
        // amount kind that CalculatorAmountText formats for.
        auto it = std::find(edAmount.begin(), edAmount.end(), NumericField);
        auto a = EmployeeAmount(it - edAmount.begin());
        platform::ui::guarded(this,
                              [&] { NumericField->setText(q(CalculatorAmountText(a, *value))); });
    }
    // Focus goes back to the target field whether the calculator was used or cancelled.
    NumericField->setFocus();
}

void EmployeeEditor::cbKenkouClick() {
    const bool on = cbKenkou->isChecked();
    lbAmount[kAmHealthPremium]->setEnabled(on);
    edAmount[kAmHealthPremium]->setEnabled(on);
    cbKaigo->setEnabled(on);
    // Health insurance off forces care off too, and cbKaigoClick below then disables the care
    // premium.
    if (!on) cbKaigo->setChecked(false);
    cbKaigoClick();
}

void EmployeeEditor::cbKaigoClick() {
    // The care premium is enabled only when both boxes are checked.
    const bool on = cbKenkou->isChecked() && cbKaigo->isChecked();
    lbAmount[kAmCarePremium]->setEnabled(on);
    edAmount[kAmCarePremium]->setEnabled(on);
}

void EmployeeEditor::cbNenHokenClick() {
    lbAmount[kAmPensionPremium]->setEnabled(cbNenHoken->isChecked());
    edAmount[kAmPensionPremium]->setEnabled(cbNenHoken->isChecked());
}

void EmployeeEditor::cbNenKikinClick() {
    lbAmount[kAmPensionFundPremium]->setEnabled(cbNenKikin->isChecked());
    edAmount[kAmPensionFundPremium]->setEnabled(cbNenKikin->isChecked());
}

void EmployeeEditor::cbKeitaiChange() {
    // The paid-leave amount is enabled for every pay form except the first in the list.
    const bool daily = cbKeitai->currentIndex() > 0;
    lbAmount[kAmPaidLeavePay]->setEnabled(daily);
    edAmount[kAmPaidLeavePay]->setEnabled(daily);
}

void EmployeeEditor::rbFuri_GenClick() {
    const bool transfer = rbFurikomi->isChecked();
    pnBank->setEnabled(transfer);  // the fee included
}

void EmployeeEditor::cbHideClick() {
    // cbHide ticked masks the number with the star set in buildBasicPage; unticked shows it in
    // plain text.
    edMyNo->setEchoMode(cbHide->isChecked() ? QLineEdit::Password : QLineEdit::Normal);
}

void EmployeeEditor::PageCtrlChange() {
    // The grade table only fills premiums on page 1, so it is offered only while that page is
    // showing.
    sbAutoSet->setEnabled(PageCtrl->currentIndex() == 1);
}

bool EmployeeEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* e = static_cast<QKeyEvent*>(event);
    if (e->key() == Qt::Key_PageDown || e->key() == Qt::Key_PageUp) {
        // PageDown steps back and PageUp steps forward, each through the matching button's enabled
        // state.
        QPushButton* b = e->key() == Qt::Key_PageDown ? sbBack : sbNext;
        // With the button disabled the key is not consumed, so the widget handles it as usual.
        if (!b->isEnabled()) return false;
        sbBackNextDataClick(b == sbBack ? -1 : +1);
        return true;
    }
    // Both the combo and its inner line edit receive filtered keys, so both are checked; Backspace
    // is consumed after the message.
    if (e->key() == Qt::Key_Backspace && (watched == cbKubun || watched == cbKubun->lineEdit())) {
        MessageBox::information(this, QStringLiteral("この項目ではBackSpaceキーは使用できません。\r"
                                                     "Deleteキーで編集を行って下さい。"));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void EmployeeEditor::done(int result) {
    // Every close path, including accept, reject and Escape, first moves focus to edSimei, so the
    // current field loses focus before the dialog hides and focusChanged records edSimei as the
    // last field.
    edSimei->setFocus();
    QDialog::done(result);
}

}  // namespace ledger::ui
