#include <array>

#include "frame/checks.h"

namespace korvel {

const CheckRow* find_checks(std::string_view name) {
  using Family = std::span<const CheckRow> (*)();
  static constexpr std::array<Family, 7> families = {frame_checks,   checkdigits_checks, barcodes_checks,
                                                     dates_checks,   numtext_checks,     text_checks,
                                                     services_checks};
  for (Family family : families)
    for (const CheckRow& row : family())
      if (row.name == name) return &row;
  return nullptr;
}

}  // namespace korvel
