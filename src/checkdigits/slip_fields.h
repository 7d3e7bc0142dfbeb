// The bank-slip fields of GFATVENC2 and WGERAVB for the other families:
// the day count of the due-date factor and the amount as a digit run,
// computed into the caller's own storage.
#pragma once

#include <optional>
#include <string_view>

namespace korvel::checkdigits {

// The days from the base date to the due date, as GFATVENC2 counts them
// (every year divisible by 4 a leap year); nullopt when either date fails
// the library's date check or the due date is before the base date.
std::optional<long long> factor_days(long base_day, long base_month, long base_year,
                                     long due_day, long due_month, long due_year);

// WGERAVB's 14 digits of a 13-character edited amount (whole part right
// aligned in 0-9, separator at 10, cents at 11-12).
void amount_field(std::string_view cad, char (&digits)[15]);

}  // namespace korvel::checkdigits
