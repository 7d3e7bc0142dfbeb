// The proleptic Gregorian calendar as a count of days from 1970-01-01, for
// the platform files that carry broken-down times by hand.
#pragma once

#include <cstdint>
#include <ctime>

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

// Days from 1970-01-01 within which civil_from_days takes the short road.
inline constexpr long long kFastCivilFirst = -12699422, kFastCivilLast = 1061042400;

// The date of a day in that range, in 32-bit unsigned steps with
// multiplications only (Neri and Schneider's Euclidean affine functions),
// a calendar shifted forward by 82 cycles of 400 years so every step
// stays non-negative.
constexpr Civil civil_from_days_fast(long long n) {
  constexpr std::uint32_t shift = 82, k = 719468 + 146097 * shift, l = 400 * shift;
  const std::uint32_t n1 = 4 * static_cast<std::uint32_t>(n + k) + 3;
  const std::uint32_t century = n1 / 146097;
  const std::uint32_t n2 = n1 % 146097 / 4 * 4 + 3;
  const std::uint64_t p2 = std::uint64_t{2939745} * n2;
  const std::uint32_t year_of_century = static_cast<std::uint32_t>(p2 >> 32);
  const std::uint32_t day_of_year = static_cast<std::uint32_t>(p2) / 2939745 / 4;
  const std::uint32_t n3 = 2141 * day_of_year + 197913;
  const std::uint32_t m = n3 >> 16, d = (n3 & 0xFFFF) / 2141 + 1;
  const std::uint32_t january_on = day_of_year >= 306;  // the shifted year starts in March
  return {static_cast<long long>(100 * century + year_of_century + january_on) - l,
          january_on ? m - 12 : m, d};
}

constexpr Civil civil_from_days(long long z) {
  if (z >= kFastCivilFirst && z <= kFastCivilLast) return civil_from_days_fast(z);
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

// The broken-down time of wall-clock seconds from 1970, every field but
// tm_isdst (and tm_gmtoff where there is one), which the caller knows.
inline void broken_down(long long wall, std::tm& out) {
  const long long days = floor_div(wall, kDay), rest = wall - days * kDay;
  const Civil c = civil_from_days(days);
  out = std::tm{};
  out.tm_year = static_cast<int>(c.y - 1900);
  out.tm_mon = static_cast<int>(c.m - 1);
  out.tm_mday = static_cast<int>(c.d);
  out.tm_hour = static_cast<int>(rest / 3600);
  out.tm_min = static_cast<int>(rest / 60 % 60);
  out.tm_sec = static_cast<int>(rest % 60);
  out.tm_wday = static_cast<int>(((days % 7) + 11) % 7);
  out.tm_yday = static_cast<int>(days - days_from_civil(c.y, 1, 1));
}

}  // namespace korvel::platform
