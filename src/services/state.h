// The state the services keep between calls, one member of the session
// each (current().services): the lookup tables and the last line read,
// the audit and journal files, the control listing, the field test and
// the sequence validation, and the saved line blocks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frame/platform_file.h"

namespace korvel::services {

constexpr int kRows = 700;

constexpr int kColumns = 20;

// The rows of a table in order of their codes, rows of one code in file
// order, so that a lookup finds the rows of its code without walking the
// others. Built once, when the table is loaded.
struct CodeIndex {
  short order[kRows];
  int cnt = 0;

  void build(char* const* codes, int rows) {
    cnt = rows;
    for (int i = 0; i < rows; ++i) order[i] = static_cast<short>(i);
    std::stable_sort(order, order + rows,
                     [&](short a, short b) { return std::strcmp(codes[a], codes[b]) < 0; });
  }

  // The rows holding code, in file order.
  std::pair<const short*, const short*> rows_of(char* const* codes, const char* code) const {
    auto less_code = [&](short row, const char* c) { return std::strcmp(codes[row], c) < 0; };
    auto code_less = [&](const char* c, short row) { return std::strcmp(c, codes[row]) < 0; };
    const short* lo = std::lower_bound(order, order + cnt, code, less_code);
    const short* hi = std::upper_bound(lo, order + cnt, code, code_less);
    return {lo, hi};
  }
};

struct QuotedTable {
  bool load_tried = false;  // the first call has read the file, or tried to
  int cnt = 0;
  long long dropped = 0;  // the file's lines past the kRows kept; -1: not counted (a read error)
  char* codes[kRows];
  char* values[kRows];
  CodeIndex index;
};

struct ColumnTable {
  bool load_tried = false;  // a call past the column check has read the file, or tried to
  int cnt = 0;
  long long dropped = 0;  // the file's lines past the kRows kept; -1: not counted (a read error)
  int cols = 0;
  char* codes[kRows];
  char* col[kColumns][kRows];
  CodeIndex index;
};

constexpr std::size_t kWork = 2048;

// The bytes read from a file at a time while its lines are counted.
constexpr std::size_t kBlock = 8192;

// Where the lines of the file read last begin, so that a call reads its
// line alone. Trusted only while the file cannot have changed unseen: its
// stamp is the same and the index was built longer after the file's last
// change than the file system's timestamps can tell apart. A file changed
// within that window may change again under the same stamp, so its index
// is built afresh on every call until the window has passed (the rule
// revision-control indexes keep for racily clean entries).
//
// The starts are kept for every stride-th line only, at most kMarks of
// them: when they fill, every other one is dropped and the stride
// doubles. So a file of any number of lines costs the same memory, and
// a line is reached from the mark before it by skipping fewer than
// stride lines; the line after the one answered last is remembered too,
// so that reading a file line after line skips none.
struct LineIndex {
  std::optional<platform::FileStamp> stamp;
  std::int64_t built_ns = 0;          // the file clock when the stamp was taken
  std::vector<std::uint64_t> marks;   // where lines 1, 1 + stride, 1 + 2 * stride, ... begin
  std::uint64_t stride = 1;           // a power of two
  std::uint64_t lines = 0;            // the lines read so far
  std::uint64_t last = 0;             // where the last of them begins
  std::uint64_t scanned = 0;          // just past the last of them
  bool complete = false;              // the end of the file was reached
  std::uint64_t next_line = 0;        // the line after the one answered last (0: none)
  std::uint64_t next_at = 0;          // where it begins

  static constexpr std::size_t kMarks = std::size_t{1} << 16;

  // Two seconds is the coarsest granularity in common use (FAT's
  // modification times); the rest allows for the coarse clock the system
  // stamps files with lagging the one read here.
  static constexpr std::int64_t kRacyWindowNs = 3'000'000'000;

  bool trusted(const std::optional<platform::FileStamp>& now_stamp) const {
    if (!stamp || now_stamp != stamp) return false;
    std::int64_t changed = std::max(stamp->mtime_ns, stamp->ctime_ns);
    return built_ns - changed >= kRacyWindowNs;
  }

