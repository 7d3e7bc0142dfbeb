// The clock, local time and sleeping: the only calls to the operating
// system's time services, in platform_time_posix.cpp and
// platform_time_windows.cpp, platform_time_wasm.cpp and the sleep files
// beside them (a port adds its own).
#pragma once

#include <chrono>
#include <cstddef>
#include <ctime>

namespace korvel::platform {

// Calendar times are seconds from 1970-01-01 UTC in 64 bits, whatever
// the C library's time_t holds (WebAssembly's has 32, which end in 2038).

// The current calendar time.
long long now();

// Calendar time as local broken-down time; false when the conversion
// cannot represent it.
bool local_time(long long t, std::tm& out);

// Normalises a broken-down local time (fields out of their ranges carry
// into the next ones, daylight saving as tm_isdst asks; with tm_isdst -1,
// either reading of an hour that the clock repeats) and rewrites it in
// place; false when the result is outside the calendar-time range.
bool normalise_local(std::tm& tm);

// Room for the standard rendering of a broken-down time: 26 characters
// ("Sun Sep  5 09:05:07 2024\n" and the terminator) for a four-digit year.
inline constexpr std::size_t kRenderingSize = 32;

// The standard rendering, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n" of weekday,
// month, day, time and year. Fields outside their ranges are printed as
// numbers or "???", never read out of a table. Answers its length.
std::size_t render(const std::tm& tm, char (&out)[kRenderingSize]);

// Blocks the calling thread for d on a monotonic clock, so a change of the
// wall clock neither shortens nor lengthens the wait; interruptions by
// signals resume it. A d of zero or less returns at once.
void sleep_monotonic(std::chrono::nanoseconds d);

}  // namespace korvel::platform
