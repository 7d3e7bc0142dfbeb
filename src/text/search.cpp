// Search of one text in another.
#include <cstring>
#include <string_view>

#include "frame/out.h"
#include "text/text.h"

namespace korvel::text {

int ind = 0;

namespace {

// Both texts are searched in copies of at most this many characters.
constexpr std::size_t kSearchCopy = 99;

// Shared by zindex and INDEX: an empty target matches at 0 unless the
// source is empty too.
int find_in(const char* source, const char* target) {
  std::string_view s(source, bounded_len(source, kSearchCopy));
  std::string_view t(target, bounded_len(target, kSearchCopy));
  if (s.empty()) return -1;
  std::size_t at = s.find(t);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

int zindex(const char* source, const char* target) {
  ind = find_in(source, target);
  return ind;
}

}  // namespace korvel::text
