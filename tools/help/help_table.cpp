#include "help/help_table.h"

namespace korvel_tool {

namespace {
constexpr HelpRow kRows[] = {
    {},  // a leading empty row keeps the array well-formed while families fill in; not listed
#include "help/rows_frame.inc"
#include "help/rows_checkdigits.inc"
#include "help/rows_barcodes.inc"
#include "help/rows_letter_case.inc"
#include "help/rows_calendar.inc"
#include "help/rows_dates.inc"
#include "help/rows_numtext.inc"
#include "help/rows_masks.inc"
#include "help/rows_text.inc"
#include "help/rows_services.inc"
};
}  // namespace

std::span<const HelpRow> help_table() { return std::span<const HelpRow>(kRows).subspan(1); }

}  // namespace korvel_tool
