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

struct CheckRow {
  std::string_view name;      // the function's exported name
  Checks checks;
  std::string_view bounds;    // what `before` checks, one line per check, for the help
  std::string_view refusals;  // what `after` reports, one line per check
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