  // Counts the next line of the file, which begins at `start` and ends
  // just before `end`.
  void add(std::uint64_t start, std::uint64_t end) {
    if (lines % stride == 0) {
      if (marks.size() == kMarks) {
        for (std::size_t i = 0; i < kMarks / 2; ++i) marks[i] = marks[2 * i];
        marks.resize(kMarks / 2);
        stride *= 2;
      }
      if (lines % stride == 0) marks.push_back(start);
    }
    ++lines;
    last = start;
    scanned = end;
  }

  // A line at or before line r (from 1, at most `lines`) whose start is
  // known: its number and where it begins.
  std::pair<std::uint64_t, std::uint64_t> known_before(std::uint64_t r) const {
    const std::uint64_t m = (r - 1) / stride;
    std::pair<std::uint64_t, std::uint64_t> at{m * stride + 1, marks[static_cast<std::size_t>(m)]};
    if (next_line > at.first && next_line <= r) at = {next_line, next_at};
    return at;
  }
};

struct Pesquisa {
  char work[kWork];
  char block[kBlock];
  unsigned int ind = 0;
  bool missed = false;           // the last call found no line of its row
  std::uint64_t cut_bytes = 0;   // the bytes of the line it answered, when work could not hold them
  LineIndex index;
};

constexpr std::size_t kNameMax = 127;  // a file name built from nomearq

struct Audit {
  std::FILE* file = nullptr;  // open from the first record to the end of the process
  long line_length = 0;       // fixed by the call that opens the file
  long record_length = 0;     // the line and its two closing bytes
  std::uint64_t records_end = 0;  // where the whole records written end
  char name[kNameMax + 1] = {};   // as the host named it, for reasons
  // The file opened, and a name that leads to it from any working folder:
  // a record goes in only while the name still leads there.
  std::optional<platform::FileId> id;
  std::string path;
};

struct Journal {
  std::FILE* left_open = nullptr;  // by a call whose write failed; closed by the next
  bool started = false;            // a call has set first_page
  long first_page = 0;             // the page of the process's first call
  long last_page = 0;              // the page of the latest call
  // The journal this run last wrote, and a name that leads to it from any
  // working folder: a later call of that name appends to that file only.
  std::optional<platform::FileId> id;
  std::string path;
};

struct Listing {
  bool listing_due = true;  // the next call creates a new listing file
  std::FILE* file = nullptr;
  std::uint64_t lines_end = 0;  // where the whole lines written end
  char name[kNameMax + 1] = {};
};

struct FieldTest {
  bool primed = false;  // the first call has set oldval and currval
  char oldval[100];
  char currval[100];
};

struct Validation {
  long long reccount = 0;
  bool disabled = false;
  double values[2] = {0, 0};
  double oldval[2] = {0, 0};
  double currval = 0;
  char buffer[200];
};

constexpr std::size_t kValueMax = 99;   // a value of ANCHTOP and ANCHBOT

constexpr std::size_t kLineMax = 98;    // a line of a block: char[99]

constexpr int kLines = 8;

// The saved block of ANCHTOP or ANCHBOT.
struct SavedBlock {
  bool built = false;  // false until the first call
  char linhas[kLines][kLineMax + 1];
  char oldc[4][kValueMax + 1];
};

struct ServicesState {
  QuotedTable lkuptab_state;
  ColumnTable lkupcols_state;
  Pesquisa pesquisa_state;
  Audit audit;
  Journal journal;
  Listing listing;
  FieldTest testfld_state;
  Validation scologr_state;
  SavedBlock top_block;
  SavedBlock bottom_block;

  ServicesState() = default;
  ServicesState(const ServicesState&) = delete;
  ServicesState& operator=(const ServicesState&) = delete;
  // Closes the files left open and frees the tables (services/state.cpp).
  ~ServicesState();
};

}  // namespace korvel::services
