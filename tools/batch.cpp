#include "batch.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "escape.h"
#include "frame/catalogue.h"
#include "output.h"
#include "session.h"
#include "terminal.h"

namespace korvel_tool {
namespace {

// Calls that may show a message box or end the process (flagged "stops"
// in the table of functions): whatever the run has answered so far is
// written out before them.
bool may_stop_the_run(std::string_view name) {
  const korvel::CatalogueEntry* e = korvel::find_in_catalogue(name);
  return e && e->has_flag("stops");
}

// Lines of a file read in large blocks; the last line may lack its "\n".
// A line longer than kMaxLine is answered too_long as soon as it passes
// the limit, and the next call skips the rest of it first: memory stays
// bounded however long the line (/dev/zero has no end of line at all).
// A stream (a pipe, a terminal) is read for what it has at hand, and
// `before_wait` runs before each read that may wait: a host driving the
// command writes a line and waits for its answer, so the answers so far
// must be out before the command waits for more.
class LineReader {
 public:
  enum class Got { line, too_long, end };

  LineReader(std::FILE* f, bool stream, std::function<void()> before_wait)
      : f_(f), stream_(stream), before_wait_(std::move(before_wait)), buf_(1 << 16) {}

  Got next(std::string& line) {
    line.clear();
    bool any = false;
    for (;;) {
      if (pos_ == len_) {
        len_ = eof_ ? 0 : fill();
        pos_ = 0;
        if (len_ == 0) {
          eof_ = true;
          if (!any || skipping_) return Got::end;
          return line.size() > kMaxLine && line.back() != '\r' ? Got::too_long : Got::line;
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
      // Its "\r" before the "\n" is no part of the line's length.
      std::size_t limit = kMaxLine + 1;
      if (line.size() + n > limit) {
        line.clear();
        skipping_ = !nl;
        return Got::too_long;
      }
      line.append(start, n);
      if (nl) {
        if (line.size() > kMaxLine && line.back() != '\r') {
          line.clear();
          return Got::too_long;
        }
        return Got::line;
      }
    }
  }
  bool failed() const { return error_ || std::ferror(f_) != 0; }

 private:
  std::size_t fill() {
    if (!stream_) return std::fread(buf_.data(), 1, buf_.size(), f_);
    before_wait_();
    const long got = read_available(f_, buf_.data(), buf_.size());
    error_ = error_ || got < 0;
    return got > 0 ? static_cast<std::size_t>(got) : 0;
  }

  std::FILE* f_;
  bool stream_;
  std::function<void()> before_wait_;
  bool error_ = false;
  std::vector<char> buf_;
  std::size_t pos_ = 0, len_ = 0;
  bool eof_ = false;
  bool skipping_ = false;  // within a line refused for its length
};

void split_tabs(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  for (std::size_t start = 0;;) {
    std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
}

}  // namespace

int run_batch(const Library& lib, const BatchOptions& o) {
  std::FILE* in = stdin;
  if (o.file != "-") {
    in = std::fopen(o.file.c_str(), "rb");
    if (!in) {
      complain("cannot open " + o.file + ": " + std::strerror(errno));
      return 1;
    }
  }
  std::string missing;
  std::optional<Session> session =
      o.check ? Session::checked(lib, true, missing) : std::optional<Session>(Session::raw(lib));
  if (!session) {
    complain(missing.empty() ? "no session: out of memory" : no_checked_interface(lib));
    if (in != stdin) std::fclose(in);
    return 1;
  }
  // Someone at a terminal sees each answer as its line is done.
  Answers answers(is_terminal(stdout));
  bool unclean = false;  // a checked call that was not clean
  // A file on disk is read in large blocks; anything else is a stream
  // whose writer may wait for each answer (the reader flushes them).
  LineReader reader(in, !is_regular_file(in), [&answers] { answers.flush(); });
  std::string line;
  std::vector<std::string_view> fields;
  std::vector<std::string> args;
  bool failed = false;
  for (long lineno = 1;; ++lineno) {
    LineReader::Got got = reader.next(line);
    if (got == LineReader::Got::end) break;
    auto fail = [&](std::string why) {
      answers.complain("line " + std::to_string(lineno) + ": " + why);
      answers.begin(lineno) += "ERROR";
      answers.done();
      failed = true;
    };
    if (got == LineReader::Got::too_long) {
      fail("longer than " + std::to_string(kMaxLine) + " bytes (the limit of a line); skipped");
      continue;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;

    split_tabs(line, fields);
    const Session::Target& target = session->target(fields[0]);
    // The line's arguments; a line with one that does not decode fails.
    args.resize(fields.size() - 1);
    std::string error;
    for (std::size_t k = 1; k < fields.size() && error.empty(); ++k)
      if (!decode_batch_argument(fields[k], !o.raw, args[k - 1], error))
        error = "argument " + std::to_string(k) + ": " + error;
    if (!error.empty()) {
      fail(error);
      continue;
    }
    if (may_stop_the_run(target.name)) answers.flush();
    const Reply& r = session->call(target, args);
    if (r.kind != Reply::Kind::answered) {
      // A line that calls nothing: one field with blanks in it was most likely meant to hold tabs.
      if (fields.size() == 1 && line.find(' ') != std::string::npos)
        fail("\"" + line + "\" has no tab: the fields of a line are separated by tabs, not blanks");
      else
        fail(r.complaint);
      continue;
    }
    std::string& out = answers.begin(lineno);
    if (r.null) out += "NULL";
    else if (o.hex) out += r.bytes.empty() ? "\"\"" : hex_bytes(r.bytes);
    else append_escaped_answer(out, r.bytes);
    if (!r.complaint.empty()) {
      // Its answer first, then why it is not clean.
      answers.done();
      answers.complain("line " + std::to_string(lineno) + ": " + r.complaint);
      unclean = true;
      continue;
    }
    answers.done();
  }
  answers.flush();
  bool unreadable = reader.failed();
  if (in != stdin) std::fclose(in);
  if (unreadable) {
    complain("error reading " + o.file);
    return 1;
  }
  return failed ? 1 : unclean ? 4 : 0;
}

std::string no_checked_interface(const Library& lib) {
  return lib.path() + " has no checked interface (korvel_call): --check needs version 1.1 or later";
}

}  // namespace korvel_tool
