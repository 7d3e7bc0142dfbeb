// The message box: the host's when it installed one, else a question on
// the controlling terminal, else a report on standard error.
#include "frame/platform_box.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "frame/export.h"

namespace korvel::platform {
namespace {

HostBox host_box = nullptr;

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

BoxAnswer builtin_box(const char* caption, const char* text, bool ok_cancel) {
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) {
    BoxAnswer a = ask_terminal(fd, caption, text, ok_cancel);
    ::close(fd);
    return a;
  }
  // Nobody to ask: an unattended run stops at a question instead of
  // going on past it.
  BoxAnswer a = ok_cancel ? BoxAnswer::cancel : BoxAnswer::ok;
  std::fflush(stderr);
  write_all(STDERR_FILENO, std::string(caption) + ": " + text + " [" +
                               (a == BoxAnswer::ok ? "OK" : "Cancel") + ", no terminal to ask]\n");
  return a;
}

}  // namespace

void set_host_box(HostBox box) { host_box = box; }

BoxAnswer message_box(const char* caption, const char* text, bool ok_cancel) {
  if (host_box) {
    int chosen = host_box(caption, text, ok_cancel ? 1 : 0);
    if (!ok_cancel) return BoxAnswer::ok;
    return chosen == static_cast<int>(BoxAnswer::ok) ? BoxAnswer::ok : BoxAnswer::cancel;
  }
  return builtin_box(caption, text, ok_cancel);
}

}  // namespace korvel::platform

extern "C" KORVEL32_API void KORVEL32_CALL korvel_set_message_box(
    int(KORVEL32_CALL* box)(const char* caption, const char* text, int ok_cancel)) {
  korvel::platform::set_host_box(box);
}
