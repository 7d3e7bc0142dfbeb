#include "api/entry.h"

#include "api/session_api.h"
#include "frame/out.h"

namespace korvel::api {

thread_local constinit KORVEL_ENTRY_TLS const Door* detail::refused_on = nullptr;

namespace {

// The serial of the session of this thread's last refusal as busy, and
// the refusal's reason.
thread_local constinit unsigned long long refused_serial = 0;
thread_local constinit char refused_reason[160] = {};

// The sessions made so far.
std::atomic<unsigned long long> sessions_made{0};

constexpr char kInUse[] = "the session is in use by another thread's call";

}  // namespace

Door::Door() : serial(sessions_made.fetch_add(1, std::memory_order_relaxed) + 1) {}

Door* door_of(korvel_session* s) { return s; }

void Entry::refuse(const Door* d) noexcept {
  busy_ = true;
  detail::refused_on = d;
  refused_serial = d->serial;
  Out out(refused_reason);
  if (fn_) out.append(fn_).append(": ");
  out.append(kInUse).append("; a session is for one thread at a time").finish();
}

Session* Entry::state() const { return d_ ? &static_cast<korvel_session*>(d_)->session : nullptr; }

}  // namespace korvel::api

// The last call's reason. A thread refused as busy gets that refusal's
// reason; a thread asking while another is inside gets the fact, since
// the session's text is being written.
KORVEL32_API const char* korvel_reason(const korvel_session* s) {
  if (!s) return "";
  const korvel::api::Door* d = s;
  if (korvel::api::detail::refused_on == d && korvel::api::refused_serial == d->serial)
    return korvel::api::refused_reason;
  if (d->in_use.exchange(true, std::memory_order_acquire)) return korvel::api::kInUse;
  const char* r = d->reason.c_str();
  d->in_use.store(false, std::memory_order_release);
  return r;
}
