// The digit-wise engine, out of line: its callers' fixed widths gain
// nothing from copies of it unrolled in place.
#include "numtext/digitwise.h"

#include <cstring>

#include "frame/out.h"

namespace korvel::numtext {

void digitwise(std::string_view a, std::string_view b, std::size_t width, DigitOp op,
               char* digits) {
  if (width > kMaxDigitwise) width = kMaxDigitwise;
  char fa[kMaxDigitwise], fb[kMaxDigitwise];
  auto lay_out = [width](std::string_view v, char* field) {
    const std::size_t n = v.size() < width ? v.size() : width;
    std::memset(field, '0', width);
    if (n != 0) std::memcpy(field + (width - n), v.data(), n);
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
