// How the text utilities read their arguments: bounded copies, and the
// numbers in the ways the standard conversions read them.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string_view>

#include "frame/out.h"

namespace korvel::text {

constexpr std::size_t kLongBound = 511;  // the 512-byte buffers

// The text without its leading blanks (an empty view still points into
// the text: a null one must not reach the copying routines).
inline std::string_view skip_blanks(std::string_view s) {
  return s.substr(std::min(s.find_first_not_of(' '), s.size()));
}

// A whole answer, cut to the buffer, from a text that may itself lie in
// that buffer (a host may pass an earlier answer back): moved, not copied.
template <std::size_t N>
char* answer_moved(char (&buf)[N], std::string_view text) {
  std::size_t n = std::min(text.size(), N - 1);
  if (n > 0) std::memmove(buf, text.data(), n);
  buf[n] = '\0';
  return buf;
}

// The first max characters of an argument, read in place.
inline std::string_view view(const char* arg, std::size_t max) { return {arg, bounded_len(arg, max)}; }

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A whole number as the scanning conversion reads it: white space, one
// sign, then at least one digit; nullopt when there is none. Values past
// the range saturate at its ends, as the long conversion does.
inline std::optional<long long> scan_number(const char* s, long long lo, long long hi) {
  while (*s == ' ' || (*s >= '\t' && *s <= '\r')) ++s;
  bool negative = *s == '-';
  if (*s == '-' || *s == '+') ++s;
  if (!is_digit(*s)) return std::nullopt;
  long long v = 0;
  for (; is_digit(*s); ++s) {
    int d = *s - '0';
    if (negative ? v < (lo + d) / 10 : v > (hi - d) / 10) return negative ? lo : hi;
    v = negative ? v * 10 - d : v * 10 + d;
  }
  return v;
}

// "%d" and "%ld".
inline std::optional<long long> scan_int(const char* s) { return scan_number(s, INT_MIN, INT_MAX); }
inline std::optional<long long> scan_long(const char* s) {
  return scan_number(s, LONG_MIN, LONG_MAX);
}

// What the text-to-long conversion gives: 0 where there is no number.
inline long long read_long(const char* s) { return scan_long(s).value_or(0); }

}  // namespace korvel::text
