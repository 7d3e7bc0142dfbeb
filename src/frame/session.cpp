#include "frame/session.h"

namespace korvel {

namespace {
Session the_default_session;
}

// Every thread starts on the default session; constant-initialised, so
// it is right before any constructor runs.
thread_local constinit Session* detail::current_session = &the_default_session;

Session& default_session() { return the_default_session; }

void report_failure(Status status, std::string_view reason) {
  current().verdict.report(status, reason);
}

}  // namespace korvel
