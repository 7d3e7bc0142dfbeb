// How every function of korvel.h meets its session. An Entry takes the
// session for the length of one call, so that a second thread entering
// it meanwhile is refused as busy instead of sharing its buffers; it
// starts the session's reason afresh, takes the call's reason and hands
// out the state the session keeps for the families. The families'
// functions of korvel.h go through enter() and see nothing else of a
// session.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "frame/out.h"
#include "korvel.h"

namespace korvel {
struct Session;
}

namespace korvel::api {

// A null argument reads as the empty text.
inline std::string_view text_of(const char* p) { return p ? std::string_view(p) : std::string_view(); }

// What every entry touches of a session: the public session is built on
// it (api/session_api.h).
struct Door {
  Door();
  // Taken by the call in progress: one thread at a time.
  mutable std::atomic<bool> in_use{false};
  std::string reason;  // the last call's, the function's name in front
  // This session's number among those the process made: a thread's note
  // of a refusal never names a later session made at the same address.
  const unsigned long long serial;
};

// A session as its door; null for null.
Door* door_of(korvel_session* s);

namespace detail {
#if defined(__ELF__)
#define KORVEL_ENTRY_TLS __attribute__((tls_model("initial-exec")))
#else
#define KORVEL_ENTRY_TLS
#endif
// The session this thread was last refused as busy (and its serial):
// until the thread enters it, korvel_reason tells it that refusal, since
// the session's own reason belongs to the thread inside.
extern thread_local constinit KORVEL_ENTRY_TLS const Door* refused_on;
}  // namespace detail

class Entry {
 public:
  // `fn` is the name a reason starts with ("korvel_slip_read: ..."). A
  // null session is a call without one: statuses still tell, reasons are
  // dropped.
  Entry(Door* d, const char* fn) noexcept : fn_(fn) {
    if (!d) return;
    if (d->in_use.exchange(true, std::memory_order_acquire)) {
      refuse(d);
      return;
    }
    if (detail::refused_on == d) detail::refused_on = nullptr;
    d_ = d;
    d->reason.clear();
  }
  Entry(korvel_session* s, const char* fn) noexcept : Entry(door_of(s), fn) {}
  ~Entry() {
    if (d_) d_->in_use.store(false, std::memory_order_release);
  }
  Entry(const Entry&) = delete;
  Entry& operator=(const Entry&) = delete;

  // False when another thread is in a call on the session: the call then
  // touches nothing and answers KORVEL_SESSION_BUSY.
  bool taken() const { return !busy_; }

  int ok() { return KORVEL_OK; }
  // The reason "fn: why"; answers status. Sized once and written in
  // place: a string kept from the session's earlier calls has the room.
  int fail(int status, std::string_view why) {
    if (!d_) return status;
    const std::string_view fn(fn_);
    std::string& r = d_->reason;
    r.resize(fn.size() + 2 + why.size());
    Out(r.data(), r.size() + 1).append(fn).append(": ").append(why).finish();
    return status;
  }
  int no_struct() { return fail(KORVEL_OUT_OF_BOUNDS, "no struct to fill (a null pointer)"); }
  // A filled struct's status: OK when valid, else refused with its
  // problems as one reason.
  template <class Filled>
  int problems(const Filled& out) {
    if (out.valid) return ok();
    if (d_) {
      std::string& r = named_reason();
      for (int i = 0; i < out.problem_count; ++i) r.append(i ? "; " : "").append(out.problems[i]);
    }
    return KORVEL_REFUSED;
  }

  // The state of the session's calls (every family's and the platform
  // layer's, frame/session.h), or null without a session.
  Session* state() const;

 private:
  // Marks the call refused as busy and notes it for korvel_reason; kept
  // out of the way.
  [[gnu::cold]] void refuse(const Door* d) noexcept;
  // The reason set to "fn: ", for the rest to be appended.
  std::string& named_reason() {
    d_->reason.assign(fn_).append(": ");
    return d_->reason;
  }

  Door* d_ = nullptr;  // null without a session, or when busy
  const char* fn_;
  bool busy_ = false;
};

// Runs body(entry) with the session taken, or answers busy.
template <class Body>
int enter(korvel_session* s, const char* fn, Body&& body) {
  Entry e(s, fn);
  if (!e.taken()) return KORVEL_SESSION_BUSY;
  return body(e);
}

}  // namespace korvel::api
