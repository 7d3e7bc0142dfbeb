/*
 * Joins the function catalogue with the help's own rows. Macros turn the included row files into
 * constant arrays, which help_rows and arg_notes combine by function name at compile time. On its
 * first call help_functions links each catalogue entry to its row and notes by pointer; the other
 * accessors hand out views of the constant arrays.
 */
#include "help/help_table.h"

#include <algorithm>
#include <array>
#include <vector>

namespace korvel_tool {

namespace {

// What the table's companions say of each function, in the table's order.
struct MoreRow {
  // The order of these fields must match the initializer in KORVEL_FUNCTION_MORE.
  std::string_view name, written, flags, args;
};
constexpr MoreRow kMore[] = {
#define KORVEL_FUNCTION_MORE(NAME, WRITTEN, FLAGS, ARGS) {#NAME, WRITTEN, FLAGS, ARGS},
#include "korvel/function_more_rows.inc"
#undef KORVEL_FUNCTION_MORE
};

struct ExampleRow {
  std::string_view function;
  HelpExample example;
};
constexpr ExampleRow kExamples[] = {
#define KORVEL_EXAMPLE(FN, IS_NULL, ANSWER, ARGC, ...) {#FN, {{__VA_ARGS__}, ARGC, ANSWER, IS_NULL}},
#include "korvel/example_rows.inc"
#undef KORVEL_EXAMPLE
};

struct ArgumentRow {
  std::string_view function;
  int position;
  std::string_view note;
};
constexpr ArgumentRow kArguments[] = {
#define KORVEL_ARGUMENT(FN, POS, NAME, HARNESS, NOTE) {#FN, POS, NOTE},
#include "korvel/argument_rows.inc"
#undef KORVEL_ARGUMENT
};

// Compares whole blank-separated words, so "setup" is not found in "setups".
constexpr bool has_word(std::string_view words, std::string_view word) {
  for (std::string_view rest = words; !rest.empty();) {
    std::size_t blank = rest.find(' ');
    if (rest.substr(0, blank) == word) return true;
    rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
  }
  return false;
}

constexpr std::size_t kCount = std::size(kMore);

constexpr std::array<HelpRow, kCount> help_rows() {
  std::array<HelpRow, kCount> rows{};
  for (std::size_t i = 0; i < kCount; ++i) {
    const MoreRow& m = kMore[i];
    HelpRow& r = rows[i];
    r.name = m.name;
    r.args = m.args;
    r.writes = m.written;
    r.examples_need_setup = has_word(m.flags, "setup");
    r.answer_cp850 = has_word(m.flags, "cp850");
    // Keeps the first two examples of a function in file order and passes over later ones.
    for (const ExampleRow& e : kExamples)
      if (e.function == m.name && r.example_count < 2) r.examples[r.example_count++] = e.example;
  }
  return rows;
}

constexpr std::array<HelpArgNotes, kCount> arg_notes() {
  std::array<HelpArgNotes, kCount> notes{};
  for (std::size_t i = 0; i < kCount; ++i) {
    notes[i].name = kMore[i].name;
    // Positions count from 0, and notes from position 5 on are dropped. If two rows share a
    // position, the later one wins.
    for (const ArgumentRow& a : kArguments)
      if (a.function == kMore[i].name && a.position < 5) notes[i].notes[a.position] = a.note;
  }
  return notes;
}

constexpr std::array<HelpRow, kCount> kRows = help_rows();
constexpr std::array<HelpArgNotes, kCount> kArgNotes = arg_notes();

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
  // Built once and never changed afterwards, so the returned span stays valid between calls.
  static const std::vector<HelpFunction> functions = [] {
    std::vector<HelpFunction> out;
    for (const auto& e : korvel::catalogue()) {
      // Stays null when no row has the entry's name, so users of the list must test row before
      // reading it.
      const HelpRow* row = nullptr;
      for (const auto& r : kRows)
        if (r.name == e.name) row = &r;
      const HelpArgNotes* notes = nullptr;
      for (const auto& n : kArgNotes)
        if (n.name == e.name) notes = &n;
      // Stores addresses, so the catalogue's entries must stay in place as long as this list.
      out.push_back({&e, row, notes});
    }
    // Puts the entries in the order of their row numbers, whatever order the catalogue lists them
    // in.
    std::sort(out.begin(), out.end(),
              [](const HelpFunction& a, const HelpFunction& b) { return a.entry->row < b.entry->row; });
    return out;
  }();
  return functions;
}

}  // namespace korvel_tool
