// The public session: the library's session and what the checked
// interface keeps of the last call.
#pragma once

#include <string>
#include <vector>

#include "api/entry.h"
#include "frame/catalogue.h"
#include "frame/checks.h"
#include "frame/session.h"
#include "korvel.h"

// Its door (who is inside, the last reason) is what every entry of
// korvel.h touches; the rest is the checked call's.
struct korvel_session : korvel::api::Door {
  korvel_session();

  korvel::Session session;
  // Each function's checks by its place in the catalogue (null for none),
  // found once when the session is made rather than on every call.
  std::vector<const korvel::CheckRow*> checks;
  std::string args;    // the copies of the last call's arguments, back to back
  // The function of the last call: a run of calls of one function finds
  // it again with one comparison of the name.
  const korvel::CatalogueEntry* last = nullptr;
};
