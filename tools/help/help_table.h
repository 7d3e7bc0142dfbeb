// The help text of every function: one row per catalogue name. The rows
// live in one file per family (rows_*.inc) so each family keeps its own;
// help_table.cpp gathers them into the one table that `korvel help`, the
// function reference in docs/ and the example tests read.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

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
  std::string_view family;   // heading it is listed under
  std::string_view purpose;  // one line
  std::string_view args;     // argument names in order, separated by ", "
  // The result buffer it answers in, as "name (Module)" of the buffer table
  // (help/buffer_table.cpp), which also gives the functions sharing it (the
  // bare name will do for a buffer only one module has); "name (its own,
  // N bytes)" for an array of the function's own that nothing shares; or
  // text starting "a constant" for an answer that is no buffer.
  std::string_view buffer;
  // "" or what it keeps between calls; any text marks the function as one
  // whose calls must stay in one process (korvel help and --list).
  std::string_view state;
  std::string_view writes;   // "" or which arguments it writes into, and how
  HelpExample examples[2];
  int example_count;
  // Examples that depend on files, the clock or earlier calls are shown
  // but not run by the example test.
  bool examples_need_setup;
  // The answers are code page 850 bytes (the French month names), and are
  // shown as such.
  bool answer_cp850 = false;
};

std::span<const HelpRow> help_table();

}  // namespace korvel_tool
