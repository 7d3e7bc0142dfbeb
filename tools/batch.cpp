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
#include "line_reader.h"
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
  auto put = [&](long lineno, const Reply& r) {
    std::string& out = answers.begin(lineno);
    if (r.null) out += "NULL";
    else if (o.hex) out += r.bytes.empty() ? "\"\"" : hex_bytes(r.bytes);
    else append_escaped_answer(out, r.bytes);
    answers.done();
    if (!r.complaint.empty()) {
      // Its answer first, then why it is not clean.
      answers.complain("line " + std::to_string(lineno) + ": " + r.complaint);
      unclean = true;
    }
  };
  // A run of lines calling one function that can be called in bulk: held
  // until another line, the end of the input or a wait for more ends it.
  struct Run {
    Session::Target target;
    std::size_t nargs = 0;
    std::string texts;                // the lines' arguments, each with its NUL
    std::vector<std::size_t> starts;  // where each argument begins in texts
    std::vector<long> lines;
  } run;
  constexpr std::size_t kRunLines = 4096;
  auto finish_run = [&] {
    if (run.lines.empty()) return;
    session->call_bulk(run.target, run.lines.size(), run.nargs, run.texts, run.starts,
                       [&](std::size_t i, const Reply& r) { put(run.lines[i], r); });
    run.texts.clear();
    run.starts.clear();
    run.lines.clear();
  };
  // A file on disk is read in large blocks; anything else is a stream
  // whose writer may wait for each answer (the reader flushes them).
  LineReader reader(in, !is_regular_file(in), [&] {
    finish_run();
    answers.flush();
  }, {kMaxLine});
  std::string line;
  std::vector<std::string_view> fields;
  std::vector<std::string> args;
  bool failed = false;
  for (long lineno = 1;; ++lineno) {
    LineReader::Got got = reader.next(line);
    if (got == LineReader::Got::end) break;
    auto fail = [&](std::string why) {
      finish_run();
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
    // Decoded arguments hold no NUL: each is a whole text of the run's.
    if (session->bulk_ready(target, args.size())) {
      if (!run.lines.empty() && (run.target.name != target.name || run.nargs != args.size()))
        finish_run();
      if (run.lines.empty()) {
        run.target = target;
        run.nargs = args.size();
      }
      for (const std::string& a : args) {
        run.starts.push_back(run.texts.size());
        run.texts.append(a) += '\0';
      }
      run.lines.push_back(lineno);
      if (run.lines.size() >= kRunLines) finish_run();
      continue;
    }
    finish_run();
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
    put(lineno, r);
  }
  finish_run();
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
