// Local time, its normalisation and sleeping on POSIX systems.
#include "frame/platform_time.h"

#include <time.h>

#include <cerrno>
#include <ctime>

namespace korvel::platform {

bool local_time(std::time_t t, std::tm& out) { return localtime_r(&t, &out) != nullptr; }

bool normalise_local(std::tm& tm) {
  // -1 is also a valid answer one second before the epoch; the callers ask
  // for times of day that never land there.
  return std::mktime(&tm) != static_cast<std::time_t>(-1);
}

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
