// Letter case of code page 1252 texts and the printer's character table.
#include <array>
#include <cstring>

#include "frame/buffers.h"
#include "frame/export.h"
#include "frame/out.h"

namespace korvel {
namespace {

using Table = std::array<unsigned char, 256>;

// Upper-case form of the accented lower-case letters that MINMAI knows;
// every other byte maps to itself (so ä, ë, ï, ö, ý, ÿ stay as they are).
constexpr Table make_minmai_acento() {
  Table t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
  constexpr unsigned char accented[] = {0xE0, 0xE1, 0xE2, 0xE3, 0xE7, 0xE8, 0xE9,
                                        0xEA, 0xEC, 0xED, 0xEE, 0xF1, 0xF2, 0xF3,
                                        0xF4, 0xF5, 0xF9, 0xFA, 0xFB, 0xFC};
  for (unsigned char c : accented) t[c] = static_cast<unsigned char>(c - 0x20);
  return t;
}
constexpr Table minmai_acento = make_minmai_acento();

// The runtime's case conversion in its default locale: A to Z only.
constexpr char upper_unaccented(char c) { return c >= 'a' && c <= 'z' ? char(c - 0x20) : c; }

const char* minmai(char* cad) {
  Out out(Korvel32::bufcad);
  out.clear();
  for (char* p = cad; *p != '\0'; ++p) {
    auto mapped = static_cast<char>(minmai_acento[static_cast<unsigned char>(*p)]);
    if (mapped != *p) *p = mapped;
    out.put(upper_unaccented(*p));
  }
  return out.finish();
}

}  // namespace
}  // namespace korvel

KORVEL_EXPORT const char* MINMAI(char* cad) { return korvel::minmai(cad); }
