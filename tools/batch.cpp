#include "batch.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "escape.h"
#include "output.h"
#include "terminal.h"

namespace korvel_tool {
namespace {

// Answers wait here and go out in large writes: a print run makes
// millions of calls. They are written before any reason goes to standard
// error, so a reason never comes before the answers of earlier lines.
std::string g_pending;
long g_pending_from = 0, g_pending_to = 0;  // the lines whose answers wait, if any
constexpr std::size_t kPendingLimit = 1 << 16;
constexpr std::size_t kNamesKept = 4096;

// Written and flushed, each checked: answers that cannot be written end
// the run at once, naming the lines whose answers are lost.
void flush_answers() {
  std::string what = "the output";
  if (g_pending_from > 0)
    what = g_pending_from == g_pending_to
               ? "the answer of line " + std::to_string(g_pending_from)
               : "the answers of lines " + std::to_string(g_pending_from) + " to " +
                     std::to_string(g_pending_to);
  write_stdout(g_pending, what);
  g_pending.clear();
  g_pending_from = g_pending_to = 0;
  flush_stdout(what);
}

void pending_line(long lineno) {
  if (g_pending_from == 0) g_pending_from = lineno;
  g_pending_to = lineno;
}

// Calls that may show a message box or end the process: whatever the
// run has answered so far is written out before them.
constexpr std::string_view kMayStopTheRun[] = {"SCOLOGR"};

bool may_stop_the_run(std::string_view name) {
  for (auto n : kMayStopTheRun)
    if (n == name) return true;
  return false;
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

  LineReader(std::FILE* f, bool stream, void (*before_wait)())
      : f_(f), stream_(stream), before_wait_(before_wait), buf_(1 << 16) {}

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
  void (*before_wait_)();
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

void complain(const std::string& message) {
  flush_answers();
  std::fprintf(stderr, "korvel: %s\n", message.c_str());
}

int run_batch(const Library& lib, const BatchOptions& o) {
  std::FILE* in = stdin;
  if (o.file != "-") {
    in = std::fopen(o.file.c_str(), "rb");
    if (!in) {
      complain("cannot open " + o.file + ": " + std::strerror(errno));
      return 1;
    }
  }
  // Someone at a terminal sees each answer as its line is done.
  const bool per_line = is_terminal(stdout);
  // A file on disk is read in large blocks; anything else is a stream
  // whose writer may wait for each answer (the reader flushes them).
  const bool stream = !is_regular_file(in);
  std::string open_error;
  std::optional<CheckedSession> checked =
      o.check ? CheckedSession::open(lib, open_error) : std::nullopt;
  if (o.check) {
    const std::string& error = open_error;
    if (!checked) {
      complain(error);
      if (in != stdin) std::fclose(in);
      return 1;
    }
  }
  bool unclean = false;  // a checked call that was not clean
  Answer checked_answer;
  std::string reason, upper;
  // Each name is resolved once: a host finds its functions once, too.
  std::unordered_map<std::string, Resolved> names;
  ArgumentBlocks blocks;
  LineReader reader(in, stream, flush_answers);
  std::string line;
  std::vector<std::string_view> fields;
  std::vector<std::string> args;
  bool failed = false;
  for (long lineno = 1;; ++lineno) {
    LineReader::Got got = reader.next(line);
    if (got == LineReader::Got::end) break;
    auto fail = [&](std::string why) {
      complain("line " + std::to_string(lineno) + ": " + why);
      pending_line(lineno);
      g_pending += "ERROR\n";
      failed = true;
    };
    // The line's arguments into `args`; false, with the line failed, on one that does not decode.
    auto decoded = [&] {
      args.resize(fields.size() - 1);
      std::string error;
      for (std::size_t k = 1; k < fields.size() && error.empty(); ++k)
        if (!decode_batch_argument(fields[k], !o.raw, args[k - 1], error))
          error = "argument " + std::to_string(k) + ": " + error;
      if (error.empty()) return true;
      fail(error);
      return false;
    };
    // A line that calls nothing: one field with blanks in it was most likely meant to hold tabs.
    auto uncallable = [&](const std::string& why) {
      if (fields.size() == 1 && line.find(' ') != std::string::npos)
        fail("\"" + line + "\" has no tab: the fields of a line are separated by tabs, not blanks");
      else
        fail(why);
    };
    if (got == LineReader::Got::too_long) {
      fail("longer than " + std::to_string(kMaxLine) + " bytes (the limit of a line); skipped");
      continue;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;

    split_tabs(line, fields);
    if (checked) {
      if (!decoded()) continue;
      upper.assign(fields[0]);
      for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (may_stop_the_run(upper)) flush_answers();
      int status = checked->call(upper, args, checked_answer, reason);
      if (status == KORVEL_NO_SUCH_FUNCTION || status == KORVEL_WRONG_ARG_COUNT) {
        uncallable(std::string(checked->status_name(status)) + ": " + reason);
        continue;
      }
      if (checked_answer.null) g_pending += "NULL";
      else if (o.hex) g_pending += checked_answer.bytes.empty() ? "\"\"" : hex_bytes(checked_answer.bytes);
      else append_escaped_answer(g_pending, checked_answer.bytes.c_str());
      g_pending += '\n';
      if (status != KORVEL_OK) {
        complain("line " + std::to_string(lineno) + ": " + checked->status_name(status) + ": " + reason);
        unclean = true;
      }
      if (per_line || g_pending.size() >= kPendingLimit) flush_answers();
      continue;
    }
    // The names of a run are few; a file of junk names does not grow the table past a bound.
    Resolved uncached;
    auto known = names.find(std::string(fields[0]));
    if (known == names.end() && names.size() < kNamesKept)
      known = names.emplace(fields[0], resolve(lib, fields[0])).first;
    if (known == names.end()) uncached = resolve(lib, fields[0]);
    const Resolved& fn = known != names.end() ? known->second : uncached;

    if (!decoded()) continue;
    const int given = static_cast<int>(fields.size()) - 1;
    if (fn.status != CallResult::Status::ok || fn.count != given) {
      uncallable(check_count(fn, given).message());
      continue;
    }
    if (may_stop_the_run(fn.name)) flush_answers();
    const char* answer = blocks.call(fn.fn, args);
    pending_line(lineno);
    if (answer && o.hex) g_pending += *answer ? hex_bytes(answer) : "\"\"";
    else append_escaped_answer(g_pending, answer);
    g_pending += '\n';
    if (per_line || g_pending.size() >= kPendingLimit) flush_answers();
  }
  flush_answers();
  bool unreadable = reader.failed();
  if (in != stdin) std::fclose(in);
  if (unreadable) {
    complain("error reading " + o.file);
    return 1;
  }
  return failed ? 1 : unclean ? 4 : 0;
}

}  // namespace korvel_tool
