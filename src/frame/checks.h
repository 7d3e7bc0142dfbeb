// Where the checked interface finds a function's checks. Each family
// keeps its functions' checks beside their code, in its checks.cpp, as a
// table of rows in name order that its function <family>_checks()
// answers. Frame finds those functions by the table of functions' family
// column (the build's korvel/family_rows.inc): a family of the table
// without one does not link.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "frame/verdict.h"

namespace korvel {

// A stretch of a bulk call's items, handed to a function's kernel.
struct BulkItems {
  const char* const* args;  // the items' arguments, the function's count each
  std::size_t n;            // the items offered
  char* out;                // the answers so far end at out + at
  std::size_t size;         // 0 without out
  std::size_t at;
  std::size_t* offsets;     // offsets[k + 1]: where item k's answer ends, its NUL included
  int* statuses;
};

// A function's quick way through the items of a bulk call, for a
// function that keeps no state but its answer buffer. Each item whose
// call would be clean gets the answer that call would copy, written
// straight into out, and KORVEL_OK; the kernel stops before the first
// item it leaves to the call (one that is not clean, a null argument, no
// room for the answer) and answers how many it did. It writes nothing of
// the module's: the bulk call calls the export for the last item it did,
// which leaves the answer buffer as the calls one by one would.
using Kernel = std::size_t (*)(BulkItems&);

struct CheckRow {
  std::string_view name;      // the function's exported name
  Checks checks;
  std::string_view bounds;    // what `before` checks, one line per check, for the help
  std::string_view refusals;  // what `after` reports, one line per check
  Kernel kernel = nullptr;    // its quick way through a bulk call, where it has one
};

// Each family's table promises strict name order; its checks.cpp asserts it.
constexpr bool rows_in_name_order(std::span<const CheckRow> rows) {
  for (std::size_t i = 1; i < rows.size(); ++i)
    if (!(rows[i - 1].name < rows[i].name)) return false;
  return true;
}

#define KORVEL_FAMILY(FAMILY) std::span<const CheckRow> FAMILY##_checks();
#include "korvel/family_rows.inc"
#undef KORVEL_FAMILY

struct FamilyChecks {
  std::string_view family;  // the folder of src/, as the table of functions names it
  std::span<const CheckRow> (*rows)();
};

// Every family of the table of functions with its checks.
std::span<const FamilyChecks> family_checks();

// The row of the function of that name, or null when it has no checks.
const CheckRow* find_checks(std::string_view name);
// The same, looking only at the checks of its family (the table of
// functions' family column): the checked interface's quick way.
const CheckRow* find_checks(std::string_view name, std::string_view family);

}  // namespace korvel
