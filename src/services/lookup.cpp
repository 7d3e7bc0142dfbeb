// Codes translated through table files loaded once per process (LKUPTAB,
// LKUPCOLS), any line of a file by its number (PESQUISA), and a slot of a
// record (RESEARCH).
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/session.h"
#include "frame/export.h"
#include "frame/numbers.h"
#include "frame/out.h"
#include "frame/platform_file.h"
#include "frame/verdict.h"
#include "services/service_util.h"
#include "text/text.h"

namespace korvel {
namespace {

using services::kRows;
using services::kColumns;
using services::CodeIndex;
using services::QuotedTable;
using services::ColumnTable;
using services::kWork;
using services::LineIndex;
using services::Pesquisa;

using services::read_text_line;
using services::report_system;
using text::zindex;

constexpr std::size_t kCodeBlock = 12;   // a code, at most 11 characters
constexpr std::size_t kValueBlock = 64;  // a value or column, at most 63

char* new_block(std::size_t size) {
  char* b = new (std::nothrow) char[size];
  if (b) std::memset(b, 0, size);
  return b;
}

void store(char* block, std::size_t size, std::string_view text) {
  Out(block, size).append(text).finish();
}


// The text between the n-th quotation mark of line and the one after it
// (n from 0), found with zindex; false when the pair is not complete.
bool quoted(const char* line, int n, std::string_view& out) {
  const char* p = line;
  for (int k = 0; k <= n; ++k) {
    const int at = zindex(p, "\"");
    if (at < 0) return false;
    const char* open = p + at + 1;
    const int len = zindex(open, "\"");
    if (len < 0) return false;
    if (k == n) {
      out = std::string_view(open, static_cast<std::size_t>(len));
      return true;
    }
    p = open + len + 1;
  }
  return false;
}

// Why a table that opened did not load: no memory, or a read error.
void report_load_failure(const char* name, bool allocated, int error) {
  if (!allocated)
    report_system("no memory for the table of " + services::quoted(name));
  else
    report_system(services::failed("cannot read the table file", name, error ? error : EIO));
}

// ---- LKUPTAB ----

constexpr std::size_t kTabName = 63;
constexpr std::size_t kTabCode = 31;
constexpr std::size_t kTabLine = 100;  // a line of at most 99 characters, its end included


// Loads the table; false when it cannot be read (the table stays empty).
bool load_quoted(QuotedTable& t, const char* filename) {
  char fname[kTabName + 1];
  std::size_t len = bounded_len(filename, kTabName + 1);
  if (len > kTabName) return false;  // a cut name would be another file
  answer(fname, std::string_view(filename, len));
  std::FILE* f = services::open_to_read(fname, "r", "the table file");
  if (!f) return false;
  char line[kTabLine];
  int rows = 0;
  bool allocated = true;
  for (; rows < kRows; ++rows) {
    errno = 0;
    if (read_text_line(f, line, sizeof line) < 0) break;
    t.values[rows] = new_block(kValueBlock);
    t.codes[rows] = new_block(kCodeBlock);
    if (!t.values[rows] || !t.codes[rows]) {
      allocated = false;
      break;
    }
    std::string_view code, value;
    if (quoted(line, 0, code)) {
      store(t.codes[rows], kCodeBlock, code);
      if (quoted(line, 1, value)) store(t.values[rows], kValueBlock, value);
    }
  }
  bool ok = allocated && !std::ferror(f) && (rows == kRows || std::feof(f));
  if (!ok) report_load_failure(fname, allocated, errno);
  // The lines past the table are counted, so that a lookup that misses
  // can say its code may be on one of them.
  if (ok && rows == kRows) t.dropped = services::count_lines(f);
  std::fclose(f);
  if (!ok) return false;
  t.cnt = rows;
  t.index.build(t.codes, rows);
  return true;
}

// Where LKUPTAB finds `code` at the row offset r >= 1: the first row of
// the code from which the row r - 1 further on also holds the code; a row
// beyond the table ends the search. On none, `row` is the row found.
services::LookupMiss find_row(const QuotedTable& t, const char* code, long r, long& row) {
  using services::LookupMiss;
  auto [lo, hi] = t.index.rows_of(t.codes, code);
  if (lo == hi) return LookupMiss::no_code;
  for (const short* p = lo; p != hi; ++p) {
    const long i = *p;
    if (r - 1 >= t.cnt - i) return LookupMiss::past_table;
    row = i + r - 1;
    if (std::strcmp(t.codes[row], code) == 0)
      return t.values[row][0] == '\0' ? LookupMiss::empty_value : LookupMiss::none;
  }
  return LookupMiss::other_code;
}

const char* lkuptab(const char* filename, const char* code, const char* row) {
  QuotedTable& t = current().services.lkuptab_state;
  if (!t.load_tried) {
    t.load_tried = true;
    if (!load_quoted(t, filename)) return answer(current().Korvel32.mod10resp, " ");
  }
  char c2[kTabCode + 1];
  answer(c2, arg_view(code, kTabCode));
  long r = read_long(arg_view(row, kTabCode)), found = 0;
  if (r >= 1 && find_row(t, c2, r, found) == services::LookupMiss::none)
    return answer(current().Korvel32.strlkp, t.values[found]);
  return answer(current().Korvel32.mod10resp, " ");
}

// ---- LKUPCOLS ----

constexpr std::size_t kColsArg = 127;
constexpr std::size_t kColsLine = 1024;


// The columns the first line announces: one, one more for each quoted
// text, then one for each comma left after the last of them.
int count_columns(const char* line) {
  int cols = 1;
  const char* p = line;
  for (int at; (at = zindex(p, "\"")) >= 0;) {
    ++cols;
    const char* open = p + at + 1;
    const int len = zindex(open, "\"");
    if (len < 0) {
      p = open + std::strlen(open);
      break;
    }
    p = open + len + 1;
  }
  for (; *p; ++p) cols += *p == ',';
  return cols;
}

// The text of a field that runs to the end of the line, without its line end.
std::string_view to_line_end(const char* p) {
  std::string_view s(p);
  if (!s.empty() && s.back() == '\n') s.remove_suffix(1);
  return s;
}

// Splits one line into its code and columns; false for a quoted field
// that is never closed.
bool split_fields(ColumnTable& t, int row, const char* line) {
  auto put = [&](int m, std::string_view field) {
    if (m == 0) store(t.codes[row], kCodeBlock, field);
    else if (m <= t.cols && m <= kColumns) store(t.col[m - 1][row], kValueBlock, field);
  };
  const char* p = line;
  for (int m = 0;; ++m) {
    while (*p == ' ') ++p;
    if (!*p) return true;
    if (*p == '"') {
      const int len = zindex(p + 1, "\"");
      if (len < 0) return false;
      put(m, std::string_view(p + 1, static_cast<std::size_t>(len)));
      p += 1 + len + 1;
      if (*p) ++p;  // the separator after the closing quote
      continue;
    }
    const int len = zindex(p, ",");
    if (len < 0) {
      put(m, to_line_end(p));
      return true;
    }
    put(m, std::string_view(p, static_cast<std::size_t>(len)));
    p += len + 1;
    if (!*p) return true;  // the comma ended the text
    if (zindex(p, ",") < 0) {
      put(m + 1, to_line_end(p));
      return true;
    }
  }
}

// Loads the table; the answer of a failed load, or null when it loaded.
// The file is read once, from its first line on: the line that gives the
// column count is also the first row (a pipe could not be read twice,
// nor a long file cheaply).
const char* load_columns(ColumnTable& t, const char* fname) {
  std::FILE* f = services::open_to_read(fname, "r", "the table file");
  if (!f) return " ";
  char aux[kColsLine];
  errno = 0;
  bool any = read_text_line(f, aux, sizeof aux) >= 0;
  if (any) {
    t.cols = count_columns(aux);
    if (t.cols > kColumns) {
      std::fclose(f);
      return "Too many columns";
    }
  }
  int rows = 0;
  const char* failure = nullptr;
  for (; any && rows < kRows && !failure; ++rows) {
    if (rows > 0 && read_text_line(f, aux, sizeof aux) < 0) break;
    t.codes[rows] = new_block(kCodeBlock);
    bool allocated = t.codes[rows] != nullptr;
    for (int c = 0; c < t.cols; ++c) allocated &= (t.col[c][rows] = new_block(kValueBlock)) != nullptr;
    if (!allocated) {
      report_load_failure(fname, false, 0);
      failure = " ";
    } else if (!split_fields(t, rows, aux)) {
      report_failure(Status::refused, "line " + std::to_string(rows + 1) + " of the table file " +
                                          services::quoted(fname) +
                                          " opens a quoted field that it never closes");
      failure = " ";
    }
    errno = 0;
  }
  if (!failure && std::ferror(f)) {
    report_load_failure(fname, true, errno);
    failure = " ";
  }
  if (!failure && rows == kRows) t.dropped = services::count_lines(f);
  std::fclose(f);
  if (failure) return failure;
  t.cnt = rows;
  t.index.build(t.codes, rows);
  return nullptr;
}

const char* lkupcols(const char* filename, const char* code, const char* col) {
  ColumnTable& t = current().services.lkupcols_state;
  char c2[kColsArg + 1], c3[kColsArg + 1], fname[kColsArg + 1];
  answer(c2, arg_view(code, kColsArg));
  answer(c3, arg_view(col, kColsArg));
  std::size_t name_len = bounded_len(filename, kColsArg + 1);
  answer(fname, std::string_view(filename, name_len));
  long r = read_long(c3);
  if (r > kColumns || r < 1) return answer(current().Korvel32.bufstr, "Column range has to be between 1 and 20");
  if (!t.load_tried) {
    t.load_tried = true;
    // A cut name would be another file: such a table stays empty.
    const char* failed = name_len > kColsArg ? " " : load_columns(t, fname);
    if (failed) return answer(current().Korvel32.bufstr, failed);
  }
  auto [lo, hi] = t.index.rows_of(t.codes, c2);
  if (lo == hi) return answer(current().Korvel32.bufstr, " ");
  // A column the first line did not announce was never stored.
  if (r > t.cols) return answer(current().Korvel32.bufstr, "");
  return answer(current().Korvel32.bufstr, t.col[r - 1][*lo]);
}

// ---- PESQUISA ----

// Reads the lines of a file from a line's start on, a block at a time: a
// line is found by its line feed alone, whatever its length or its bytes,
// and only as much of it as work holds is copied out.
class LineReader {
 public:
  LineReader(std::FILE* f, char (&block)[services::kBlock], std::uint64_t at)
      : f_(f), block_(block), pos_(at) {}

