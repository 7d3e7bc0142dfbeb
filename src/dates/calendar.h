// Calendar routines that other families share: the month table, the
// leap-year test of the date-adding functions, the date check of the
// due-date factor, and the reading of fixed-layout date fields.
#pragma once

#include <cstddef>
#include <string_view>

namespace korvel {

// Days of a common year before the first of each month.
inline constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// Gregorian leap year: 1 for a leap year, 0 otherwise. Two-digit years
// pass through unchanged, so every multiple of 4, 0 included, is a leap year.
int bisexto(long ano);

// 0 for a valid date, -1 otherwise. Leap years here are the years
// divisible by 4 (no century exception).
int avaliadata(long dd, long mm, long aa);

// The fields of SOMADATA1 and SOMADATA7 as they read them: day, month
// and year of a day-first date whose year field is year_len wide, and the
// days to add, each through the text-to-long conversion.
struct AddInput {
  long day, month, year, add;
};
AddInput read_add_input(std::string_view cadent, std::string_view dias, std::size_t year_len);

// The days of a month of that year, February by bisexto.
long month_length(long month, long year);

// A byte of a fixed-layout date as a digit value: its code minus '0',
// unchecked. Positions past the argument read as its terminator would.
inline long long digit_at(std::string_view arg, std::size_t i) {
  return (i < arg.size() ? static_cast<signed char>(arg[i]) : 0) - '0';
}

inline long long two_digits(std::string_view arg, std::size_t pos) {
  return digit_at(arg, pos) * 10 + digit_at(arg, pos + 1);
}

// The field at [pos, pos + len) of an argument of length size, cut at its
// end: characters past the argument are never read.
inline std::string_view field(std::string_view arg, std::size_t pos, std::size_t len) {
  return pos < arg.size() ? arg.substr(pos, len) : std::string_view{};
}

}  // namespace korvel
