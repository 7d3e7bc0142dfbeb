/*
 * Computes a check digit from the right end of a text and recases a name through a table built at
 * compile time; each answer stays in its function's own static buffer until that function's next
 * call.
 */
#include "reference_loops.h"

#include <array>
#include <cstddef>
#include <cstring>

namespace korvel_bench {

namespace {

struct Case {
  std::array<unsigned char, 256> up, low;
};

constexpr Case byte_range_case() {
  Case t{};
  for (int i = 0; i < 256; ++i) t.up[i] = t.low[i] = static_cast<unsigned char>(i);
  // The highest match, 0xDD, pairs with 0xFD, so c + 0x20 stays inside the table.
  for (int c = 0; c < 256; ++c)
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDD)) {
      t.low[c] = static_cast<unsigned char>(c + 0x20);
      t.up[c + 0x20] = static_cast<unsigned char>(c);
    }
  return t;
}

constexpr Case kCase = byte_range_case();

}  // namespace

[[gnu::noinline]] const char* luhn_loop(char* cad) {
  static char out[2];
  int sum = 0;
  bool twice = true;
  for (std::size_t i = std::strlen(cad); i-- > 0;) {
    int d = static_cast<signed char>(cad[i]) - '0';
    if (d < 0 || d > 9) break;
    if (twice) {
      d *= 2;
      // Equals adding the two digits: 8 doubled is 16, and 16 - 9 = 1 + 6.
      if (d > 9) d -= 9;
    }
    sum += d;
    twice = !twice;
  }
  // The outer % 10 turns 10 into 0 when sum is a multiple of 10.
  out[0] = static_cast<char>('0' + (10 - sum % 10) % 10);
  out[1] = '\0';
  return out;
}

[[gnu::noinline]] const char* name_style_loop(char* cad) {
  static char out[512];
  bool start = true;
  std::size_t i = 0;
  for (; i < sizeof out - 1 && cad[i] != '\0'; ++i) {
    auto c = static_cast<unsigned char>(cad[i]);
    if (c != ' ') {
      out[i] = static_cast<char>(start ? kCase.up[c] : kCase.low[c]);
      start = false;
      continue;
    }
    out[i] = ' ';
    start = true;
    // Looks back from the blank that ends a word, so a particle closing the text keeps its
    // capital.
    if (i >= 3 && out[i - 3] == ' ' && out[i - 2] == 'D' &&
        (out[i - 1] == 'a' || out[i - 1] == 'e' || out[i - 1] == 'o'))
      out[i - 2] = 'd';
    else if (i >= 4 && out[i - 4] == ' ' && out[i - 3] == 'D' &&
             (out[i - 2] == 'a' || out[i - 2] == 'o') && out[i - 1] == 's')
      out[i - 3] = 'd';
  }
  out[i] = '\0';
  return out;
}

}  // namespace korvel_bench
