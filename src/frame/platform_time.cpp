// The time services that are the same on every system; the clock, local
// time, its normalisation and sleeping are in each system's files.
#include "frame/platform_time.h"

#include <cstdio>

namespace korvel::platform {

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

}  // namespace korvel::platform
