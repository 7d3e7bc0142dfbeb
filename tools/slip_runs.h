// Runs of slips through one process: `korvel slip read -` (a typed line
// or barcode a line of standard input), `korvel slip read --batch FILE`
// and `korvel slip build --batch FILE` (tab-separated fields under a
// header line naming them). Each item is answered as it is done, a bad
// one with its problems, and the run goes on.
#pragma once

#include <cstddef>
#include <string>

#include "library.h"

namespace korvel_tool {

// The longest item line a run takes, in bytes (its line end not counted):
// far more than any slip's fields, little enough never to hold a stream
// sent by mistake.
constexpr std::size_t kSlipLineLimit = 1024;

struct SlipRun {
  std::string file;          // "-" for standard input
  bool json = false;         // JSON Lines; else plain lines
  const std::string* ref = nullptr;  // read: the reference date of items without their own
  bool utility = false;      // build: items without a utility column are utility slips
};

// Answer the command's exit status: 0 every item valid, 1 some invalid
// (or the input unreadable), 2 a usage error (the header, the file).
int slip_read_stdin(const Library& lib, const SlipRun& run);
int slip_read_batch(const Library& lib, const SlipRun& run);
int slip_build_batch(const Library& lib, const SlipRun& run);

// A reason of the checked interface in the command's own words, without
// the C function's name in front.
std::string in_own_words(std::string reason);

}  // namespace korvel_tool
