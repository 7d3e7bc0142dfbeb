// The banks' table: its rows are bank_rows.h.
#include "slip/bank_table.h"

#include <array>

#include "slip/bank_rows.h"

namespace korvel::slip::banks {

using rows::kBanks;
using rows::kLayouts;

std::span<const Bank> bank_list() { return kBanks; }
std::span<const Layout> layout_list() { return kLayouts; }

namespace {

// Each bank code's first layout and how many it has: a slip's bank is
// looked up on every reading.
struct Run {
  unsigned char first = 0, count = 0;
};
constexpr auto kByCode = [] {
  std::array<Run, 1000> t{};
  for (std::size_t i = 0; i < std::size(kLayouts); ++i) {
    const std::string_view b = kLayouts[i].bank;
    Run& r = t[static_cast<std::size_t>(100 * (b[0] - '0') + 10 * (b[1] - '0') + (b[2] - '0'))];
    if (r.count == 0) r.first = static_cast<unsigned char>(i);
    ++r.count;
  }
  return t;
}();

}  // namespace

std::span<const Layout> layouts_of(std::string_view bank) {
  if (bank.size() != 3) return {};
  for (char c : bank)
    if (c < '0' || c > '9') return {};
  const Run r = kByCode[static_cast<std::size_t>(100 * (bank[0] - '0') + 10 * (bank[1] - '0') + (bank[2] - '0'))];
  return {kLayouts + r.first, r.count};
}

const Bank* bank_of(std::string_view code) {
  const auto layouts = layouts_of(code);
  if (layouts.empty()) return nullptr;
  for (const Bank& b : kBanks)
    if (b.code[0] == code[0] && b.code[1] == code[1] && b.code[2] == code[2]) return &b;
  return nullptr;
}

bool is_input_name(std::string_view name) {
  for (const Layout& l : kLayouts)
    for (const Input& i : l.inputs)
      if (!i.name.empty() && i.name == name) return true;
  return false;
}

}  // namespace korvel::slip::banks
