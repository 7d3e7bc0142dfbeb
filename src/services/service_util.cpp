#include "services/service_util.h"

#include <cstring>

#include "frame/platform_file.h"
#include "frame/verdict.h"

namespace korvel::services {

std::string quoted(std::string_view name) {
  constexpr std::size_t kShown = 200;
  std::string s = "\"";
  s.append(name.substr(0, kShown));
  if (name.size() > kShown) s += "...";
  return s + "\"";
}

std::string failed(std::string_view doing, std::string_view name, int error) {
  return std::string(doing) + " " + quoted(name) + ": " + std::strerror(error);
}

void report_system(const std::string& reason) { report_failure(Status::system_failure, reason); }

void report_not_opened(const platform::Opened& o, std::string_view what, std::string_view doing,
                       const char* name) {
  std::string shown = std::string(what) + " " + quoted(name);
  if (o.error)
    report_system(failed(doing, name, o.error));
  else if (o.kind == platform::FileKind::link)
    report_system(shown + " is a symbolic link; refused");
  else
    report_system(shown + " is " + platform::kind_name(o.kind) + ", not a regular file; refused");
}

std::FILE* open_to_read(const char* name, const char* mode, std::string_view what) {
  platform::Opened o = platform::open_regular(name, mode);
  if (o.file) return o.file;
  if (o.error)
    report_system(failed("cannot open " + std::string(what), name, o.error));
  else
    report_system(std::string(what) + " " + quoted(name) + " is " + platform::kind_name(o.kind) +
                  ", not a regular file");
  return nullptr;
}

namespace {

// Skips the rest of a line past its line feed; true when the feed was
// found. A line may hold zero bytes, so the end of what fgets read is
// found as the last zero in a piece filled with nonzero bytes beforehand.
bool skip_rest(std::FILE* f) {
  char piece[4096];
  for (;;) {
    std::memset(piece, 1, sizeof piece);
    if (!std::fgets(piece, sizeof piece, f)) return false;
    std::size_t end = sizeof piece - 1;
    while (end > 0 && piece[end] != '\0') --end;
    if (end > 0 && piece[end - 1] == '\n') return true;
  }
}

}  // namespace

long read_text_line(std::FILE* f, char* buf, std::size_t cap) {
  std::size_t n = 0;
  bool any = false;
  bool pending_cr = false;  // a carriage return not yet known to end the line
  // Room stays for the line feed and the terminator.
  auto room = [&] { return n + 2 < cap; };
  for (;;) {
    int c = std::fgetc(f);
    if (c == EOF) break;
    any = true;
    if (c == '\n') {
      if (cap >= 2) buf[n++] = '\n';
      buf[n] = '\0';
      return static_cast<long>(n);
    }
    if (pending_cr && room()) buf[n++] = '\r';
    pending_cr = c == '\r';
    if (!pending_cr) {
      if (!room()) {
        // Full: whatever else the line holds is not kept.
        if (skip_rest(f)) {
          if (cap >= 2) buf[n++] = '\n';
          buf[n] = '\0';
          return static_cast<long>(n);
        }
        break;
      }
      buf[n++] = static_cast<char>(c);
    }
  }
  if (pending_cr && room()) buf[n++] = '\r';
  if (cap > 0) buf[n] = '\0';
  return any && !std::ferror(f) ? static_cast<long>(n) : -1;
}

long long count_lines(std::FILE* f) {
  char block[4096];
  long long lines = 0;
  bool open_line = false;  // bytes read since the last line feed
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) {
    for (const char* p = block; (p = static_cast<const char*>(std::memchr(p, '\n', n - (p - block))));
         ++p)
      ++lines;
    open_line = block[n - 1] != '\n';
  }
  if (std::ferror(f)) return -1;
  return lines + open_line;
}

}  // namespace korvel::services
