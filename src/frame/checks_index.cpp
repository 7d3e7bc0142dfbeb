/*
 * Finds a function's check row by scanning the families' row tables one after another, or just the
 * table of a family the caller names.
 */
#include <array>

#include "frame/checks.h"

namespace korvel {

namespace {

struct FamilyChecks {
  std::string_view family;  // the folder of src/, as the table of functions names it
  // A function pointer, since the accessors are not constexpr: the table holds their addresses at
  // compile time and calls them at each look-up.
  std::span<const CheckRow> (*rows)();
};

constexpr std::array<FamilyChecks, 7> kFamilies = {{
    {"frame", frame_checks},
    {"checkdigits", checkdigits_checks},
    {"barcodes", barcodes_checks},
    {"dates", dates_checks},
    {"numtext", numtext_checks},
    {"text", text_checks},
    {"services", services_checks},
}};

const CheckRow* find_in(std::span<const CheckRow> rows, std::string_view name) {
  // Bound by reference, because the address returned must be that of the family's own row, not of
  // a loop copy.
  for (const CheckRow& row : rows)
    if (row.name == name) return &row;
  return nullptr;
}

}  // namespace

const CheckRow* find_checks(std::string_view name) {
  for (const FamilyChecks& f : kFamilies)
    if (const CheckRow* row = find_in(f.rows(), name)) return row;
  return nullptr;
}

const CheckRow* find_checks(std::string_view name, std::string_view family) {
  for (const FamilyChecks& f : kFamilies)
    if (f.family == family) return find_in(f.rows(), name);
  return nullptr;
}

}  // namespace korvel
