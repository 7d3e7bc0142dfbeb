// The session half of the checked interface.
#include <new>

#include "frame/session.h"
#include "korvel.h"

struct korvel_session {
  korvel::Session session;
  std::string reason;  // the last call's reason, with the function's name
};

KORVEL32_API korvel_session* korvel_session_new(void) { return new (std::nothrow) korvel_session(); }

KORVEL32_API void korvel_session_free(korvel_session* s) { delete s; }

KORVEL32_API const char* korvel_reason(const korvel_session* s) { return s ? s->reason.c_str() : ""; }
