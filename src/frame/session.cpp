#include "frame/session.h"

namespace korvel {

namespace {

// The default session is made when the library is loaded and never
// destroyed: an export may still be called while the process exits (from
// another thread, or from a handler of the host's), and the runtime
// closes the files it holds open at exit, as it always did.
union DefaultSession {
  DefaultSession() : session() {}
  ~DefaultSession() {}
  Session session;
};
DefaultSession the_default;

}  // namespace

// Every thread starts on the default session; constant-initialised, so
// it is right before any constructor runs.
thread_local constinit KORVEL_TLS_MODEL Session* detail::current_session = &the_default.session;

Session& default_session() { return the_default.session; }

void report_failure(Status status, std::string_view reason) {
  current().verdict.report(status, reason);
}

}  // namespace korvel
