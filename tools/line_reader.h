// Lines of a file or a stream, each bounded: the input of the command's
// runs (korvel --batch, and the slip and PIX commands' runs of items).
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace korvel_tool {

// Lines of a file read in large blocks; the last line may lack its "\n".
// A line longer than the limit is answered too_long as soon as it passes
// the limit, and the next call skips the rest of it first: memory stays
// bounded however long the line (/dev/zero has no end of line at all).
// With refuse_nul, a NUL byte likewise answers nul (a C text would end
// there), with its place in the line, and the rest of its line is skipped.
// A stream (a pipe, a terminal) is read for what it has at hand, and
// `before_wait` runs before each read that may wait: a host driving the
// command writes a line and waits for its answer, so the answers so far
// must be out before the command waits for more.
class LineReader {
 public:
  enum class Got { line, too_long, nul, end };

  struct Limits {
    std::size_t max_line;     // bytes, its "\r\n" or "\n" not counted
    bool refuse_nul = false;
  };

  LineReader(std::FILE* f, bool stream, std::function<void()> before_wait, Limits limits);

  // The next line into `line`, without its "\n" (a "\r" before it stays,
  // for the caller to drop); nul_at() is the NUL's byte, from 1, for nul.
  Got next(std::string& line);
  std::size_t nul_at() const { return nul_at_; }
  bool failed() const;

 private:
  std::size_t fill();

  std::FILE* f_;
  bool stream_;
  std::function<void()> before_wait_;
  Limits limits_;
  bool error_ = false;
  std::vector<char> buf_;
  std::size_t pos_ = 0, len_ = 0;
  bool eof_ = false;
  bool skipping_ = false;  // within a line refused
  std::size_t nul_at_ = 0;
};

}  // namespace korvel_tool
