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
  int first_time = 0;
  int cnt = 0;
  char* codes[kRows];
  char* values[kRows];
  CodeIndex index;
};

struct ColumnTable {
  int first_time = 0;
  int cnt = 0;
  int cols = 0;
  char* codes[kRows];
  char* col[kColumns][kRows];
  CodeIndex index;
};

constexpr std::size_t kWork = 2048;

// Where the lines of the file read last begin, so that a call reads its
// line alone. Trusted only while the file cannot have changed unseen: its
// stamp is the same and the index was built longer after the file's last
// change than the file system's timestamps can tell apart. A file changed
// within that window may change again under the same stamp, so its index
// is built afresh on every call until the window has passed (the rule
// revision-control indexes keep for racily clean entries).
struct LineIndex {
  std::optional<platform::FileStamp> stamp;
  std::int64_t built_ns = 0;          // the file clock when the stamp was taken
  std::vector<std::uint64_t> starts;  // where each line read so far begins
  std::uint64_t scanned = 0;          // just past the last of them
  bool complete = false;              // the end of the file was reached

  // Two seconds is the coarsest granularity in common use (FAT's
  // modification times); the rest allows for the coarse clock the system
  // stamps files with lagging the one read here.
  static constexpr std::int64_t kRacyWindowNs = 3'000'000'000;

  bool trusted(const std::optional<platform::FileStamp>& now_stamp) const {
    if (!stamp || now_stamp != stamp) return false;
    std::int64_t changed = std::max(stamp->mtime_ns, stamp->ctime_ns);
    return built_ns - changed >= kRacyWindowNs;
  }
};

struct Pesquisa {
  char work[kWork];
  unsigned int ind = 0;
  bool missed = false;  // the last call found no line of its row
  LineIndex index;
};

constexpr std::size_t kNameMax = 127;  // a file name built from nomearq

struct Audit {
  std::FILE* fp_aud = nullptr;
  long tamlinha = 0;
  long tamaud = 0;
  std::uint64_t whole = 0;  // bytes of the whole records written
  char name[kNameMax + 1] = {};
};

struct Journal {
  std::FILE* fp_jrn = nullptr;
  int flag_primpag = 0;
  long pag1 = 0;
  long pag2 = 0;
};

struct Listing {
  int flag1 = 1;  // a new listing file is due
  std::FILE* fpsai = nullptr;
  std::uint64_t whole = 0;  // bytes of the whole lines written
  char name[kNameMax + 1] = {};
};

struct FieldTest {
  long first_time = 0;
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
