// The proleptic Gregorian calendar as a count of days from 1970-01-01, for
// the platform files that carry broken-down times by hand.
#pragma once

namespace korvel::platform {

inline constexpr long long kDay = 86400;

constexpr long long floor_div(long long a, long long b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// Days from 1970-01-01 to y-m-d.
constexpr long long days_from_civil(long long y, long long m, long long d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Civil {
  long long y, m, d;
};

constexpr Civil civil_from_days(long long z) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const long long d = doy - (153 * mp + 2) / 5 + 1;
  const long long m = mp < 10 ? mp + 3 : mp - 9;
  return {yoe + era * 400 + (m <= 2), m, d};
}

// The wall-clock seconds from 1970 that a broken-down time's fields name,
// fields outside their ranges carried as the C library carries them:
// months into years first, then everything else into days and seconds.
constexpr long long wall_seconds(long long year_since_1900, long long mon, long long mday,
                                 long long hour, long long min, long long sec) {
  const long long year = 1900 + year_since_1900 + floor_div(mon, 12);
  const long long days = days_from_civil(year, mon - floor_div(mon, 12) * 12 + 1, 1) + mday - 1;
  return days * kDay + hour * 3600 + min * 60 + sec;
}

}  // namespace korvel::platform
