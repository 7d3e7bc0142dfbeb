#include "frame/catalogue.h"

#include <algorithm>
#include <array>

namespace korvel {

namespace {

constexpr CatalogueEntry make_entry(std::string_view name, int count, std::string_view family,
                                    std::string_view heading, std::string_view answer,
                                    std::string_view also, std::string_view writes,
                                    std::string_view state, std::string_view summary,
                                    std::size_t row) {
  ArgWrites w = parse_writes(writes);
  CatalogueEntry e{name, count, family, heading, answer, also, writes, state, summary, row, w.mask, {}};
  for (int i = 0; i < kMaxArgs; ++i) e.room[i] = w.room[i];
  return e;
}

// The table's rows, in its order.
constexpr std::string_view kNames[] = {
#define KORVEL_FUNCTION(NAME, ...) #NAME,
#include "korvel/function_rows.inc"
#undef KORVEL_FUNCTION
};
constexpr std::size_t kCount = std::size(kNames);

constexpr std::size_t row_of(std::string_view name) {
  for (std::size_t i = 0; i < kCount; ++i)
    if (kNames[i] == name) return i;
  return kCount;
}

constexpr std::array<CatalogueEntry, kCount> in_name_order() {
  std::array<CatalogueEntry, kCount> rows = {
#define KORVEL_FUNCTION(NAME, COUNT, FAMILY, HEADING, ANSWER, ALSO, WRITES, STATE, SUMMARY) \
  make_entry(#NAME, COUNT, FAMILY, HEADING, ANSWER, ALSO, WRITES, STATE, SUMMARY, row_of(#NAME)),
#include "korvel/function_rows.inc"
#undef KORVEL_FUNCTION
  };
  std::sort(rows.begin(), rows.end(),
            [](const CatalogueEntry& a, const CatalogueEntry& b) { return a.name < b.name; });
  return rows;
}

constexpr std::array<CatalogueEntry, kCount> kCatalogue = in_name_order();

constexpr bool well_formed() {
  for (std::size_t i = 0; i < kCount; ++i) {
    const CatalogueEntry& e = kCatalogue[i];
    if (i > 0 && !(kCatalogue[i - 1].name < e.name)) return false;  // one row per name
    if (!parse_writes(e.writes).ok) return false;
    for (int a = 0; a < kMaxArgs; ++a)
      if (e.writes_arg(a) && a >= e.count) return false;  // writes only arguments it has
  }
  return true;
}
static_assert(well_formed(), "functions.tsv: a name twice, or a writes field that is not "
                             "\"N\" or \"N:SIZE\" for arguments the function has");

}  // namespace

std::span<const CatalogueEntry> catalogue() { return kCatalogue; }

// The table is in name order, so a binary search finds the one entry that
// can be equal; no prefix or trimmed form ever matches.
const CatalogueEntry* find_in_catalogue(std::string_view name) {
  const CatalogueEntry* end = kCatalogue.data() + kCount;
  const CatalogueEntry* e = std::lower_bound(
      kCatalogue.data(), end, name,
      [](const CatalogueEntry& entry, std::string_view n) { return entry.name < n; });
  return e != end && e->name == name ? e : nullptr;
}

}  // namespace korvel
