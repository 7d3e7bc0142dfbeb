#include "slip_runs.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "json.h"
#include "korvel.h"
#include "line_reader.h"
#include "output.h"
#include "readings.h"
#include "session.h"
#include "terminal.h"

namespace korvel_tool {
namespace {

constexpr int kValid = 0, kInvalid = 1, kUsage = 2;

using SlipBuild = int (*)(korvel_session*, const char*, const char*, const char*, const char*,
                          const char*, korvel_slip*);
using SlipRead = int (*)(korvel_session*, const char*, const char*, korvel_slip*);

// The library's slip functions, found once for the run, on a session of
// its own.
struct Slips {
  std::string missing;
  std::optional<Session> session;
  SlipBuild build = nullptr, utility = nullptr;
  SlipRead read = nullptr;

  explicit Slips(const Library& lib) : session(Session::checked(lib, false, missing)) {}

  // False, with the complaint made, when the library lacks them.
  bool open(const Library& lib, bool building) {
    if (session) {
      read = session->function<SlipRead>("korvel_slip_read", missing);
      if (building) {
        build = session->function<SlipBuild>("korvel_slip_build", missing);
        utility = session->function<SlipBuild>("korvel_utility_build", missing);
      }
      if (read && (!building || (build && utility))) return true;
    }
    no_function(lib, missing, "slip functions");
    return false;
  }
  korvel_session* handle() const { return session->handle(); }
  std::string reason() const { return in_own_words(session->reason()); }
};

// The run's input: a file, or standard input for "-".
class Input {
 public:
  explicit Input(const std::string& file) : file_(file) {
    if (file == "-") {
      f_ = stdin;
    } else {
      f_ = std::fopen(file.c_str(), "rb");
      if (!f_) error_ = std::strerror(errno);
    }
  }
  ~Input() {
    if (f_ && f_ != stdin) std::fclose(f_);
  }
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  std::FILE* file() const { return f_; }
  std::string name() const { return file_ == "-" ? std::string("standard input") : file_; }
  // Why it could not be opened, or "".
  const std::string& error() const { return error_; }

 private:
  std::string file_;
  std::FILE* f_ = nullptr;
  std::string error_;
};

// The items of a run read line by line and answered in order: a line on
// disk is read in large blocks, a stream's answers go out before the run
// waits for more of it (whoever writes it may wait for them).
class Run {
 public:
  Run(std::FILE* in, bool json)
      : json_(json),
        answers_(is_terminal(stdout)),
        reader_(in, !is_regular_file(in), [this] { answers_.flush(); }, {kSlipLineLimit, true}) {}

