// Sleeping on POSIX systems.
#include <time.h>

#include <cerrno>

#include "frame/platform_time.h"

namespace korvel::platform {

void sleep_monotonic(std::chrono::nanoseconds d) {
  if (d <= std::chrono::nanoseconds::zero()) return;
  timespec deadline{};
  if (clock_gettime(CLOCK_MONOTONIC, &deadline) != 0) return;
  const auto secs = std::chrono::duration_cast<std::chrono::seconds>(d);
  deadline.tv_sec += static_cast<time_t>(secs.count());
  deadline.tv_nsec += static_cast<long>((d - secs).count());
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_nsec -= 1000000000L;
    ++deadline.tv_sec;
  }
  // An absolute deadline: a wait resumed after a signal ends when it
  // should have, not later.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}

}  // namespace korvel::platform
