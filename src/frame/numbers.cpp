#include "frame/numbers.h"

#include <charconv>
#include <cmath>

namespace korvel {

namespace {

// The sign of the exponent a number too large or too small for a double
// needs: digits before the point, less zeros after it, plus the exponent.
double out_of_range(std::string_view t, bool negative) {
  std::size_t i = 0;
  long long magnitude = 0;
  bool seen = false;
  for (; i < t.size() && is_digit(t[i]); ++i)
    if (t[i] != '0' || seen) {
      seen = true;
      ++magnitude;
    }
  if (i < t.size() && t[i] == '.')
    for (++i; i < t.size() && is_digit(t[i]); ++i) {
      if (seen) continue;
      if (t[i] != '0') seen = true;
      else --magnitude;
    }
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    std::size_t j = i + 1;
    bool eneg = j < t.size() && t[j] == '-';
    if (j < t.size() && (t[j] == '-' || t[j] == '+')) ++j;
    long long e = 0;
    for (; j < t.size() && is_digit(t[j]); ++j) e = e < 100000000 ? e * 10 + (t[j] - '0') : e;
    magnitude += eneg ? -e : e;
  }
  double v = magnitude > 0 ? HUGE_VAL : 0.0;
  return negative ? -v : v;
}

}  // namespace

double read_double(std::string_view text) {
  bool negative;
  std::string_view t = text.substr(skip_space_and_sign(text, negative));
  if (t.empty() || t[0] == '+' || t[0] == '-') return 0.0;
  double v = 0.0;
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    auto r = std::from_chars(t.data() + 2, t.data() + t.size(), v, std::chars_format::hex);
    if (r.ec == std::errc::result_out_of_range) return negative ? -HUGE_VAL : HUGE_VAL;
    if (r.ec != std::errc()) v = 0.0;  // "0x" alone reads as the 0 before it
    return negative ? -v : v;
  }
  auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) return out_of_range(t, negative);
  if (r.ec != std::errc()) return 0.0;
  return negative ? -v : v;
}

}  // namespace korvel
