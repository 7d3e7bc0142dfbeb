// The public session: the library's session and what the checked
// interface keeps of the last call.
#pragma once

#include <string>

#include "frame/session.h"
#include "korvel.h"

struct korvel_session {
  korvel::Session session;
  std::string reason;  // the last call's reason, with the function's name in front
  std::string args;    // the copies of the last call's arguments, back to back
};
