// Exact digit-by-digit sums and differences of fixed-width fields: the
// arithmetic's ADDSTR and SUBSTR, and the bank slips' control sums.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "frame/out.h"

namespace korvel::numtext {

constexpr std::size_t kMaxDigitwise = 18;  // the widest field

enum class DigitOp { add, subtract };

// a and b laid out to exactly width characters (right-aligned behind "0"s
// when shorter, their first width characters when longer; width at most
// kMaxDigitwise), then added or subtracted position by position into the
// width characters of digits (no terminator). Any byte counts as its code
// minus '0'; the carry out of the leftmost position is dropped, so the
// answer is taken modulo 10^width.
inline void digitwise(std::string_view a, std::string_view b, std::size_t width, DigitOp op,
                      char* digits) {
  if (width > kMaxDigitwise) width = kMaxDigitwise;
  char fa[kMaxDigitwise], fb[kMaxDigitwise];
  auto lay_out = [width](std::string_view v, char* field) {
    v = v.substr(0, width);
    std::memset(field, '0', width - v.size());
    if (!v.empty()) std::memcpy(field + (width - v.size()), v.data(), v.size());
  };
  lay_out(a, fa);
  lay_out(b, fb);
  int c = 0;
  for (std::size_t i = width; i-- > 0;) {
    const int d1 = sbyte(fa[i]) - '0';
    const int d2 = sbyte(fb[i]) - '0';
    int s;
    if (op == DigitOp::add) {
      s = d1 + d2 + c;
      c = s > 9;
      if (c) s -= 10;
    } else {
      const int d = d1 - c;
      c = d < d2;
      s = c ? d + 10 - d2 : d - d2;
    }
    digits[i] = static_cast<char>('0' + s);
  }
}

}  // namespace korvel::numtext
