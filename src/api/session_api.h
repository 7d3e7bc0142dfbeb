// The public session: the library's session and what the checked
// interface keeps of the last call.
#pragma once

#include <string>
#include <vector>

#include "frame/catalogue.h"
#include "frame/checks.h"
#include "frame/session.h"
#include "korvel.h"

struct korvel_session {
  korvel_session();

  korvel::Session session;
  // Each function's checks by its place in the catalogue (null for none),
  // found once when the session is made rather than on every call.
  std::vector<const korvel::CheckRow*> checks;
  std::string reason;  // the last call's reason, with the function's name in front
  std::string args;    // the copies of the last call's arguments, back to back
  // The function of the last call: a run of calls of one function finds
  // it again with one comparison of the name.
  const korvel::CatalogueEntry* last = nullptr;
};
