// The session half of the checked interface.
#include "api/session_api.h"

#include <new>

KORVEL32_API korvel_session* korvel_session_new(void) { return new (std::nothrow) korvel_session(); }

KORVEL32_API void korvel_session_free(korvel_session* s) { delete s; }

KORVEL32_API const char* korvel_reason(const korvel_session* s) { return s ? s->reason.c_str() : ""; }