  // The next item line: true with its text, false at the end; a line
  // that is too long or holds a NUL is answered here and skipped.
  bool next(std::string& line, long& lineno) {
    for (;;) {
      const LineReader::Got got = reader_.next(line);
      if (got == LineReader::Got::end) return false;
      lineno = ++lines_;
      if (got == LineReader::Got::too_long) {
        refuse(lineno, "the line is longer than " + std::to_string(kSlipLineLimit) + " bytes; skipped");
        continue;
      }
      if (got == LineReader::Got::nul) {
        refuse(lineno, "the line has a NUL byte at byte " + std::to_string(reader_.nul_at()) + "; skipped");
        continue;
      }
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
  }

  // The answer of an item that never reached the library.
  void refuse(long lineno, const std::string& why) {
    all_valid_ = false;
    std::string& out = answers_.begin(lineno);
    if (json_) {
      JsonObject().add("line", std::to_string(lineno)).add("valid", "false")
          .add("problems", json_list({json_text(why)})).append_line(out);
    } else {
      out += "line " + std::to_string(lineno) + ": invalid: " + why;
    }
    answers_.done();
  }

  // The answer of a slip: its JSON line, else `plain` when it is valid
  // and its reason when it is not.
  template <class Plain>
  void answer(long lineno, const korvel_slip& s, const std::string& reason, Plain plain) {
    all_valid_ = all_valid_ && s.valid;
    std::string& out = answers_.begin(lineno);
    if (json_) append_slip_json_line(out, s, lineno);
    else if (s.valid) plain(out);
    else out.append("line ").append(std::to_string(lineno)).append(": invalid: ").append(reason);
    answers_.done();
  }

  // The end of the run: everything written, and its exit status.
  int finish(const Input& in) {
    answers_.flush();
    if (reader_.failed()) {
      complain("cannot read " + in.name() + ": " + std::strerror(errno));
      return kInvalid;
    }
    return all_valid_ ? kValid : kInvalid;
  }

  Answers& answers() { return answers_; }
  void note_invalid() { all_valid_ = false; }

 private:
  bool json_;
  Answers answers_;
  LineReader reader_;
  long lines_ = 0;
  bool all_valid_ = true;
};

// A slip as one plain line: its printed typed line, barcode, due date and
// amount, separated by tabs (the last two empty where it has none).
void plain_line(std::string& out, const korvel_slip& s) {
  out.append(s.printed_line).append("\t").append(s.barcode).append("\t").append(s.due_date);
  out.append("\t").append(s.amount);
}

void split_tabs(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  for (std::size_t start = 0;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
}

std::string listed(std::span<const std::string_view> names) {
  std::string t;
  for (std::size_t i = 0; i < names.size(); ++i) t.append(i ? ", " : "").append(names[i]);
  return t;
}

// The header line of a batch: which known column each field is. False,
// with the complaint made, when it names an unknown column, one twice, or
// lacks a column in `needed`.
bool read_header(Run& run, const Input& in, std::span<const std::string_view> known,
                 std::span<const std::string_view> needed, std::vector<std::size_t>& column) {
  std::string line;
  long lineno = 0;
  if (!run.next(line, lineno)) {
    complain(in.name() + " is empty; its first line names the columns (" + listed(known) + ")");
    return false;
  }
  if (lineno != 1) {  // the first line itself was refused, and answered
    complain("line 1 is no header: the header names the columns (" + listed(known) + ")");
    return false;
  }
  std::vector<std::string_view> names;
  split_tabs(line, names);
  std::vector<bool> named(known.size());
  for (std::string_view n : names) {
    std::size_t k = 0;
    while (k < known.size() && known[k] != n) ++k;
    if (k == known.size() || named[k]) {
      complain("line 1: " + json_text(n) + (k == known.size() ? " names no column" : " is named twice") +
               "; the header names its columns among " + listed(known));
      return false;
    }
    named[k] = true;
    column.push_back(k);
  }
  for (std::string_view n : needed) {
    std::size_t k = 0;
    while (known[k] != n) ++k;
    if (!named[k]) {
      complain("line 1: the header names no " + std::string(n) + " column");
      return false;
    }
  }
  return true;
}

// The fields of an item line by column; false with the reason when it
// has not as many as the header.
bool item_fields(const std::string& line, const std::vector<std::size_t>& column,
                 std::span<std::string_view> value, std::vector<std::string_view>& fields,
                 std::string& why) {
  split_tabs(line, fields);
  if (fields.size() != column.size()) {
    why = "the line has " + std::to_string(fields.size()) + (fields.size() == 1 ? " field" : " fields") +
          ", the header names " + std::to_string(column.size());
    return false;
  }
  for (auto& v : value) v = {};
  for (std::size_t i = 0; i < fields.size(); ++i) value[column[i]] = fields[i];
  return true;
}

// A reference date the library refuses ends the run before it starts.
// False, said, when the run's file could not be opened.
bool opened(const Input& in, const std::string& file) {
  if (in.file()) return true;
  complain("cannot open " + file + ": " + in.error());
  return false;
}

bool sound_ref(const Slips& slips, const std::string* ref) {
  if (!ref) return true;
  auto s = std::make_unique<korvel_slip>();
  const int status = slips.read(slips.handle(), "", ref->c_str(), s.get());
  if (status == KORVEL_OUT_OF_BOUNDS) {
    complain("--ref: " + slips.reason());
    return false;
  }
  return true;
}

}  // namespace

std::string in_own_words(std::string reason) {
  if (reason.rfind("korvel_", 0) == 0)
    if (const std::size_t colon = reason.find(": "); colon != std::string::npos) reason.erase(0, colon + 2);
  return reason;
}

int slip_read_stdin(const Library& lib, const SlipRun& o) {
  Slips slips(lib);
  if (!slips.open(lib, false)) return kInvalid;
  if (!sound_ref(slips, o.ref)) return kUsage;
  Input in("-");
  Run run(in.file(), o.json);
  auto s = std::make_unique<korvel_slip>();
  std::string line;
  long lineno = 0;
  bool first = true;
  while (run.next(line, lineno)) {
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    const int status = slips.read(slips.handle(), line.c_str(), o.ref ? o.ref->c_str() : nullptr, s.get());
    if (status == KORVEL_SYSTEM_FAILURE) {
      run.refuse(lineno, slips.reason());
      continue;
    }
    if (o.json) {
      run.answer(lineno, *s, slips.reason(), [](std::string&) {});
      continue;
    }
    // Each item's whole report, a blank line between them.
    std::string& out = run.answers().begin(lineno);
    if (!first) out += '\n';
    out += slip_plain(*s, lineno);
    out.pop_back();  // its line end is the answer's
    run.answers().done();
    if (!s->valid) run.note_invalid();
    first = false;
  }
  return run.finish(in);
}

int slip_read_batch(const Library& lib, const SlipRun& o) {
  Input in(o.file);
  if (!opened(in, o.file)) return kUsage;
  Slips slips(lib);
  if (!slips.open(lib, false)) return kInvalid;
  if (!sound_ref(slips, o.ref)) return kUsage;
  Run run(in.file(), o.json);
  constexpr std::array<std::string_view, 2> kColumns = {"line", "ref"};
  constexpr std::array<std::string_view, 1> kNeeded = {"line"};
  std::vector<std::size_t> column;
  if (!read_header(run, in, kColumns, kNeeded, column)) return kUsage;
  auto s = std::make_unique<korvel_slip>();
  std::vector<std::string_view> fields;
  std::array<std::string_view, kColumns.size()> value;
  std::string line, text, ref, why;
  long lineno = 0;
  while (run.next(line, lineno)) {
    if (line.empty()) continue;
    if (!item_fields(line, column, value, fields, why)) {
      run.refuse(lineno, why);
      continue;
    }
    text.assign(value[0]);
    ref.assign(value[1]);
    const char* r = !ref.empty() ? ref.c_str() : o.ref ? o.ref->c_str() : nullptr;
    const int status = slips.read(slips.handle(), text.c_str(), r, s.get());
    if (status == KORVEL_OUT_OF_BOUNDS || status == KORVEL_SYSTEM_FAILURE) {
      run.refuse(lineno, slips.reason());
      continue;
    }
    run.answer(lineno, *s, status == KORVEL_OK ? std::string() : slips.reason(),
               [&](std::string& out) { plain_line(out, *s); });
  }
  return run.finish(in);
}

int slip_build_batch(const Library& lib, const SlipRun& o) {
  Input in(o.file);
  if (!opened(in, o.file)) return kUsage;
  Slips slips(lib);
  if (!slips.open(lib, true)) return kInvalid;
  Run run(in.file(), o.json);
  // The options of slip build, without their dashes.
  enum { kBank, kCurrency, kDue, kAmount, kFree, kUtility, kSegment, kKind, kValue, kCompany, kCount };
  constexpr std::array<std::string_view, kCount> kColumns = {
      "bank", "currency", "due", "amount", "free", "utility", "segment", "kind", "value", "company"};
  constexpr std::array<std::string_view, 1> kNeeded = {"free"};
  std::vector<std::size_t> column;
  if (!read_header(run, in, kColumns, kNeeded, column)) return kUsage;
  auto s = std::make_unique<korvel_slip>();
  std::vector<std::string_view> fields;
  std::array<std::string_view, kCount> value;
  std::array<std::string, kCount> arg;
  std::string line, why;
  long lineno = 0;
  while (run.next(line, lineno)) {
    if (line.empty()) continue;
    if (!item_fields(line, column, value, fields, why)) {
      run.refuse(lineno, why);
      continue;
    }
    const std::string_view u = value[kUtility];
    const bool utility = u == "1" || u == "yes" || (u.empty() && o.utility);
    if (!utility && !u.empty() && u != "0" && u != "no") {
      run.refuse(lineno, "utility is 1 or yes (or 0, no or empty), not " + json_text(u));
      continue;
    }
    // What a slip of this kind needs, and what means nothing for it.
    static constexpr int kUtilityNeeds[] = {kSegment, kKind, kValue, kCompany, kFree};
    static constexpr int kCollectionNeeds[] = {kBank, kFree};
    static constexpr int kCollectionOnly[] = {kBank, kCurrency, kDue, kAmount};
    static constexpr int kUtilityOnly[] = {kSegment, kKind, kValue, kCompany};
    const std::span<const int> needed = utility ? std::span<const int>(kUtilityNeeds) : kCollectionNeeds;
    const std::span<const int> foreign = utility ? std::span<const int>(kCollectionOnly) : kUtilityOnly;
    why.clear();
    for (int k : needed)
      if (why.empty() && value[k].empty()) why = std::string(utility ? "a utility slip" : "a collection slip") +
                                                 " needs its " + std::string(kColumns[k]);
    for (int k : foreign)
      if (why.empty() && !value[k].empty())
        why = std::string(kColumns[k]) + " means nothing for " + (utility ? "a utility slip" : "a collection slip");
    if (!why.empty()) {
      run.refuse(lineno, why);
      continue;
    }
    for (std::size_t k = 0; k < kCount; ++k) arg[k].assign(value[k]);
    auto opt = [&](int k) { return arg[k].empty() ? nullptr : arg[k].c_str(); };
    const int status =
        utility ? slips.utility(slips.handle(), opt(kSegment), opt(kKind), opt(kValue), opt(kCompany),
                                opt(kFree), s.get())
                : slips.build(slips.handle(), opt(kBank), arg[kCurrency].empty() ? "9" : arg[kCurrency].c_str(),
                              opt(kDue), opt(kAmount), opt(kFree), s.get());
    run.answer(lineno, *s, status == KORVEL_OK ? std::string() : slips.reason(),
               [&](std::string& out) { plain_line(out, *s); });
  }
  return run.finish(in);
}

}  // namespace korvel_tool
