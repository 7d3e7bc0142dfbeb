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

constexpr std::size_t code_of(std::string_view b) {
  return static_cast<std::size_t>(100 * (b[0] - '0') + 10 * (b[1] - '0') + (b[2] - '0'));
}

// Each bank code's first layout and how many it has, and its bank: a
// slip's bank is looked up on every reading and every building.
struct Run {
  unsigned char first = 0, count = 0, bank = 0;
};
constexpr auto kByCode = [] {
  std::array<Run, 1000> t{};
  for (std::size_t i = 0; i < std::size(kLayouts); ++i) {
    const std::string_view b = kLayouts[i].bank;
    Run& r = t[code_of(b)];
    if (r.count == 0) r.first = static_cast<unsigned char>(i);
    ++r.count;
  }
  for (std::size_t i = 0; i < std::size(kBanks); ++i) t[code_of(kBanks[i].code)].bank = static_cast<unsigned char>(i + 1);
  return t;
}();

// The run of a bank code, or none for a text that is not 3 digits.
const Run* run_of(std::string_view bank) {
  if (bank.size() != 3) return nullptr;
  for (char c : bank)
    if (c < '0' || c > '9') return nullptr;
  return &kByCode[code_of(bank)];
}

}  // namespace

std::span<const Layout> layouts_of(std::string_view bank) {
  const Run* r = run_of(bank);
  if (!r) return {};
  return {kLayouts + r->first, r->count};
}

const Bank* bank_of(std::string_view code) {
  const Run* r = run_of(code);
  return r && r->count != 0 && r->bank != 0 ? &kBanks[r->bank - 1] : nullptr;
}

bool is_input_name(std::string_view name) {
  for (const Layout& l : kLayouts)
    for (const Input& i : l.inputs)
      if (!i.name.empty() && i.name == name) return true;
  return false;
}

}  // namespace korvel::slip::banks
