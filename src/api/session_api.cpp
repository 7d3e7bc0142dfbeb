// The session half of the checked interface.
#include "api/session_api.h"

#include <new>

#include "frame/catalogue.h"

korvel_session::korvel_session() : session() {
  auto all = korvel::catalogue();
  checks.reserve(all.size());
  // A function without checks still pushes its null, so that positions match the catalogue's:
  // korvel_call looks here by the entry's index.
  for (const auto& e : all) checks.push_back(korvel::find_checks(e.name, e.family));
}

KORVEL32_API korvel_session* korvel_session_new(void) {
  try {
    return new korvel_session();
  } catch (...) {  // out of memory
    return nullptr;
  }
}

KORVEL32_API void korvel_session_free(korvel_session* s) { delete s; }
