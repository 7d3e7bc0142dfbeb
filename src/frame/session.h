// The session: every piece of the library's mutable state. The exports
// run on the process's default session; the checked interface runs each
// call on the caller's. Engines reach the session of the call they serve
// through current(), which the checked interface points at the caller's
// session for the length of a call, on that thread only.
#pragma once

#include "frame/verdict.h"

namespace korvel {

struct Session {
  // What the checked interface says of the call in progress.
  Verdict verdict;
};

namespace detail {
extern thread_local Session* current_session;
}

// The session of the call in progress on this thread.
inline Session& current() { return *detail::current_session; }

// The process's default session, behind the exports.
Session& default_session();

// Points this thread at a session for the length of one call.
class UseSession {
 public:
  explicit UseSession(Session& s) : previous_(detail::current_session) {
    detail::current_session = &s;
  }
  ~UseSession() { detail::current_session = previous_; }
  UseSession(const UseSession&) = delete;
  UseSession& operator=(const UseSession&) = delete;

 private:
  Session* previous_;
};

}  // namespace korvel
