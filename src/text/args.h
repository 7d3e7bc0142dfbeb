// How the text utilities read their arguments: bounded copies in place or
// moved within a buffer (the numbers are read as the frame reads them).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "frame/numbers.h"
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

}  // namespace korvel::text
