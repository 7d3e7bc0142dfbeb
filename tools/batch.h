// `korvel --batch`: one call per line, in one process, as a print run.
#pragma once

#include <cstddef>
#include <string>

#include "library.h"

namespace korvel_tool {

// The longest line a batch takes, in bytes (its line end not counted):
// a longer one is answered ERROR, reported with its number and skipped,
// and the run goes on with the next line.
constexpr std::size_t kMaxLine = 1 << 20;

struct BatchOptions {
  std::string file;  // "-" for standard input
  bool raw = false;
  bool hex = false;
  bool check = false;  // through the checked interface, statuses on stderr
};

// Runs the batch; answers the command's exit status (0 every line
// answered, 1 a line failed or the input could not be read; with check,
// 4 every line answered but some not cleanly).
int run_batch(const Library& lib, const BatchOptions& o);

// Why --check cannot call through this library.
std::string no_checked_interface(const Library& lib);

}  // namespace korvel_tool
