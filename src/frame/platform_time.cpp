#include "frame/platform_time.h"

#include <time.h>

#include <cerrno>
#include <cstdio>

namespace korvel::platform {

std::time_t now() { return std::time(nullptr); }

bool local_time(std::time_t t, std::tm& out) { return localtime_r(&t, &out) != nullptr; }

bool normalise_local(std::tm& tm) {
  // -1 is also a valid answer one second before the epoch; the callers ask
  // for times of day that never land there.
  return std::mktime(&tm) != static_cast<std::time_t>(-1);
}

std::size_t render(const std::tm& tm, char (&out)[kRenderingSize]) {
  static constexpr char days[7][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr char months[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const char* day = tm.tm_wday >= 0 && tm.tm_wday < 7 ? days[tm.tm_wday] : "???";
  const char* month = tm.tm_mon >= 0 && tm.tm_mon < 12 ? months[tm.tm_mon] : "???";
  int n = std::snprintf(out, kRenderingSize, "%.3s %.3s%3d %.2d:%.2d:%.2d %lld\n", day, month,
                        tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 1900LL + tm.tm_year);
  if (n < 0) {
    out[0] = '\0';
    return 0;
  }
  return static_cast<std::size_t>(n) < kRenderingSize ? static_cast<std::size_t>(n)
                                                      : kRenderingSize - 1;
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
