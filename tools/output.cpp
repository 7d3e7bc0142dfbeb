/*
 * Sends bytes to standard output and ends the process as soon as the stream reports trouble.
 * Formatted text and collected answers both go through write_stdout, which may leave bytes
 * buffered until flush_stdout proves them written. A complaint flushes first, so a failed flush
 * ends the run before the complaint is printed.
 */
#include "output.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace korvel_tool {
namespace {

[[noreturn]] void lost(std::string_view what, int error) {
  std::fprintf(stderr, "korvel: cannot write %.*s to standard output: %s\n",
               static_cast<int>(what.size()), what.data(),
               error ? std::strerror(error) : "the stream reports an error");
  // The output is lost: nothing more is tried on it.
  std::_Exit(1);
}

}  // namespace

void write_stdout(std::string_view bytes, std::string_view what) {
  if (bytes.empty()) return;
  // Cleared so that an older errno is not given as the reason.
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::ferror(stdout))
    lost(what, errno);
}

void flush_stdout(std::string_view what) {
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) lost(what, errno);
}

void printf_stdout(const char* format, ...) {
  std::va_list args, again;
  va_start(args, format);
  // Measuring uses up args, so the second pass needs its own copy.
  va_copy(again, args);
  int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  // The extra byte is the terminator, which falls on the string's own final NUL.
  if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  write_stdout(text, "the output");
}

void complain(const std::string& message) {
  flush_stdout("the output");
  std::fprintf(stderr, "korvel: %s\n", message.c_str());
}

void Answers::flush() {
  // Named before from_ and to_ are cleared, as the last flush may still fail.
  std::string what = "the output";
  if (from_ > 0)
    what = from_ == to_ ? "the answer of line " + std::to_string(from_)
                        : "the answers of lines " + std::to_string(from_) + " to " + std::to_string(to_);
  write_stdout(pending_, what);
  pending_.clear();
  from_ = to_ = 0;
  flush_stdout(what);
}

void Answers::complain(const std::string& message) {
  flush();
  korvel_tool::complain(message);
}

}  // namespace korvel_tool
