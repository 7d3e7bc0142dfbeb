// The bank-slip fields' readings of their dates, shared by the engines
// and the checks of their calls; and the day count of the due-date factor
// and the amount as a digit run, for the families that build slips.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace korvel::checkdigits {

// A due date in the layout DD?MM?YYYY: two day characters, an optional
// '/' or '.', two month characters, an optional '/' or '.', four year
// characters, each taken as its code minus 48.
struct DueDate {
  long long day = 0, month = 0, year = 0;
  std::size_t used = 0;  // characters of the layout, separators included
  bool digits = true;    // every field character was there and a digit
};
DueDate read_due_date(std::string_view p);

// The base date DDMMYYYY, each field read as the text-to-long conversion reads it.
struct BaseDate {
  long day = 0, month = 0, year = 0;
};
BaseDate read_base_date(std::string_view p2);

// The layout of the 13-character edited amount of WGERAVB and WGERAVD.
inline constexpr std::size_t kAmountWidth = 13;
inline constexpr std::size_t kAmountUnits = 9;      // the units digit
inline constexpr std::size_t kAmountSeparator = 10;  // skipped

// The days from the base date to the due date, as GFATVENC2 counts them
// (every year divisible by 4 a leap year); nullopt when either date fails
// the library's date check or the due date is before the base date.
std::optional<long long> factor_days(long base_day, long base_month, long base_year,
                                     long due_day, long due_month, long due_year);

// WGERAVB's 14 digits of a 13-character edited amount (whole part right
// aligned in 0-9, separator at 10, cents at 11-12).
void amount_field(std::string_view cad, char (&digits)[15]);

}  // namespace korvel::checkdigits
