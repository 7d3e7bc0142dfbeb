// The runtime's readings of numeric text, as the functions read their
// arguments: the text-to-long and formatted "%d" conversions, and the
// text-to-double conversion; and the fixed-point writing of a double.
// "." is the decimal point whatever the host's locale, and the bytes are
// the same on every system.
#pragma once

#include <climits>
#include <cstddef>
#include <optional>
#include <string_view>

namespace korvel {

class Out;

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Where the runtime's numeric conversions start reading a number: past
// leading white space and one sign, which sets negative.
std::size_t skip_space_and_sign(std::string_view text, bool& negative);

// A whole number as the conversions read it: white space, one sign, then
// at least one digit; nullopt when there is none. Values past [lo, hi]
// saturate at its ends instead of overflowing, so any length is safe.
// Inline, so that each reading's bounds fold into its digit loop.
inline std::optional<long long> scan_number(std::string_view text, long long lo, long long hi) {
  bool negative;
  std::size_t i = skip_space_and_sign(text, negative);
  if (i >= text.size() || !is_digit(text[i])) return std::nullopt;
  long long v = 0;
  for (; i < text.size() && is_digit(text[i]); ++i) {
    int d = text[i] - '0';
    if (negative ? v < (lo + d) / 10 : v > (hi - d) / 10) return negative ? lo : hi;
    v = negative ? v * 10 - d : v * 10 + d;
  }
  return v;
}

// The formatted scan's "%d".
inline std::optional<long long> scan_int(std::string_view text) {
  return scan_number(text, INT_MIN, INT_MAX);
}

// The formatted scan's "%ld".
inline std::optional<long long> scan_long(std::string_view text) {
  return scan_number(text, LONG_MIN, LONG_MAX);
}

// The text-to-long conversion: no digits gives 0.
inline long read_long(std::string_view text) {
  return static_cast<long>(scan_number(text, LONG_MIN, LONG_MAX).value_or(0));
}

// The text-to-double conversion: white space, one sign, then a decimal
// number (an exponent, "inf" and "nan" included), or "0x" and a
// hexadecimal one; no number gives 0. A value too large for a double
// gives the infinity of its sign, one too small 0.
double read_double(std::string_view text);

// The text-to-long-double conversion of an x87 extended value (a 64-bit
// significand), rounded on to a double: rounded twice, as a reading into
// such a long double and then a conversion to double round it. The same
// text as read_double takes, and the same answer but for the ties that
// the first rounding makes.
double read_extended(std::string_view text);

// a * b computed in x87 extended precision and rounded on to a double.
double multiply_extended(double a, double b);

// v in fixed notation with `decimals` decimals (0 to kMaxFixedDecimals),
// as "%.<decimals>f" writes it in the C locale: the exact value rounded
// to nearest, ties to even; a "-" for every negative value, -0 and those
// that round to 0 included; "inf" and "nan" for the values that are not
// finite.
inline constexpr int kMaxFixedDecimals = 100;
Out& write_fixed(Out& out, double v, int decimals);

}  // namespace korvel