  // Where the next line begins.
  std::uint64_t offset() const { return pos_; }

  // Reads the next line: answers its bytes, its line feed included (0 at
  // the end of the file or on a read error). When work is given, the
  // line's first kWork - 1 bytes are copied there and terminated; at the
  // end of the file work is left as it was.
  std::uint64_t next(char* work) {
    Out kept(work, kWork);
    std::uint64_t len = 0;
    for (;;) {
      if (at_ == end_ && !fill()) break;
      const char* p = block_ + at_;
      const std::size_t avail = end_ - at_;
      const char* lf = static_cast<const char*>(std::memchr(p, '\n', avail));
      const std::size_t take = lf ? static_cast<std::size_t>(lf - p) + 1 : avail;
      if (work) kept.append(std::string_view(p, take));
      at_ += take;
      len += take;
      if (lf) break;
    }
    if (work && len > 0) kept.finish();
    pos_ += len;
    return len;
  }

 private:
  bool fill() {
    at_ = 0;
    end_ = std::fread(block_, 1, services::kBlock, f_);
    return end_ > 0;
  }

  std::FILE* f_;
  char* block_;
  std::uint64_t pos_;
  std::size_t at_ = 0, end_ = 0;
};

// Reads line r (from 1) into work, through the index of where the lines
// begin; len is its bytes. False when the file has fewer lines, work then
// holding its last.
bool read_line_at(std::FILE* f, LineIndex& idx, std::uint64_t r, char* work,
                  char (&block)[services::kBlock], std::uint64_t& len) {
  auto answered = [&](const LineReader& in) {
    idx.next_line = r + 1;
    idx.next_at = in.offset();
    return true;
  };
  if (r <= idx.lines) {
    auto [line, at] = idx.known_before(r);
    if (!platform::seek_to(f, at)) return false;
    LineReader in(f, block, at);
    for (; line < r; ++line)
      if (in.next(nullptr) == 0) return false;
    len = in.next(work);
    return len > 0 && answered(in);
  }
  // A fresh index reads from where the file was opened: no seek, so a
  // file that cannot seek reads as well.
  if (!idx.complete && (idx.scanned == 0 || platform::seek_to(f, idx.scanned))) {
    LineReader in(f, block, idx.scanned);
    while (idx.lines < r) {
      const std::uint64_t start = in.offset();
      const std::uint64_t n = in.next(idx.lines + 1 == r ? work : nullptr);
      if (n == 0) {
        idx.complete = !std::ferror(f);
        break;
      }
      idx.add(start, in.offset());
      if (idx.lines == r) {
        len = n;
        return answered(in);
      }
    }
  }
  if (idx.lines > 0 && platform::seek_to(f, idx.last)) LineReader(f, block, idx.last).next(work);
  return false;
}

const char* pesquisa(const char* filename, const char* row) {
  Pesquisa& s = current().services.pesquisa_state;
  s.missed = false;
  s.cut_bytes = 0;
  Out resp(current().Korvel32.respp);
  resp.clear();
  std::FILE* f = services::open_to_read(filename, "rb", "the file");
  if (!f) return services::blank();
  // The clock is read before the stamp: a change after it cannot look
  // older than the index.
  std::int64_t clock = platform::file_clock_ns();
  std::optional<platform::FileStamp> stamp = platform::file_stamp(f);
  if (!s.index.trusted(stamp)) {
    s.index = LineIndex{};
    s.index.stamp = stamp;
    s.index.built_ns = clock;
  }
  // The row as atol reads it where a long has 32 bits (the hosts' own
  // platform, and Windows): one beyond that range means no line on every
  // system, instead of wrapping round to row 0 where a long is wider.
  s.ind = static_cast<unsigned int>(
      std::clamp<long long>(read_long(row), INT32_MIN, INT32_MAX));
  errno = 0;
  std::uint64_t len = 0;
  bool found = s.ind == 0 || read_line_at(f, s.index, s.ind, s.work, s.block, len);
  if (std::ferror(f)) {
    report_system(services::failed("cannot read the file", filename, errno ? errno : EIO));
    s.index = LineIndex{};
  }
  if (!stamp) s.index = LineIndex{};
  std::fclose(f);
  s.missed = !found;
  if (!found) return answer(current().Korvel32.respp, " ");
  if (len > kWork - 1) s.cut_bytes = len;
  // The line end shows as blanks; the length stays.
  std::size_t shown = bounded_len(s.work, kWork - 1);
  resp.append(std::string_view(s.work, shown));
  char* out = resp.finish();
  for (std::size_t k = 1; k <= 2 && k <= shown; ++k)
    if (out[shown - k] == '\r' || out[shown - k] == '\n') out[shown - k] = ' ';
  return out;
}

// ---- RESEARCH ----

const char* research(const char* pcontrep, const char* preg) {
  Out out(current().Korvel32.presp);
  out.clear();
  long n = read_long(pcontrep);
  std::size_t len = std::strlen(preg);
  // Slots from the first one that start within the record, its terminator included.
  if (n >= 1 && static_cast<unsigned long>(n - 1) <= len / 10) {
    std::size_t at = static_cast<std::size_t>(n - 1) * 10;
    out.append(std::string_view(preg + at, len - at).substr(0, 2));
  }
  return out.finish();
}

}  // namespace

namespace services {

LookupMiss lkuptab_miss(std::string_view code, long r) {
  const QuotedTable& t = current().services.lkuptab_state;
  if (t.cnt == 0) return LookupMiss::no_rows;
  char c2[kTabCode + 1];
  answer(c2, code.substr(0, kTabCode));
  long row = 0;
  return find_row(t, c2, r, row);
}

LookupMiss lkupcols_miss(std::string_view code, long r) {
  const ColumnTable& t = current().services.lkupcols_state;
  if (t.cnt == 0) return LookupMiss::no_rows;
  char c2[kColsArg + 1];
  answer(c2, code.substr(0, kColsArg));
  auto [lo, hi] = t.index.rows_of(t.codes, c2);
  if (lo == hi) return LookupMiss::no_code;
  return r > t.cols ? LookupMiss::unannounced_column : LookupMiss::none;
}

int lkupcols_columns() { return current().services.lkupcols_state.cols; }

long long lkuptab_lines_dropped() { return current().services.lkuptab_state.dropped; }
long long lkupcols_lines_dropped() { return current().services.lkupcols_state.dropped; }

bool pesquisa_missed_row() { return current().services.pesquisa_state.missed; }

std::uint64_t pesquisa_cut_line() { return current().services.pesquisa_state.cut_bytes; }

}  // namespace services
}  // namespace korvel

KORVEL_EXPORT const char* KORVEL32_CALL LKUPTAB(const char* filename, const char* code,
                                                const char* row) {
  return korvel::lkuptab(filename, code, row);
}
KORVEL_EXPORT const char* KORVEL32_CALL LKUPCOLS(const char* filename, const char* code,
                                                 const char* col) {
  return korvel::lkupcols(filename, code, col);
}
KORVEL_EXPORT const char* KORVEL32_CALL PESQUISA(const char* filename, const char* row) {
  return korvel::pesquisa(filename, row);
}
KORVEL_EXPORT const char* KORVEL32_CALL RESEARCH(const char* pcontrep, const char* preg) {
  return korvel::research(pcontrep, preg);
}
