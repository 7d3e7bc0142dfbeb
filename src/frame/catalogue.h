#pragma once

#include <iterator>
#include <span>
#include <string_view>

namespace korvel {

struct CatalogueEntry {
  std::string_view name;  // exported name, upper case
  int count;              // number of arguments
};

// The catalogue of all 131 exported functions, in name order.
std::span<const CatalogueEntry> catalogue();

// The entry whose name equals `name` byte for byte, or null.
const CatalogueEntry* find_in_catalogue(std::string_view name);

}  // namespace korvel
