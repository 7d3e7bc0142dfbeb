// The session: every piece of the library's mutable state. The exports
// run on the process's default session; the checked interface runs each
// call on the caller's. Engines reach the session of the call they serve
// through current(), which the checked interface points at the caller's
// session for the length of a call, on that thread only.
#pragma once

#include "frame/buffers.h"
#include "frame/verdict.h"
#include "numtext/state.h"
#include "services/state.h"
#include "slip/state.h"
#include "text/state.h"

namespace korvel {

// What the platform layer keeps between calls.
struct PlatformState {
  // The offset from UTC that the last local-time conversion found: most
  // calls in a run ask for nearby dates, so it is usually right and saves
  // a conversion. Any value only changes which moment is tried first.
  long last_offset = 0;
};

// The result buffers are the session's base, so that an engine names
// current().Korvel32.bufcad; the families' state follows. A session is
// made value-initialised (Session()), which zeroes every buffer and every
// array the members' initialisers leave alone, as the process's data
// started zeroed.
struct Session : Buffers {
  // What the checked interface says of the call in progress.
  Verdict verdict;
  services::ServicesState services;
  numtext::NumtextState numtext;
  text::TextState text;
  slip::SlipState slip;
  PlatformState platform;
};

namespace detail {
// constinit: known to need no initialisation code, so every access is a
// plain thread-local one (without it, GCC 12's null check on the
// access through the initialisation wrapper misfires in programs that
// link the library's code under the undefined-behaviour sanitizer).
// Initial-exec where the platform has it: the library is loaded with its
// host or by dlopen at start-up, and every access is then one load off
// the thread pointer instead of a call to the TLS resolver.
#if defined(__ELF__)
#define KORVEL_TLS_MODEL __attribute__((tls_model("initial-exec")))
#else
#define KORVEL_TLS_MODEL
#endif
extern thread_local constinit KORVEL_TLS_MODEL Session* current_session;
}

// The session of the call in progress on this thread.
inline Session& current() { return *detail::current_session; }

inline char* BufferRef::get() const {
  return reinterpret_cast<char*>(static_cast<Buffers*>(detail::current_session)) + offset;
}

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
