// The catalogue's own function and the four functions that do no work.
#include <cstring>

#include "frame/session.h"
#include "frame/catalogue.h"
#include "frame/export.h"
#include "frame/out.h"

namespace korvel {
namespace {

// The constant one-blank answer; callers must not write through it.
const char* blank() { return " "; }

const char* numparam(char* cad) {
  // Upper-case through MINMAI, then copy the answer back over the
  // argument. MINMAI keeps the length, so the copy stays inside cad; a
  // name too long for bufcad (never a catalogue name) gets the rest of
  // its letters raised here, so the argument is upper case throughout.
  std::size_t n = std::strlen(MINMAI(cad));
  std::size_t len = std::strlen(cad);
  std::memcpy(cad, current().Korvel32.bufcad, n < len ? n : len);
  for (std::size_t i = n; i < len; ++i)
    if (cad[i] >= 'a' && cad[i] <= 'z') cad[i] = static_cast<char>(cad[i] - 0x20);

  Out out(current().Korvel32.bufcad);
  out.clear();
  const CatalogueEntry* e = len < sizeof current().Korvel32.bufcad
                                ? find_in_catalogue(std::string_view(cad, len))
                                : nullptr;
  out.put(static_cast<char>('0' + (e ? e->count : 0)));
  return out.finish();
}

}  // namespace
}  // namespace korvel

KORVEL_EXPORT const char* KORVEL32_CALL NUMPARAM(char* cad) { return korvel::numparam(cad); }

KORVEL_EXPORT const char* KORVEL32_CALL WSTAT(const char*) { return korvel::blank(); }
KORVEL_EXPORT const char* KORVEL32_CALL WAFF(const char*, const char*, const char*) { return korvel::blank(); }
KORVEL_EXPORT const char* KORVEL32_CALL UNESAISIE(const char*, const char*, const char*, const char*) {
  return korvel::blank();
}
KORVEL_EXPORT const char* KORVEL32_CALL WAVERT(const char*, const char*, const char*, const char*) {
  return korvel::blank();
}
