// The help of every function, all of it from the table of functions
// (src/frame/functions.tsv: count, heading, answer, state, summary, how it
// writes into its arguments, flags) and its companions (arguments.tsv:
// argument names and notes; examples.tsv: worked examples), gathered into
// the one table that `korvel help`, the function reference in docs/, the
// drop-in header and the example tests read.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "frame/catalogue.h"

namespace korvel_tool {

// A worked example: the arguments exactly as passed (code page 1252
// bytes, written with \xNN escapes) and the answer they give.
struct HelpExample {
  std::string_view args[5];
  int argc;
  std::string_view answer;
  bool null_answer;  // the function answers a null pointer
};

struct HelpRow {
  std::string_view name;     // catalogue name
  std::string_view args;     // argument names in order, separated by ", "
  std::string_view writes;   // "" or which arguments it writes into, and how
  HelpExample examples[2];
  int example_count = 0;
  // Examples that depend on files, the clock or earlier calls are shown
  // but not run by the example test.
  bool examples_need_setup = false;
  // The answers are code page 850 bytes (the French month names), and are
  // shown as such.
  bool answer_cp850 = false;
};

std::span<const HelpRow> help_table();

// What each argument holds: one line per argument, in the order of the
// row's argument names.
struct HelpArgNotes {
  std::string_view name;  // catalogue name
  std::string_view notes[5];
};

std::span<const HelpArgNotes> help_arg_notes();

// A function as the help shows it: its entry of the table of functions
// and its help row (null when it has none).
struct HelpFunction {
  const korvel::CatalogueEntry* entry;
  const HelpRow* row;
  const HelpArgNotes* notes;  // null when it has none
};

// Every function of the table, in the table's order.
std::span<const HelpFunction> help_functions();

// A result buffer of the library, for the sizes the help shows.
struct BufferSize {
  std::string_view module;  // owning module, or "own" for a function's own array
  std::string_view name;
  int bytes;
};

std::span<const BufferSize> buffer_sizes();

}  // namespace korvel_tool
