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
// constinit: known to need no initialisation code, so every access is a
// plain thread-local one (without it, GCC 12's null check on the
// access through the initialisation wrapper misfires in programs that
// link the library's code under the undefined-behaviour sanitizer).
extern thread_local constinit Session* current_session;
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
