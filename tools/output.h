// Standard output, checked: everything the command writes there goes
// through here. A write or a flush that fails ends the command at once
// with status 1 and one reason on standard error: what could not be
// written and the system's reason, so no lost answer goes unseen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvel_tool {

// `what` names the bytes in the reason ("the answers of lines 3 to 9").
void write_stdout(std::string_view bytes, std::string_view what);
void flush_stdout(std::string_view what);

// printf to standard output, checked likewise.
[[gnu::format(printf, 1, 2)]] void printf_stdout(const char* format, ...);

// Writes a reason to standard error as "korvel: reason", after whatever
// is still buffered for standard output.
void complain(const std::string& message);

// The answers of a run of numbered lines, waiting to go out in large
// writes: a print run makes millions of calls. Whatever waits is written
// before any reason goes to standard error, so a reason never comes
// before the answers of earlier lines; a failed write names the lines
// whose answers it lost.
class Answers {
 public:
  // With `per_line`, each answer goes out as its line is done (someone
  // reads them as they come).
  explicit Answers(bool per_line) : per_line_(per_line) {}
  Answers(const Answers&) = delete;
  Answers& operator=(const Answers&) = delete;

  // The text to append the answer of line `lineno` to; done() ends it.
  std::string& begin(long lineno) {
    if (from_ == 0) from_ = lineno;
    to_ = lineno;
    return pending_;
  }
  void done() {
    pending_ += '\n';
    if (per_line_ || pending_.size() >= kLimit) flush();
  }

  // Everything waiting, written and flushed.
  void flush();
  // The reason of a line, after the answers before it.
  void complain(const std::string& message);

 private:
  static constexpr std::size_t kLimit = 1 << 16;
  bool per_line_;
  std::string pending_;
  long from_ = 0, to_ = 0;  // the lines whose answers wait, if any
};

}  // namespace korvel_tool
