// The built-in message box on POSIX systems: a question on the
// controlling terminal, else a report on standard error.
#include "frame/platform_box.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace korvel::platform {
namespace {

void write_all(int fd, const std::string& text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n <= 0) return;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

// One line typed on the terminal, without its line end; false at the end
// of input or on an error.
bool read_line(int fd, std::string& line) {
  line.clear();
  char c;
  for (;;) {
    ssize_t n = ::read(fd, &c, 1);
    if (n <= 0) return !line.empty();
    if (c == '\n') return true;
    if (line.size() < 64) line += c;
  }
}

std::string lowered(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  std::size_t b = s.find_first_not_of(" \t\r");
  std::size_t e = s.find_last_not_of(" \t\r");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Asks on the terminal fd until the user chooses a button. The end of
// input gives the answer that stops the run.
BoxAnswer ask_terminal(int fd, const char* caption, const char* text, bool ok_cancel) {
  write_all(fd, std::string("\n[ ") + caption + " ]\n" + text + "\n");
  std::string line;
  for (;;) {
    write_all(fd, ok_cancel ? "OK or Cancel? [o/c] " : "Press Enter for OK ");
    if (!read_line(fd, line)) {
      write_all(fd, "\n");
      return ok_cancel ? BoxAnswer::cancel : BoxAnswer::ok;
    }
    if (!ok_cancel) return BoxAnswer::ok;
    std::string a = lowered(line);
    if (a == "o" || a == "ok") return BoxAnswer::ok;
    if (a == "c" || a == "cancel") return BoxAnswer::cancel;
  }
}

}  // namespace

BoxAnswer system_box(const char* caption, const char* text, bool ok_cancel) {
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) {
    BoxAnswer a = ask_terminal(fd, caption, text, ok_cancel);
    ::close(fd);
    return a;
  }
  return unattended_box(caption, text, ok_cancel, "no terminal to ask");
}

}  // namespace korvel::platform
