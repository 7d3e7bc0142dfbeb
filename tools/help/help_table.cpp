/*
 * Collects the row files into constant arrays and joins them by name to the catalogue into one
 * list of functions. The join runs once, on the first call of help_functions(). The spans refer to
 * static storage, so callers may keep pointers to their elements.
 */
#include "help/help_table.h"

#include <algorithm>
#include <vector>

namespace korvel_tool {

namespace {
constexpr HelpRow kRows[] = {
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

constexpr HelpArgNotes kArgNotes[] = {
#include "help/arg_notes.inc"
};

constexpr BufferSize kBuffers[] = {
#define KORVEL_BUFFER(MODULE, NAME, BYTES) {#MODULE, #NAME, BYTES},
#include "korvel/buffer_rows.inc"
#undef KORVEL_BUFFER
};
}  // namespace

std::span<const HelpRow> help_table() { return kRows; }

std::span<const HelpArgNotes> help_arg_notes() { return kArgNotes; }

std::span<const BufferSize> buffer_sizes() { return kBuffers; }

std::span<const HelpFunction> help_functions() {
  static const std::vector<HelpFunction> functions = [] {
    std::vector<HelpFunction> out;
    for (const auto& e : korvel::catalogue()) {
      // Null stays when no row matches; of two rows with one name the later wins, as the loop runs
      // on.
      const HelpRow* row = nullptr;
      for (const auto& r : kRows)
        if (r.name == e.name) row = &r;
      const HelpArgNotes* notes = nullptr;
      for (const auto& n : kArgNotes)
        if (n.name == e.name) notes = &n;
      out.push_back({&e, row, notes});
    }
    // Puts the entries in order of `row`, which the lists built from this span follow.
    std::sort(out.begin(), out.end(),
              [](const HelpFunction& a, const HelpFunction& b) { return a.entry->row < b.entry->row; });
    return out;
  }();
  return functions;
}

}  // namespace korvel_tool
