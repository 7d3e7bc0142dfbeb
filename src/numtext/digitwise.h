// Exact digit-by-digit sums and differences of fixed-width fields: the
// arithmetic's ADDSTR and SUBSTR, and the bank slips' control sums.
#pragma once

#include <cstddef>
#include <string_view>

namespace korvel::numtext {

constexpr std::size_t kMaxDigitwise = 18;  // the widest field

enum class DigitOp { add, subtract };

// a and b laid out to exactly width characters (right-aligned behind "0"s
// when shorter, their first width characters when longer; width at most
// kMaxDigitwise), then added or subtracted position by position into the
// width characters of digits (no terminator). Any byte counts as its code
// minus '0'; the carry out of the leftmost position is dropped, so the
// answer is taken modulo 10^width.
void digitwise(std::string_view a, std::string_view b, std::size_t width, DigitOp op,
               char* digits);

}  // namespace korvel::numtext
