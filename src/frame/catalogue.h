// The catalogue: the table of functions (src/frame/functions.tsv) as the
// library and its tests see it, one entry per export.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace korvel {

inline constexpr int kMaxArgs = 5;

struct CatalogueEntry {
  std::string_view name;     // exported name, upper case
  int count;                 // number of arguments
  std::string_view family;   // the folder of src/ that holds its code
  std::string_view heading;  // the help's heading
  std::string_view answer;   // where its answer lives (see functions.tsv)
  std::string_view also;     // the other buffers it writes, or ""
  std::string_view writes;   // the arguments it writes into, or ""
  std::string_view state;    // what it keeps between calls, or ""
  std::string_view summary;  // one line
  std::string_view flags;    // words of the table's flags column, or ""
  std::size_t row;           // its position in the table
  std::size_t index;         // its position in catalogue() (name order)
  unsigned written;          // bit i: it writes into argument i (from 0)
  std::size_t room[kMaxArgs];  // writable bytes argument i needs; 0: its own length

  constexpr bool writes_arg(int i) const { return i >= 0 && i < kMaxArgs && (written >> i & 1u); }
  constexpr bool keeps_state() const { return !state.empty(); }
  // Whether its calls leave nothing behind for the next one: no state kept,
  // no process stopped or set up, so a run of them may go in one bulk call.
  constexpr bool independent_calls() const {
    return !keeps_state() && !has_flag("stops") && !has_flag("setup");
  }
  // Whether the flags column holds `word`: "cp850", "setup" or "stops".
  constexpr bool has_flag(std::string_view word) const {
    for (std::string_view rest = flags; !rest.empty();) {
      std::size_t blank = rest.find(' ');
      if (rest.substr(0, blank) == word) return true;
      rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    }
    return false;
  }
};

// The catalogue of every exported function, in name order.
std::span<const CatalogueEntry> catalogue();

// The entry whose name equals `name` byte for byte, or null.
const CatalogueEntry* find_in_catalogue(std::string_view name);
// The same for a NUL-terminated name, read once: the checked interface's
// look-up on every call.
const CatalogueEntry* find_in_catalogue(const char* name);

// What a "writes" field says: bit i set for argument i + 1 written, with
// room[i] bytes needed (0: the argument's own length). ok is false for a
// field that breaks the form "N" or "N:SIZE" separated by blanks.
struct ArgWrites {
  bool ok = true;
  unsigned mask = 0;
  std::size_t room[kMaxArgs] = {};
};

constexpr ArgWrites parse_writes(std::string_view field) {
  ArgWrites w;
  std::size_t i = 0;
  while (i < field.size()) {
    if (field[i] < '1' || field[i] > '0' + kMaxArgs) return ArgWrites{false};
    int arg = field[i++] - '1';
    if (w.mask >> arg & 1u) return ArgWrites{false};
    w.mask |= 1u << arg;
    if (i < field.size() && field[i] == ':') {
      std::size_t size = 0, digits = 0;
      for (++i; i < field.size() && field[i] >= '0' && field[i] <= '9' && digits < 6; ++i, ++digits)
        size = size * 10 + static_cast<std::size_t>(field[i] - '0');
      if (digits == 0) return ArgWrites{false};
      w.room[arg] = size;
    }
    if (i < field.size() && field[i++] != ' ') return ArgWrites{false};
  }
  return w;
}

}  // namespace korvel
