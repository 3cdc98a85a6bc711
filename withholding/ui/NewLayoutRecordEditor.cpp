/*
 * An editor for one withholding record in the new layout. The constructor builds the form: the
 * payee rows, then the spouse, dependant and deduction rows, with a 特定親族特別控除 row inserted after
 * the earthquake insurance, then the premium, housing-loan, family-button and person rows. Every
 * field and record hook reads or writes data_.Record(EditSlot), the new-layout record of the slot
 * being edited. Fields go through the NewLayoutFields table, and the year-end figures come from
 * ComputeYearEnd, SettleNotAdjusted, SpouseDeductionNote and SlipFiguresOf. The family button runs
 * family_ modally on the same slot.
 */
#include "withholding/ui/NewLayoutRecordEditor.h"

#include <QPushButton>
#include <algorithm>

#include "withholding/WithholdingFile.h"
#include "withholding/ui/FamilyDialog.h"

namespace withholding::ui {

NewLayoutRecordEditor::NewLayoutRecordEditor(ledger::Ledger& ledger, WithholdingData& data,
                                             QWidget* parent)
    : RecordEditor(ledger, data, parent) {
    setObjectName(QStringLiteral("fmDataEdit2"));
    using R = FormRow;
    // The declared 特定親族特別控除 follows the earthquake insurance.
    auto deductions = deductionRows();
    // Looks for the row whose first control is edJisinGaku. A row with no controls is skipped, so
    // front() is never called on an empty list.
    auto quake = std::find_if(deductions.begin(), deductions.end(), [](const FormRow& r) {
        return !r.controls.empty() && r.controls.front().first == "edJisinGaku";
    });
    // When no earthquake row is found, the insert position is end() and the new row goes last.
    // Otherwise it goes straight after that row: if the earthquake row is at index 3, the new row
    // lands at index 4.
    deductions.insert(quake == deductions.end() ? quake : quake + 1,
                      R{1, QStringLiteral("特定親族特別控除の額"), {{"edSpecificRelative", {}}}});
    build(joinRows({
        payeeRows(),
        {R{0,
           QStringLiteral("控除対象配偶者"),
           {{"cbKouHaiAri", QStringLiteral("有")},
            {"cbKouHaiJyu", QStringLiteral("従有")},
            {"cbKouHaiRou", QStringLiteral("老人")}}},
         amountRow("edHaiTokGak", 0)},
        dependantRows(0),
        {R{0, QString(), {{"cbDependantUnder23", QStringLiteral("23歳未満の扶養親族あり")}}},
         R{0, QStringLiteral("16歳未満扶養親族の数"), {{"edUnder16", QStringLiteral("人")}}},
         R{0, QStringLiteral("非居住者である親族の数"), {{"edHikyoju", QStringLiteral("人")}}},
         amountRow("edSyahoGaku", 0)},
        deductions,
        {R{1, QStringLiteral("小規模企業共済掛金等"), {{"edKyosaGaku", {}}}}},
        remarkRows(5),
        premiumRows(),
        {R{1,
           QStringLiteral("住宅借入金等特別控除"),
           {{"edJuKariTek", QStringLiteral("<適用数")},
            {"edJuKariGak", QStringLiteral("<可能額")}}},
         R{1,
           QStringLiteral("居住開始年月日 1"),
           {{"cbKyojuG1", {}},
            {"edKyojuY1", QStringLiteral("年")},
            {"edKyojuM1", QStringLiteral("月")},
            {"edKyojuD1", QStringLiteral("日")}}},
         R{1,
           QStringLiteral("居住開始年月日 2"),
           {{"cbKyojuG2", {}},
            {"edKyojuY2", QStringLiteral("年")},
            {"edKyojuM2", QStringLiteral("月")},
            {"edKyojuD2", QStringLiteral("日")}}},
         R{1,
           QStringLiteral("控除区分 1"),
           {{"cbJuKariKbn1", {}},
            {"cbJuKariTok1", QStringLiteral("特定取得")},
            {"edJuKariZan1", QStringLiteral("<年末残高")}}},
         R{1,
           QStringLiteral("控除区分 2"),
           {{"cbJuKariKbn2", {}},
            {"cbJuKariTok2", QStringLiteral("特定取得")},
            {"edJuKariZan2", QStringLiteral("<年末残高")}}},
         R{1, QString(), {{"btFamily", QStringLiteral("配偶者/扶養親族")}}},
         amountRow("edHaiSyotok", 1), R{1, QStringLiteral("国民年金保険料額"), {{"edKokuho", {}}}},
         amountRow("edChoSonGak", 1)},
        personRows(),
    }));
    // qobject_cast gives null when the control built as btFamily is not a QPushButton.
    btFamily = qobject_cast<QPushButton*>(control("btFamily"));
}

std::vector<RecordEditor::FieldInfo> NewLayoutRecordEditor::fields() const {
    std::vector<FieldInfo> out;
    // Copies name, kind and maxLength of each NewLayoutFields entry in table order, so index i
    // here is the same i that showField and storeField pass to that table.
    for (const auto& f : NewLayoutFields()) out.push_back({f.name, f.kind, f.maxLength});
    return out;
}
std::string NewLayoutRecordEditor::showField(int i) const {
    return NewLayoutFields()[i].show(data_.Record(EditSlot));
}
void NewLayoutRecordEditor::storeField(int i, std::string_view t) {
    NewLayoutFields()[i].store(data_.Record(EditSlot), t);
}
// k counts from 1 while ManualFlags counts from 0, so k = 1 reads ManualFlags[0]. setManualFlag
// uses the same offset.
bool NewLayoutRecordEditor::manualFlag(int k) const {
    return data_.Record(EditSlot).ManualFlags[k - 1] != 0;
}
void NewLayoutRecordEditor::setManualFlag(int k, bool on) {
    // Only 1 or 0 is ever stored, whatever the flag held before.
    data_.Record(EditSlot).ManualFlags[k - 1] = on ? 1 : 0;
}
// A refusal from ComputeYearEnd is returned as given, and in that case the record is left
// untouched.
std::optional<std::string> NewLayoutRecordEditor::computeRecord(const YearEndContext& context) {
    return ComputeYearEnd(data_.Record(EditSlot), context);
}
std::optional<std::string> NewLayoutRecordEditor::computeNote(const YearEndContext& context) const {
    return SpouseDeductionNote(data_.Record(EditSlot), context);
}
void NewLayoutRecordEditor::settleRecord(const YearEndContext& context) {
    SettleNotAdjusted(data_.Record(EditSlot), context);
}
SlipFigures NewLayoutRecordEditor::printedFigures(const YearEndContext& context) const {
    return SlipFiguresOf(data_.Record(EditSlot), context);
}
bool NewLayoutRecordEditor::otsu() const {
    return data_.Record(EditSlot).PersonFlags[kPersonOtsu] != 0;
}
int NewLayoutRecordEditor::status() const {
    return data_.Record(EditSlot).Status;
}

void NewLayoutRecordEditor::extraButtonClick(std::string_view name) {
    // Any other button name is ignored.
    if (name == "btFamily") btFamilyClick();
}

void NewLayoutRecordEditor::btFamilyClick() {
    // The family dialog touches only fields this editor does not show.
    if (!family_) return;
    // FamilySlot is set before the modal run so that the dialog works on the record being edited.
    family_->FamilySlot = EditSlot;
    runModal(*family_);
}

}  // namespace withholding::ui
