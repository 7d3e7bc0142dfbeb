// The delay of SNOOZE, apart from the wait itself.
#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>

namespace korvel {

// SHIFTDT's reading of its date by input form, and what stopped it.
struct ShiftDate {
  long long y = 0, m = 0, d = 0;
};
enum class ShiftRead { ok, no_form, no_month_name, no_day, nothing_after_day, no_year };
ShiftRead read_shift_date(std::string_view text, long long fmtin, ShiftDate& date);

// A numeric argument of SHIFTDT: its first 31 characters, read as the
// runtime's text-to-long does.
inline constexpr std::size_t kShiftNumberMax = 31;
inline constexpr std::size_t kShiftDateMax = 127;
long long shift_number(std::string_view arg);

// The years SHIFTDT writes, and those DELTADT and FMSDT1 reach.
inline constexpr long long kShiftFirstYear = 1;
inline constexpr long long kLastYear = 9999;
inline constexpr long long kFirstRenderedYear = 1000;

// The longest wait: one day.
inline constexpr std::chrono::seconds kLongestSnooze{86400};

// How long SNOOZE waits for its argument: the seconds it reads with the
// runtime's floating-point conversion when the text holds a ".", none for
// a text without one, for a value that is not a finite number above zero,
// and at most kLongestSnooze.
std::chrono::nanoseconds snooze_wait(std::string_view val);

}  // namespace korvel
