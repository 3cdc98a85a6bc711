/*
 * Binds the shared record editor to the old record layout: every hook reads or writes
 * data_.OldRecord(EditSlot), so the slot the base class moves through decides which record is
 * shown, stored and computed. The constructor lays out the rows and calls build, which then asks
 * this class for fields() and, through makeControl, listItems(). The field table comes from
 * OldLayoutFields, and showField and storeField index it by the same position that fields()
 * returns. Computation, settling and slip figures go to the layout's free functions.
 */
#include "withholding/ui/OldLayoutRecordEditor.h"

#include "withholding/WithholdingFile.h"

namespace withholding::ui {

OldLayoutRecordEditor::OldLayoutRecordEditor(ledger::Ledger& ledger, WithholdingData& data,
                                             QWidget* parent)
    : RecordEditor(ledger, data, parent) {
    setObjectName(QStringLiteral("fmDataEdit"));
    using R = FormRow;
    // build is called from this constructor's body, so its virtual calls to fields() and
    // listItems() already reach this class's overrides.
    build(joinRows({
        payeeRows(),
        {R{0,
           QStringLiteral("控除対象配偶者"),
           {{"cbKouHaiUmu", {}}, {"cbRoujin", QStringLiteral("老人")}}},
         amountRow("edHaiTokGak", 0)},
        dependantRows(1),
        {amountRow("edSyahoGaku", 1)},
        deductionRows(),
        remarkRows(3),
        premiumRows(),
        {amountRow("edHaiSyotok", 1), amountRow("edChoSonGak", 1),
         R{2, QStringLiteral("16歳未満"), {{"edUnder16", QStringLiteral("人")}}}},
        personRows(),
    }));
}

std::vector<RecordEditor::FieldInfo> OldLayoutRecordEditor::fields() const {
    std::vector<FieldInfo> out;
    for (const auto& f : OldLayoutFields()) out.push_back({f.name, f.kind, f.maxLength});
    return out;
}
std::string OldLayoutRecordEditor::showField(int i) const {
    return OldLayoutFields()[i].show(data_.OldRecord(EditSlot));
}
void OldLayoutRecordEditor::storeField(int i, std::string_view t) {
    OldLayoutFields()[i].store(data_.OldRecord(EditSlot), t);
}
// k is the one-based index from ManualFieldIndex, where zero means the field is not an auto field,
// so flag k lives at ManualFlags[k - 1]; k = 1 reads element 0.
bool OldLayoutRecordEditor::manualFlag(int k) const {
    return data_.OldRecord(EditSlot).ManualFlags[k - 1] != 0;
}
void OldLayoutRecordEditor::setManualFlag(int k, bool on) {
    data_.OldRecord(EditSlot).ManualFlags[k - 1] = on ? 1 : 0;
}
std::optional<std::string> OldLayoutRecordEditor::computeRecord(const YearEndContext& context) {
    return ComputeYearEnd(data_.OldRecord(EditSlot), context);
}
void OldLayoutRecordEditor::settleRecord(const YearEndContext& context) {
    SettleNotAdjusted(data_.OldRecord(EditSlot), context);
}
SlipFigures OldLayoutRecordEditor::printedFigures(const YearEndContext& context) const {
    return SlipFiguresOf(data_.OldRecord(EditSlot), context);
}
bool OldLayoutRecordEditor::otsu() const {
    return data_.OldRecord(EditSlot).PersonFlags[kPersonOtsu] != 0;
}
int OldLayoutRecordEditor::status() const {
    return data_.OldRecord(EditSlot).Status;
}
QStringList OldLayoutRecordEditor::listItems(std::string_view name) const {
    // This list has no blank first entry, so combo index 0 is 有; every other name falls back to
    // the base lists.
    if (name == "cbKouHaiUmu")
        return {QStringLiteral("有"), QStringLiteral("無"), QStringLiteral("従有"),
                QStringLiteral("従無")};
    return RecordEditor::listItems(name);
}

}  // namespace withholding::ui
