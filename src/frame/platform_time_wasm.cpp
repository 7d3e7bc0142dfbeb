// The clock and local time under WebAssembly. Emscripten's time_t has 32
// bits: its localtime_r and mktime wrap past January 2038 without saying
// so. Here calendar times stay in 64 bits and the broken-down fields are
// the calendar's arithmetic; only the zone's offset at a moment comes from
// the host (JavaScript's Date, which reaches 273,000 years either side).
#include <emscripten/emscripten.h>

#include <cmath>

#include "frame/civil_days.h"
#include "frame/platform_time.h"

// The local zone's offset east of UTC, in seconds, at a calendar time;
// NaN where the host's dates end.
EM_JS(double, korvel_zone_offset_at, (double utc_seconds), {
  const minutes = new Date(utc_seconds * 1000).getTimezoneOffset();
  return Number.isNaN(minutes) ? NaN : -minutes * 60;
});

// The host's clock, in whole seconds from 1970.
EM_JS(double, korvel_clock_seconds, (), { return Math.floor(Date.now() / 1000); });

namespace korvel::platform {
namespace {

// Far beyond the years any caller asks for; keeps the sums below in range.
constexpr long long kLimit = 400000LL * 366 * kDay;

bool offset_at(long long t, long long& offset) {
  const double o = korvel_zone_offset_at(static_cast<double>(t));
  if (std::isnan(o)) return false;
  offset = static_cast<long long>(o);
  return true;
}

// The offsets of standard and of summer time in the year of the wall
// clock `wall`: the smaller and the larger of January's and July's.
bool year_offsets(long long wall, long long& standard, long long& summer) {
  const long long year = civil_from_days(floor_div(wall, kDay)).y;
  long long jan, jul;
  if (!offset_at(days_from_civil(year, 1, 1) * kDay, jan) ||
      !offset_at(days_from_civil(year, 7, 1) * kDay, jul))
    return false;
  standard = jan < jul ? jan : jul;
  summer = jan < jul ? jul : jan;
  return true;
}

}  // namespace

long long now() { return static_cast<long long>(korvel_clock_seconds()); }

bool local_time(long long t, std::tm& out) {
  long long offset, standard, summer;
  if (t < -kLimit || t > kLimit || !offset_at(t, offset)) return false;
  const long long wall = t + offset;
  if (!year_offsets(wall, standard, summer)) return false;
  broken_down(wall, out);
  out.tm_isdst = offset != standard ? 1 : 0;
  out.tm_gmtoff = static_cast<long>(offset);
  return true;
}

bool normalise_local(std::tm& tm) {
  const long long wall =
      wall_seconds(tm.tm_year, tm.tm_mon, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  if (wall < -kLimit || wall > kLimit) return false;
  long long offset;
  if (tm.tm_isdst >= 0) {
    // The wall clock read as standard or as summer time, as asked.
    long long standard, summer;
    if (!year_offsets(wall, standard, summer)) return false;
    offset = tm.tm_isdst > 0 ? summer : standard;
  } else {
    // The offset at the wall clock read as UTC, then at the moment that
    // gives: the offset in force there, or for a wall clock that a change
    // of offset skips, the one before it (the time moves on by the change).
    long long guess;
    if (!offset_at(wall, guess) || !offset_at(wall - guess, offset)) return false;
  }
  return local_time(wall - offset, tm);
}

}  // namespace korvel::platform
