#include "line_reader.h"

#include <cstring>
#include <utility>

#include "terminal.h"

namespace korvel_tool {

LineReader::LineReader(std::FILE* f, bool stream, std::function<void()> before_wait, Limits limits)
    : f_(f), stream_(stream), before_wait_(std::move(before_wait)), limits_(limits), buf_(1 << 16) {}

LineReader::Got LineReader::next(std::string& line) {
  line.clear();
  bool any = false;
  const std::size_t max = limits_.max_line;
  for (;;) {
    if (pos_ == len_) {
      len_ = eof_ ? 0 : fill();
      pos_ = 0;
      if (len_ == 0) {
        eof_ = true;
        if (!any || skipping_) return Got::end;
        return line.size() > max && line.back() != '\r' ? Got::too_long : Got::line;
      }
    }
    any = true;
    const char* start = buf_.data() + pos_;
    const void* nl = std::memchr(start, '\n', len_ - pos_);
    std::size_t n = nl ? static_cast<const char*>(nl) - start : len_ - pos_;
    pos_ += nl ? n + 1 : n;
    if (skipping_) {
      // The rest of a line already refused.
      if (nl) skipping_ = false;
      line.clear();
      any = false;
      continue;
    }
    if (limits_.refuse_nul)
      if (const void* nul = std::memchr(start, '\0', n)) {
        nul_at_ = line.size() + static_cast<std::size_t>(static_cast<const char*>(nul) - start) + 1;
        line.clear();
        skipping_ = !nl;
        return Got::nul;
      }
    // Its "\r" before the "\n" is no part of the line's length.
    if (line.size() + n > max + 1) {
      line.clear();
      skipping_ = !nl;
      return Got::too_long;
    }
    line.append(start, n);
    if (nl) {
      if (line.size() > max && line.back() != '\r') {
        line.clear();
        return Got::too_long;
      }
      return Got::line;
    }
  }
}

bool LineReader::failed() const { return error_ || std::ferror(f_) != 0; }

std::size_t LineReader::fill() {
  if (!stream_) return std::fread(buf_.data(), 1, buf_.size(), f_);
  before_wait_();
  const long got = read_available(f_, buf_.data(), buf_.size());
  error_ = error_ || got < 0;
  return got > 0 ? static_cast<std::size_t>(got) : 0;
}

}  // namespace korvel_tool
