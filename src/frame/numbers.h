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

// The white space the conversions skip.
inline bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

namespace numbers_detail {

// The start of a number in the text that at() reads: past white space
// and one sign, which sets negative. at(i) is the i-th character, or a
// terminator past the end, so a view and a terminated text stop alike.
template <class At>
[[gnu::always_inline]] inline std::size_t skip_space_and_sign(At at, bool& negative) {
  std::size_t i = 0;
  while (is_space(at(i))) ++i;
  negative = false;
  if (at(i) == '+' || at(i) == '-') negative = at(i++) == '-';
  return i;
}

// lo and hi reach at least nine digits either way (the readers below
// use the bounds of int and long): the first nine digits are read
// unchecked, the common short number at the cost of its digits alone.
template <class At>
[[gnu::always_inline]] inline std::optional<long long> scan_number(At at, long long lo, long long hi) {
  bool negative;
  std::size_t i = skip_space_and_sign(at, negative);
  if (!is_digit(at(i))) return std::nullopt;
  long long v = 0;
  const std::size_t unchecked = i + 9;
  for (char c; i < unchecked && is_digit(c = at(i)); ++i) v = v * 10 + (c - '0');
  if (negative) v = -v;
  for (char c; is_digit(c = at(i)); ++i) {
    int d = c - '0';
    if (negative ? v < (lo + d) / 10 : v > (hi - d) / 10) return negative ? lo : hi;
    v = negative ? v * 10 - d : v * 10 + d;
  }
  return v;
}

inline auto view_reader(std::string_view text) {
  return [text](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
}

}  // namespace numbers_detail

// Where the runtime's numeric conversions start reading a number: past
// leading white space and one sign, which sets negative.
inline std::size_t skip_space_and_sign(std::string_view text, bool& negative) {
  return numbers_detail::skip_space_and_sign(numbers_detail::view_reader(text), negative);
}

// A whole number as the conversions read it: white space, one sign, then
// at least one digit; nullopt when there is none. Values past [lo, hi]
// saturate at its ends instead of overflowing, so any length is safe.
// Inline, so that each reading's bounds fold into its digit loop.
inline std::optional<long long> scan_number(std::string_view text, long long lo, long long hi) {
  return numbers_detail::scan_number(numbers_detail::view_reader(text), lo, hi);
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

// The same of a terminated text, read up to the end of the number
// without measuring the text first: the options of short calls are read
// so, where a length would cost as much as the call.
inline long read_long(const char* text) {
  auto at = [text](std::size_t i) { return text[i]; };
  return static_cast<long>(numbers_detail::scan_number(at, LONG_MIN, LONG_MAX).value_or(0));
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
