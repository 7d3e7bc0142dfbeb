#include "frame/catalogue.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace korvel {

namespace {

constexpr CatalogueEntry make_entry(std::string_view name, int count, std::string_view family,
                                    std::string_view heading, std::string_view answer,
                                    std::string_view also, std::string_view writes,
                                    std::string_view state, std::string_view summary,
                                    std::size_t row) {
  ArgWrites w = parse_writes(writes);
  CatalogueEntry e{name, count, family, heading, answer, also, writes, state, summary, {}, row, 0, w.mask, {}};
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

// The flags of each row, in the same order.
constexpr std::string_view kFlags[] = {
#define KORVEL_FUNCTION_MORE(NAME, WRITTEN, FLAGS, ARGS) FLAGS,
#include "korvel/function_more_rows.inc"
#undef KORVEL_FUNCTION_MORE
};
static_assert(std::size(kFlags) == kCount);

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
  for (auto& e : rows) e.flags = kFlags[e.row];
  std::sort(rows.begin(), rows.end(),
            [](const CatalogueEntry& a, const CatalogueEntry& b) { return a.name < b.name; });
  for (std::size_t i = 0; i < kCount; ++i) rows[i].index = i;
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

// An open-addressing table of the names by their hash, built at compile
// time: a look-up reads the name once, then compares one entry.
constexpr std::size_t kMaxName = 15;  // longer names are no function's
constexpr std::size_t kSlots = 512;   // a power of two, well above twice the rows
static_assert(kSlots >= 2 * kCount);

constexpr std::uint32_t hash_step(std::uint32_t h, unsigned char c) { return (h ^ c) * 16777619u; }
constexpr std::uint32_t kHashStart = 2166136261u;
// The low bits pick the slot: fold the high ones in.
constexpr std::uint32_t hash_end(std::uint32_t h) { return h ^ (h >> 15) ^ (h >> 23); }

constexpr std::array<std::uint16_t, kSlots> hash_slots() {
  std::array<std::uint16_t, kSlots> slots{};  // entry index + 1; 0 is empty
  for (std::size_t i = 0; i < kCount; ++i) {
    std::uint32_t h = kHashStart;
    for (char c : kCatalogue[i].name) h = hash_step(h, static_cast<unsigned char>(c));
    std::size_t at = hash_end(h) & (kSlots - 1);
    while (slots[at] != 0) at = (at + 1) & (kSlots - 1);
    slots[at] = static_cast<std::uint16_t>(i + 1);
  }
  return slots;
}
constexpr std::array<std::uint16_t, kSlots> kSlotsByHash = hash_slots();

constexpr bool names_fit() {
  for (const CatalogueEntry& e : kCatalogue)
    if (e.name.size() > kMaxName) return false;
  return true;
}
static_assert(names_fit(), "functions.tsv: a name longer than the look-up reads");

}  // namespace

std::span<const CatalogueEntry> catalogue() { return kCatalogue; }

const CatalogueEntry* find_in_catalogue(const char* name) {
  std::uint32_t h = kHashStart;
  std::size_t n = 0;
  for (; name[n]; ++n) {
    if (n == kMaxName) return nullptr;
    h = hash_step(h, static_cast<unsigned char>(name[n]));
  }
  for (std::size_t at = hash_end(h) & (kSlots - 1); kSlotsByHash[at] != 0; at = (at + 1) & (kSlots - 1)) {
    const CatalogueEntry& e = kCatalogue[kSlotsByHash[at] - 1];
    if (e.name.size() == n && std::char_traits<char>::compare(e.name.data(), name, n) == 0) return &e;
  }
  return nullptr;
}

// The same table of hashes: NUMPARAM looks a name up on every call, and
// a binary search over the catalogue's wide rows costs a fifth more.
const CatalogueEntry* find_in_catalogue(std::string_view name) {
  if (name.size() > kMaxName) return nullptr;
  std::uint32_t h = kHashStart;
  for (char c : name) h = hash_step(h, static_cast<unsigned char>(c));
  for (std::size_t at = hash_end(h) & (kSlots - 1); kSlotsByHash[at] != 0; at = (at + 1) & (kSlots - 1)) {
    const CatalogueEntry& e = kCatalogue[kSlotsByHash[at] - 1];
    if (e.name == name) return &e;
  }
  return nullptr;
}

}  // namespace korvel
