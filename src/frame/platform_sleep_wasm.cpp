// Sleeping under WebAssembly. Emscripten's clock_nanosleep takes every
// time as a length of time, TIMER_ABSTIME or not, so the POSIX way of
// sleeping until a deadline would sleep as long as the clock has run; here
// each wait is the time left to the deadline, measured on the monotonic
// clock.
#include <time.h>

#include "frame/platform_time.h"

namespace korvel::platform {
namespace {

long long monotonic_ns() {
  timespec t{};
  if (clock_gettime(CLOCK_MONOTONIC, &t) != 0) return -1;
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

}  // namespace

void sleep_monotonic(std::chrono::nanoseconds d) {
  if (d <= std::chrono::nanoseconds::zero()) return;
  const long long start = monotonic_ns();
  if (start < 0) return;
  const long long deadline = start + static_cast<long long>(d.count());
  for (long long now = start; now >= 0 && now < deadline; now = monotonic_ns()) {
    const long long left = deadline - now;
    timespec wait{static_cast<time_t>(left / 1000000000LL), static_cast<long>(left % 1000000000LL)};
    nanosleep(&wait, nullptr);
  }
}

}  // namespace korvel::platform
