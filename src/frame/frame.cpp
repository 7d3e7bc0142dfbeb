// The catalogue's own function and the four functions that do no work.
#include <cstring>

#include "frame/session.h"
#include "frame/catalogue.h"
#include "frame/export.h"
#include "frame/letters.h"
#include "frame/out.h"

namespace korvel {
namespace {

const char* numparam(char* cad) {
  // The argument is raised in place, as the names are written; a name too
  // long for bufcad is never a catalogue name.
  std::size_t len = std::strlen(cad);
  for (std::size_t i = 0; i < len; ++i) cad[i] = upper_letter(cad[i]);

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
