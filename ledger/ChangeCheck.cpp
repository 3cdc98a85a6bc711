/*
 * Decides whether the open period needs saving by comparing the header and period block in memory,
 * byte for byte, with the stored copy, or with a baseline taken earlier. NormaliseStringTails
 * zeroes stale string bytes before a baseline is taken and before each comparison, so old text
 * never counts as a change. CheckModified runs the whole sequence: recalculation, reading,
 * normalising, comparing, then asking.
 */
#include "ledger/ChangeCheck.h"

#include <cstring>
#include <memory>

#include "ledger/Ledger.h"
#include "platform/Errors.h"

namespace ledger {

// Slots are numbered from 1 to kSlots inclusive, matching Employee's indexing.
void NormaliseStringTails(Ledger& ledger) {
    ledger.BasicInfo().CorpName.clearTail();
    for (int slot = 1; slot <= kSlots; ++slot) {
        TEmployeeRec& e = ledger.Employee(slot);
        e.Name.clearTail();
        e.Kana.clearTail();
        e.Dept.clearTail();
        e.Code.clearTail();
        e.BankName.clearTail();
        e.BankKana.clearTail();
        e.BranchName.clearTail();
        e.BranchKana.clearTail();
        e.AccountNo.clearTail();
    }
}

bool PeriodDiffers(const Ledger& ledger, const TPeriodBlock& stored,
                   const TPayrollFileHeader& storedHeader) {
    // Every part has the file's layout, so one comparison of the bytes covers
    // the basic information and every record of every slot.
    return std::memcmp(&ledger.FileHeader, &storedHeader, sizeof(TPayrollFileHeader)) != 0 ||
           std::memcmp(ledger.block.get(), &stored, sizeof(TPeriodBlock)) != 0;
}

void TakeChangeBaseline(Ledger& ledger) {
    NormaliseStringTails(ledger);
    // The copy is taken after the tails are zeroed, so a later normalisation of the live block
    // cannot make it differ through tail bytes alone.
    ledger.changeBaseline = std::make_unique<const TPeriodBlock>(*ledger.block);
}

SaveAnswer CheckModified(Ledger& ledger, const std::function<void()>& recalc,
                         const std::function<SaveAnswer(std::string_view question)>& ask,
                         const std::function<void(const std::string& message)>& onError,
                         bool* modified, const SavedBlockReader& reader) {
    // Recalculation comes first, so the bytes compared are those the recalculation leaves in
    // memory.
    if (recalc) recalc();
    std::unique_ptr<TPeriodBlock> stored;
    TPayrollFileHeader storedHeader{};
    try {
        storedHeader = reader.header(ledger.CurData.FileName);
        stored = reader.read(ledger.CurData.FileName, ledger.CurData.Period);
    } catch (const platform::IoError& e) {
        if (onError) onError(e.what());
        // Either read may throw. An empty stored copy makes the period count as changed, even
        // while a baseline exists.
        stored.reset();
    }
    NormaliseStringTails(ledger);
    const TPeriodBlock* against =
        ledger.changeBaseline ? ledger.changeBaseline.get() : stored.get();
    // The header is always compared with the stored header, whichever block is compared.
    const bool differs = !stored || PeriodDiffers(ledger, *against, storedHeader);
    if (modified) *modified = differs;
    if (differs && ask) return ask(kSaveQuestion);
    return SaveAnswer::No;
}

}  // namespace ledger
