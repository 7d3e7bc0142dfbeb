// The reason a family's function of the checked interface keeps on the
// session: always after the function's name, cleared by a clean call.
#pragma once

#include <string_view>

#include "api/session_api.h"

namespace korvel::api {

// A null argument reads as the empty text.
inline std::string_view text_of(const char* p) { return p ? std::string_view(p) : std::string_view(); }

inline void say(korvel_session* s, const char* fn, std::string_view reason) {
  if (!s) return;
  s->reason.assign(fn);
  s->reason += ": ";
  s->reason += reason;
}

inline void clean(korvel_session* s) {
  if (s) s->reason.clear();
}

inline int no_struct(korvel_session* s, const char* fn) {
  say(s, fn, "no struct to fill (a null pointer)");
  return KORVEL_OUT_OF_BOUNDS;
}

// A filled struct's status: its problems, if any, as one reason.
template <class Filled>
int problems_status(korvel_session* s, const char* fn, const Filled& out) {
  if (out.valid) {
    clean(s);
    return KORVEL_OK;
  }
  if (s) {
    s->reason.assign(fn);
    s->reason += ": ";
    for (int i = 0; i < out.problem_count; ++i) {
      if (i) s->reason += "; ";
      s->reason += out.problems[i];
    }
  }
  return KORVEL_REFUSED;
}

}  // namespace korvel::api
