// Local time and sleeping on Windows.
//
// The C runtime converts local time only from 1970 to the year 3000; the
// callers accept the years 1 to 9999, as the C library does on other
// systems. Outside the runtime's range the conversion is the calendar's
// own arithmetic with the offset of the system's time zone for that
// moment (its standard offset before 1601, where the system's time-zone
// functions stop).
#include <windows.h>

#include <time.h>

#include <climits>
#include <ctime>

#include "frame/civil_days.h"
#include "frame/platform_time.h"

namespace korvel::platform {
namespace {

// Seconds since 1970 of a SYSTEMTIME, and back for the years it holds.
long long seconds_of(const SYSTEMTIME& s) {
  return days_from_civil(s.wYear, s.wMonth, s.wDay) * kDay + s.wHour * 3600LL + s.wMinute * 60LL +
         s.wSecond;
}

bool system_time_of(long long secs, SYSTEMTIME& s) {
  const long long days = floor_div(secs, kDay), rest = secs - days * kDay;
  const Civil c = civil_from_days(days);
  if (c.y < 1601 || c.y > 30827) return false;
  s = SYSTEMTIME{};
  s.wYear = static_cast<WORD>(c.y);
  s.wMonth = static_cast<WORD>(c.m);
  s.wDay = static_cast<WORD>(c.d);
  s.wDayOfWeek = static_cast<WORD>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  s.wHour = static_cast<WORD>(rest / 3600);
  s.wMinute = static_cast<WORD>(rest / 60 % 60);
  s.wSecond = static_cast<WORD>(rest % 60);
  return true;
}

// The zone's offset from UTC without daylight saving, in seconds.
long long standard_offset() {
  TIME_ZONE_INFORMATION tz;
  if (GetTimeZoneInformation(&tz) == TIME_ZONE_ID_INVALID) return 0;
  return -60LL * (tz.Bias + tz.StandardBias);
}

// The local wall-clock seconds at UTC seconds t.
long long wall_of(long long t) {
  SYSTEMTIME utc, local;
  if (system_time_of(t, utc) && SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
    return seconds_of(local);
  return t + standard_offset();
}

// The UTC seconds of local wall-clock seconds.
long long utc_of(long long wall) {
  SYSTEMTIME local, utc;
  if (system_time_of(wall, local) && TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc))
    return seconds_of(utc);
  return wall - standard_offset();
}

// Local broken-down time by the calendar's arithmetic.
bool local_by_arithmetic(long long t, std::tm& out) {
  constexpr long long kLimit = 400000LL * 366 * kDay;  // far beyond the years 1 to 9999
  if (t < -kLimit || t > kLimit) return false;
  const long long wall = wall_of(t);
  broken_down(wall, out);
  out.tm_isdst = wall - t != standard_offset();
  return true;
}

}  // namespace

long long now() { return static_cast<long long>(std::time(nullptr)); }

bool local_time(long long t, std::tm& out) {
  const std::time_t tt = static_cast<std::time_t>(t);  // 64 bits in both DLLs
  if (localtime_s(&out, &tt) == 0) return true;
  return local_by_arithmetic(t, out);
}

bool normalise_local(std::tm& tm) {
  std::tm asked = tm;
  std::time_t t = std::mktime(&tm);
  if (t != static_cast<std::time_t>(-1)) return true;
  // Out of the runtime's range (or one second before 1970): carry the
  // fields by hand, months into years first, then the rest into days.
  tm = asked;
  const long long wall =
      wall_seconds(tm.tm_year, tm.tm_mon, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return local_by_arithmetic(utc_of(wall), tm);
}

void sleep_monotonic(std::chrono::nanoseconds d) {
  if (d <= std::chrono::nanoseconds::zero()) return;
  // The performance counter is the system's monotonic clock: a change of
  // the wall clock does not move it.
  LARGE_INTEGER frequency, start, now;
  if (!QueryPerformanceFrequency(&frequency) || !QueryPerformanceCounter(&start)) return;
  const long double ticks_per_ns = static_cast<long double>(frequency.QuadPart) / 1e9L;
  const long double wait = static_cast<long double>(d.count()) * ticks_per_ns;
  for (;;) {
    QueryPerformanceCounter(&now);
    long double left_ticks = wait - static_cast<long double>(now.QuadPart - start.QuadPart);
    if (left_ticks <= 0) return;
    // Whole milliseconds, rounded up so the wait never ends early; the
    // loop sleeps again should the system wake it before its time.
    long double left_ms = left_ticks / ticks_per_ns / 1e6L;
    DWORD ms = left_ms >= 86400000.0L ? 86400000u : static_cast<DWORD>(left_ms) + 1;
    Sleep(ms);
  }
}

}  // namespace korvel::platform
