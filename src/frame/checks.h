// Where the checked interface finds a function's checks. Each family
// keeps its functions' checks beside their code, in its checks.cpp, as a
// table of rows in name order.
#pragma once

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

std::span<const CheckRow> frame_checks();
std::span<const CheckRow> checkdigits_checks();
std::span<const CheckRow> barcodes_checks();
std::span<const CheckRow> dates_checks();
std::span<const CheckRow> numtext_checks();
std::span<const CheckRow> text_checks();
std::span<const CheckRow> services_checks();

// The row of the function of that name, or null when it has no checks.
const CheckRow* find_checks(std::string_view name);
// The same, looking only at the checks of its family (the table of
// functions' family column): the checked interface's quick way.
const CheckRow* find_checks(std::string_view name, std::string_view family);

}  // namespace korvel
