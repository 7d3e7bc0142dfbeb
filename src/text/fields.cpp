// Cutting, trimming, padding and aligning fields.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "frame/buffers.h"
#include "frame/export.h"
#include "frame/out.h"
#include "text/text.h"

namespace korvel::text {
namespace {

constexpr std::size_t kLongBound = 511;  // the 512-byte buffers

// The first max characters of an argument, copied into a work array
// first: the caller may pass an earlier answer that lives in the very
// buffer this call writes.
template <std::size_t N>
std::string_view take(char (&work)[N], const char* arg, std::size_t max) {
  Out w(work);
  w.append(std::string_view(arg, bounded_len(arg, max)));
  w.finish();
  return {work, w.size()};
}

std::string_view skip_blanks(std::string_view s) {
  std::size_t at = s.find_first_not_of(' ');
  return at == std::string_view::npos ? std::string_view() : s.substr(at);
}

// A width or count read as the standard conversion does (leading white
// space, a sign, digits), saturating rather than overflowing.
long read_long(const char* s) { return std::strtol(s, nullptr, 10); }

const char* padleft(const char* cadeia, const char* tamanho) {
  char in[512];
  std::string_view text = take(in, cadeia, kLongBound);
  long n = read_long(tamanho);
  Out out(Korvel32::bufcad);
  if (n > static_cast<long>(text.size())) {
    // Capped to what the buffer holds, the text kept whole.
    long zeros = std::min(n, static_cast<long>(out.capacity())) - static_cast<long>(text.size());
    for (long i = 0; i < zeros; ++i) out.put('0');
  }
  return out.append(text).finish();
}

}  // namespace

const char* ltrim(const char* cad) {
  char in[512];
  return answer(Korvel32::bufcad, skip_blanks(take(in, cad, kLongBound)));
}

}  // namespace korvel::text

KORVEL_EXPORT const char* KORVEL32_CALL PADLEFT(const char* cadeia, const char* tamanho) {
  return korvel::text::padleft(cadeia, tamanho);
}
