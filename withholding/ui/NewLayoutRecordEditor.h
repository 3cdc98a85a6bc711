/*
 * Declares the editor for the new record layout. It overrides the same RecordEditor hooks as the
 * old layout, and also computeNote and extraButtonClick. It keeps a pointer to the family dialog,
 * which is given through setFamilyDialog.
 */
#pragma once
#include "withholding/ui/RecordEditor.h"

class QPushButton;

namespace withholding::ui {

class FamilyDialog;

// The new layout (TWithholdingRec, 1500 bytes), with the button to the spouse
// and dependants dialog.
class NewLayoutRecordEditor : public RecordEditor {
    Q_OBJECT
public:
    NewLayoutRecordEditor(ledger::Ledger& ledger, WithholdingData& data, QWidget* parent = nullptr);

    void setFamilyDialog(FamilyDialog* family) { family_ = family; }
    void btFamilyClick();

    QPushButton* btFamily = nullptr;

protected:
    std::vector<FieldInfo> fields() const override;
    std::string showField(int index) const override;
    void storeField(int index, std::string_view text) override;
    bool manualFlag(int k) const override;
    void setManualFlag(int k, bool on) override;
    bool otsu() const override;
    int status() const override;
    std::optional<std::string> computeRecord(const YearEndContext& context) override;
    void settleRecord(const YearEndContext& context) override;
    SlipFigures printedFigures(const YearEndContext& context) const override;
    std::optional<std::string> computeNote(const YearEndContext& context) const override;
    void extraButtonClick(std::string_view name) override;

private:
    // Null until setFamilyDialog is called, and that setter does nothing but store the pointer it
    // is given.
    FamilyDialog* family_ = nullptr;
};

}  // namespace withholding::ui
