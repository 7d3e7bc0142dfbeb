#include "frame/checks.h"

namespace korvel {

namespace {

constexpr FamilyChecks kFamilies[] = {
#define KORVEL_FAMILY(FAMILY) {#FAMILY, FAMILY##_checks},
#include "korvel/family_rows.inc"
#undef KORVEL_FAMILY
};

const CheckRow* find_in(std::span<const CheckRow> rows, std::string_view name) {
  // Bound by reference, because the address returned must be that of the family's own row, not of
  // a loop copy.
  for (const CheckRow& row : rows)
    if (row.name == name) return &row;
  return nullptr;
}

}  // namespace

std::span<const FamilyChecks> family_checks() { return kFamilies; }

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
