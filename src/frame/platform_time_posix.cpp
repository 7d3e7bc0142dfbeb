// Local time and its normalisation on POSIX systems (sleeping is in
// platform_sleep_posix.cpp).
#include "frame/platform_time.h"

#include <time.h>

#include <atomic>
#include <ctime>
#include <limits>

#include "frame/civil_days.h"
#include "frame/session.h"

namespace korvel::platform {
namespace {

// The wall clock that a local broken-down time shows.
long long wall_of(const std::tm& tm) {
  return wall_seconds(tm.tm_year, tm.tm_mon, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// Far beyond the years any caller asks for; keeps the sums below in range.
constexpr long long kWallLimit = 400000LL * 366 * kDay;

// The offset that the last conversion found: most calls in a run ask for
// nearby dates, so it is usually right and saves a conversion. Any value
// only changes which moment is tried first, never an answer.

// The moment `offset` seconds ahead of UTC gives for `wall`, as local time;
// true when its wall clock is the one asked for.
bool try_offset(long long wall, long offset, std::tm& out) {
  const std::time_t t = static_cast<std::time_t>(wall - offset);
  return localtime_r(&t, &out) != nullptr && wall_of(out) == wall;
}

// The local time whose wall clock is exactly `wall`, through localtime_r
// alone: with the last offset found, else with the offset at the wall
// clock read as UTC. False for a wall clock that a change of offset skips,
// or that an offset change within a day of it makes the guess miss;
// mktime decides those.
bool local_of_wall(long long wall, std::tm& out) {
  if (wall < -kWallLimit || wall > kWallLimit) return false;
  if (try_offset(wall, current().platform.last_offset, out)) return true;
  std::tm probe{};
  const std::time_t guess = static_cast<std::time_t>(wall);
  if (localtime_r(&guess, &probe) == nullptr) return false;
  if (!try_offset(wall, probe.tm_gmtoff, out)) return false;
  current().platform.last_offset = out.tm_gmtoff;
  return true;
}

}  // namespace


long long now() { return static_cast<long long>(std::time(nullptr)); }

bool local_time(long long t, std::tm& out) {
  if (t < std::numeric_limits<std::time_t>::min() || t > std::numeric_limits<std::time_t>::max())
    return false;
  const std::time_t tt = static_cast<std::time_t>(t);
  return localtime_r(&tt, &out) != nullptr;
}

bool normalise_local(std::tm& tm) {
  // mktime reads the zone afresh on every call (with TZ unset, a look at
  // the zone file each time), which costs more than all the rest of a
  // date's work; localtime_r reads it once. A wall clock that exists gets
  // the same fields either way.
  if (tm.tm_isdst < 0) {
    const long long wall =
        wall_seconds(tm.tm_year, tm.tm_mon, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    std::tm out{};
    if (local_of_wall(wall, out)) {
      tm = out;
      return true;
    }
  }
  // -1 is also a valid answer one second before the epoch; the callers ask
  // for times of day that never land there.
  return std::mktime(&tm) != static_cast<std::time_t>(-1);
}

}  // namespace korvel::platform
