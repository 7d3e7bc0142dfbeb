#include "services/service_util.h"

#include <string>

namespace korvel::services {

long read_text_line(std::FILE* f, char* buf, std::size_t cap) {
  std::size_t n = 0;
  bool any = false;
  bool pending_cr = false;  // a carriage return not yet known to end the line
  auto keep = [&](char c) {
    if (n + 2 < cap) buf[n++] = c;  // room stays for the line feed and terminator
  };
  for (;;) {
    int c = std::fgetc(f);
    if (c == EOF) break;
    any = true;
    if (c == '\n') {
      pending_cr = false;
      if (cap >= 2) buf[n++] = '\n';
      buf[n] = '\0';
      return static_cast<long>(n);
    }
    if (pending_cr) keep('\r');
    pending_cr = c == '\r';
    if (!pending_cr) keep(static_cast<char>(c));
  }
  if (pending_cr) keep('\r');
  if (cap > 0) buf[n] = '\0';
  return any && !std::ferror(f) ? static_cast<long>(n) : -1;
}

}  // namespace korvel::services
