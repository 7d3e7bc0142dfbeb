// Blocks of lines packed from the top or against the bottom: ANCHTOP and
// ANCHBOT keep the block of their latest values, ANCHOR builds its own on
// every call.
#include <cstring>
#include <string_view>

#include "frame/session.h"
#include "frame/export.h"
#include "frame/numbers.h"
#include "frame/out.h"
#include "services/service_util.h"

namespace korvel {
namespace {

using services::kValueMax;
using services::kLineMax;
using services::kLines;
using services::SavedBlock;

constexpr std::size_t kAnchorMax = 98;  // a value of ANCHOR

// A value's two parts: before its first ";" and after it.
struct Parts {
  bool has_semicolon;
  std::string_view first, second;
};

Parts split(std::string_view value) {
  std::size_t semi = value.find(';');
  if (semi == std::string_view::npos) return {false, value, value.substr(value.size())};
  return {true, value.substr(0, semi), value.substr(semi + 1)};
}

bool empty_part(std::string_view part) { return part.find_first_not_of(' ') == std::string_view::npos; }



void store(char (&line)[kLineMax + 1], std::string_view part) {
  answer(line, part.substr(0, kLineMax));
}

// Fills the block from its values: from the top, or from the bottom with
// the values and their parts taken in reverse. A value without ";" stops
// the building; false then.
bool build(SavedBlock& b, bool from_bottom) {
  int next = 0;
  for (int k = 0; k < 4; ++k) {
    int v = from_bottom ? 3 - k : k;
    Parts p = split(b.oldc[v]);
    if (!p.has_semicolon) return false;
    std::string_view order[2] = {p.first, p.second};
    if (from_bottom) std::swap(order[0], order[1]);
    for (std::string_view part : order) {
      if (empty_part(part)) continue;
      store(b.linhas[from_bottom ? kLines - 1 - next : next], part);
      ++next;
    }
  }
  return true;
}

const char* anchored(SavedBlock& b, bool from_bottom, const char* const (&c)[4], const char* ln) {
  long line = read_long(ln);
  bool in_block = line >= 1 && line <= kLines;
  bool same = b.built;
  for (int k = 0; k < 4 && same; ++k)
    same = std::strncmp(c[k], b.oldc[k], kValueMax) == 0;
  if (!same) {
    b.built = true;
    for (int k = 0; k < 4; ++k) answer(b.oldc[k], arg_view(c[k], kValueMax));
    for (auto& l : b.linhas) answer(l, " ");
    answer(current().Korvel32.bufstr, " ");
    // The block is built even for a line outside it, so that later calls
    // with the same values answer from it.
    if (!build(b, from_bottom) || !in_block) return current().Korvel32.bufstr;
  }
  if (!in_block) return answer(current().Korvel32.bufstr, " ");
  return answer(current().Korvel32.bufstr, b.linhas[line - 1]);
}

const char* anchor(const char* const (&c)[3], const char* ln, const char* valu) {
  long l = read_long(ln);
  long h = read_long(valu);
  std::string_view parts[6];
  int count = 0;
  for (int k = 0; k < 3; ++k) {
    Parts p = split(arg_view(c[k], kAnchorMax));
    parts[2 * k] = p.first.substr(0, kLineMax);
    parts[2 * k + 1] = p.second.substr(0, kLineMax);
  }
  for (auto part : parts) count += !empty_part(part);

  if (h > 0 && l <= h - count) return answer(current().Korvel32.bufstr, "  ");
  if (h < 0) {
    // Top packing: the non-empty parts on lines 1, 2, ...
    long at = 0;
    for (auto part : parts)
      if (!empty_part(part) && ++at == l) return answer(current().Korvel32.bufstr, part);
    return answer(current().Korvel32.bufstr, " ");
  }
  if (h == 0 || l < 1 || l > h) return answer(current().Korvel32.bufstr, " ");
  // Bottom packing in h lines: the non-empty parts among the first h end on line h.
  long at = h;
  long first = h < 6 ? h : 6;
  for (long k = first - 1; k >= 0; --k) {
    if (empty_part(parts[k])) continue;
    if (at == l) return answer(current().Korvel32.bufstr, parts[k]);
    --at;
  }
  return answer(current().Korvel32.bufstr, "  ");
}

}  // namespace

services::AnchorCheck services::anchor_check(const char* const (&c)[3], long l, long h) {
  std::string_view parts[6];
  for (int k = 0; k < 3; ++k) {
    Parts p = split(arg_view(c[k], kAnchorMax));
    if (!p.has_semicolon) return {AnchorFault::no_semicolon, k + 1};
    parts[2 * k] = p.first;
    parts[2 * k + 1] = p.second;
  }
  long count = 0, within = 0;
  for (long k = 0; k < 6; ++k)
    if (!empty_part(parts[k])) {
      ++count;
      within += k < h;
    }
  if (h == 0 || h > 6) return {AnchorFault::height, 0};
  if (h > 0 && l <= h - count) return {};  // above the block: "  "
  if (h < 0) return l < 1 || l > count ? AnchorCheck{AnchorFault::past_parts, 0} : AnchorCheck{};
  if (l < 1 || l > h) return {AnchorFault::past_height, 0};
  if (l <= h - within) return {AnchorFault::blank_row, 0};
  return {};
}

}  // namespace korvel

KORVEL_EXPORT const char* KORVEL32_CALL ANCHTOP(const char* c1, const char* c2, const char* c3,
                                                const char* c4, const char* ln) {
  const char* const c[4] = {c1, c2, c3, c4};
  return korvel::anchored(korvel::current().services.top_block, false, c, ln);
}
KORVEL_EXPORT const char* KORVEL32_CALL ANCHBOT(const char* c1, const char* c2, const char* c3,
                                                const char* c4, const char* ln) {
  const char* const c[4] = {c1, c2, c3, c4};
  return korvel::anchored(korvel::current().services.bottom_block, true, c, ln);
}
KORVEL_EXPORT const char* KORVEL32_CALL ANCHOR(const char* c1, const char* c2, const char* c3,
                                               const char* ln, const char* valu) {
  const char* const c[3] = {c1, c2, c3};
  return korvel::anchor(c, ln, valu);
}
