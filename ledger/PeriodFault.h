#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "ledger/PayrollRecords.h"

// What a stored period may hold. Our writers only ever store values that fit
// their fields, so a value outside them means the file was damaged (a failed
// disk, a copy cut short, another program's bytes): such a period is reported
// before anything reads figures from it, and it is never written back unasked.
namespace ledger {

struct SysOption;

// The first value of period (1..15) that the year file cannot hold, described
// for the user ("3番目の社員の氏名の長さが項目の大きさを超えています"); empty when
// there is none. Looked at: the period's saved-flag in the header (0 or 1), the
// length byte of every string against its field, no used slot after a free one,
// and of each used slot the pay type (1..3), status (1..3), tax column (0..1),
// birth era (0..4) and the days and hours of its attendance (finite), and the
// scheduled hours of the company record (finite).
std::string PeriodFault(const TPayrollFileHeader& header, const TPeriodBlock& block, int period);

// The report of a damaged period, naming its file and the period as the
// period list names it: "<fault>。\n令和8年給与･賞与.dat　12月分給与".
std::string DamagedPeriodMessage(const std::filesystem::path& file, int period,
                                 const SysOption& option, std::string_view fault);

// Thrown by a reader that will not work on a damaged period; what() is the
// DamagedPeriodMessage.
class DamagedPeriod : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A damaged period the user chose to open anyway: the days and hours that are
// no number become 0, so that the grid can show them and the calculation read
// them; the user was told which they were, and only a save stores the 0.
void ZeroNonFiniteHours(TPeriodBlock& block);

// Throws DamagedPeriod when PeriodFault finds a fault.
void RequireSoundPeriod(const std::filesystem::path& file, const TPayrollFileHeader& header,
                        const TPeriodBlock& block, int period, const SysOption& option);

}  // namespace ledger
