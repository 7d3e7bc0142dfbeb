/*
 * Runs the "pix" commands, which build payment payloads or read them through the korvel library,
 * and draws a payload as a QR code. run_pix_command parses the options and hands over to pix_build
 * or pix_read; both open a Pix, which holds the session and the library functions, before they use
 * it. A built payload is read back at once, so building and reading end in the same report. The
 * batch and line runs answer each line on its own and go on after a bad one, keeping one flag for
 * the exit status.
 */
#include "pix_command.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>

#include "codepage.h"
#include "frame/numbers.h"
#include "json.h"
#include "line_reader.h"
#include "korvel.h"
#include "options.h"
#include "output.h"
#include "pix/pix.h"
#include "qr.h"
#include "readings.h"
#include "session.h"
#include "slip_runs.h"
#include "terminal.h"

namespace korvel_tool {
namespace {

// kInvalid also covers a library without the PIX functions, a failed read of the input and a
// picture that could not be made. A batch file that cannot be opened or has a bad header gives
// kUsage.
constexpr int kValid = 0, kInvalid = 1, kUsage = 2;
constexpr long kDefaultModule = 50;  // 0.5 mm

const char* const kBuildLines =
    "usage: korvel [--lib PATH] pix build --key KEY --name NAME --city CITY\n"
    "                               [--amount 1234.56] [--txid ID]\n"
    "                               [--description TEXT] [--once] [--json]\n"
    "                               [--svg FILE [--module MM]]\n"
    "       korvel [--lib PATH] pix build --url LOCATION --name NAME --city CITY ...\n"
    "       korvel [--lib PATH] pix build --batch FILE|- [--json]\n";
// Indented to follow kBuildLines inside kPixUsage. kReadHelp carries its own copy of these lines
// with "usage:" in front, so a new option has to be added to both.
const char* const kReadLines =
    "       korvel [--lib PATH] pix read PAYLOAD|- [--json]\n"
    "                               [--svg FILE [--module MM]]\n";
const char* const kExit = "Exit status: 0 valid, 1 invalid, 2 usage error.\n";

const std::string kPixUsage = std::string(kBuildLines) + kReadLines + kExit;

// What `pix build --help` and `pix read --help` print.
const std::string kBuildHelp =
    std::string(kBuildLines) +
    "A batch is tab-separated, its first line naming its columns: key, url, name,\n"
    "city, amount, txid, description and once (1 or yes); an empty value gives none.\n"
    "Each item answers a line: its payload, or \"line N: invalid: REASON\"; with\n"
    "--json an object a line, \"valid\": false and its problems for a bad one. A bad\n"
    "item does not stop the run. Exit status: 0 every item valid, 1 some invalid,\n"
    "2 usage error.\n";
// The 1024 is typed out here while the limit applied is kLineLimit; the two have to be changed
// together.
const std::string kReadHelp =
    "usage: korvel [--lib PATH] pix read PAYLOAD|- [--json]\n"
    "                              [--svg FILE [--module MM]]\n"
    "With -, standard input holds one payload a line, at most 1024 bytes a line; each\n"
    "is answered as soon as it is read, with its line number (with --json, an object\n"
    "a line). A longer line, or one holding a NUL byte, answers its refusal and the\n"
    "run goes on. Exit status: 0 every payload valid, 1 some invalid, 2 usage error.\n";

using Build = int (*)(korvel_session*, const korvel_pix_request*, char*, size_t, size_t*);
using Read = int (*)(korvel_session*, const char*, korvel_pix*);

// The checked session the commands need, or null with the complaint made.
std::optional<Session> open_session(const Library& lib, std::string& missing) {
  std::optional<Session> s = Session::checked(lib, false, missing);
  if (!s) no_function(lib, missing, "PIX functions");
  return s;
}

// Deriving from Options lets parse_options fill the common part, while the flags and `take` set up
// in parse write to the members added here.
struct Parsed : Options {
  bool once = false;
  bool help = false;
  long module = kDefaultModule;
};

// A module size in millimetres ("0.5", "1", "0.35") as hundredths, from
// 0.1 to 5 mm.
bool module_size(const std::string& text, long& out) {
  long whole = 0, cents = 0;
  std::size_t i = 0, decimals = 0;
  // At most three digits are read, so whole cannot overflow whatever the length of the text.
  // Anything left over fails the final test that i reached the end.
  for (; i < text.size() && korvel::is_digit(text[i]) && i < 3; ++i) whole = whole * 10 + (text[i] - '0');
  if (i == 0) return false;
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && korvel::is_digit(text[i]) && decimals < 2; ++i, ++decimals)
      cents = cents * 10 + (text[i] - '0');
    if (decimals == 0) return false;
    // A single decimal means tenths: "0.5" leaves cents at 5, made 50 here, for a size of 50.
    // "0.35" gives 35 as it is, and "0.355" stops before its third decimal and is refused.
    if (decimals == 1) cents *= 10;
  }
  // out is written even when the size is then refused, so a caller may use it only after true.
  out = whole * 100 + cents;
  return i == text.size() && out >= 10 && out <= 500;
}

bool parse(const std::vector<std::string>& args, std::size_t from,
           std::initializer_list<const char*> with_value, Parsed& p) {
  bool module_given = false;
  OptionRules rules;
  rules.flags = {{"--help", &p.help}, {"-h", &p.help}};
  // The length of the list tells the commands apart: build names its value options, read passes
  // none. So --once is an unknown option to read.
  if (with_value.size() > 1) rules.flags.push_back({"--once", &p.once});
  rules.own = {"--module"};
  // The lambda holds p and module_given by reference, which works because parse_options calls it
  // only before it returns.
  rules.take = [&](const std::string&, const std::string& v) {
    if (!module_size(v, p.module)) {
      complain("--module takes the module's size in millimetres, 0.1 to 5 (\"0.5\"), not \"" + v + "\"");
      return false;
    }
    module_given = true;
    return true;
  };
  rules.usage = kPixUsage.c_str();
  rules.once_each = true;
  if (!parse_options(args, from, with_value, rules, p)) return false;
  // Checked after the whole pass, as --module may come before --svg. The file may also have been
  // set by run_pix_command before parsing began.
  if (module_given && p.svg.empty()) {
    complain("--module sizes the --svg picture; give --svg FILE too");
    return false;
  }
  return true;
}

// Lines of payloads or batch items, each kept to kLineLimit bytes: a
// longer line, or one holding a NUL byte (a C text would end there), is
// refused as soon as it is seen, the rest of it read past without being
// kept, so no line of any length (nor an endless stream) is stored whole.
constexpr std::size_t kLineLimit = 2 * korvel::pix::kMaxPayload;

// A reader of `in` that sends the answers so far before it waits for more.
LineReader lines_of(std::FILE* in, const std::string& what) {
  // `what` is captured by value: callers pass a literal, and the temporary string made from it is
  // gone by the time the reader flushes.
  return LineReader(in, !is_regular_file(in), [what] { flush_stdout(what); }, {kLineLimit, true});
}

// The refusal of a line that never reached the library.
std::string line_refusal(LineReader::Got got, std::size_t nul_at, const char* what) {
  // Any result but nul gets the answer about length, so callers must sort out a good line and the
  // end of input first.
  if (got == LineReader::Got::nul)
    return "the line has a NUL byte at byte " + std::to_string(nul_at) + "; " + what + " is text";
  return "the line holds more than " + std::to_string(kLineLimit) + " bytes; " +
         (std::string_view(what) == "a payload" ? "a payload has at most " + std::to_string(korvel::pix::kMaxPayload) +
                                                      " characters"
                                                : std::string("no item needs so many"));
}

bool write_file(const std::string& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing comes before the test because the last bytes may only be written then. A file that
  // could not be opened fails the same test.
  out.close();
  if (!out) complain("no picture: cannot write " + file);
  return static_cast<bool>(out);
}

// The picture of a valid payload; false with the complaint made.
bool write_qr(const std::string& payload, long module, const std::string& file) {
  Drawing d;
  std::string error;
  if (!qr_drawing(payload, module, d, error)) {
    complain("no picture: " + error + " (the payload is printed all the same)");
    return false;
  }
  return write_file(file, svg_document(d));
}

// The reading (or with `payload` the payload built, plain), and the
// picture of `picture` when --svg asks for one.
int report(const korvel_pix& p, int status, const Parsed& parsed, const std::string* payload,
           const std::string& picture) {
  // `payload` is null for a reading and set for a build, which decides both the text and the name
  // used if the write fails.
  std::string text;
  if (parsed.json) text = pix_json(p, payload);
  else text = payload ? *payload + "\n" : pix_plain(p);
  write_stdout(text, payload ? "the payload" : "the reading");
  // The text is flushed before the picture is tried, so the payload or reading is out even when
  // the picture fails and the status becomes kInvalid.
  flush_stdout(payload ? "the payload" : "the reading");
  if (!parsed.svg.empty()) {
    if (status != KORVEL_OK) {
      complain("no picture of an invalid payload");
      return kInvalid;
    }
    if (!write_qr(picture, parsed.module, parsed.svg)) return kInvalid;
  }
  return status == KORVEL_OK ? kValid : kInvalid;
}

// The library's PIX functions, found once for a command or a run.
struct Pix {
  // Empty until open succeeds in getting a session; handle and reason may be called only after
  // that.
  std::optional<Session> session;
  Build build = nullptr;
  Read read = nullptr;
  // False, with the complaint made, when the library lacks them.
  bool open(const Library& lib, bool building) {
    std::string missing;
    std::optional<Session> opened = open_session(lib, missing);
    if (!opened) return false;
    session.emplace(std::move(*opened));
    // build is looked up only for building, so a library without it can still serve pix read. read
    // is needed either way, since build_one reads back what it built.
    if (building) build = session->function<Build>("korvel_pix_build", missing);
    read = session->function<Read>("korvel_pix_read", missing);
    if (read && (build || !building)) return true;
    no_function(lib, missing, "PIX functions");
    return false;
  }
  korvel_session* handle() const { return session->handle(); }
  std::string reason() const { return session->reason(); }
};

// The fields of a request as the command is given them; names, cities
// and descriptions arrive in UTF-8 and go to the library in code page
// 1252. False, with the reason, when one has no code page 1252 form.
struct RequestTexts {
  // The optional fields reach the library as null when absent, the plain strings as empty text.
  // pix_build fills this struct by position, so the order of the members matters.
  std::optional<std::string> key, url, amount, txid;
  std::string name, city, description;
  bool once = false;
};

bool convert(const char* what, const std::string* utf8, std::string& out, std::string& reason) {
  std::string error;
  // A null utf8 stands for an option not given: the result is empty text and success, which is how
  // --description can be left out.
  out.clear();
  if (utf8 && !utf8_to_cp1252(*utf8, out, error)) {
    reason = std::string(what) + ": " + error;
    return false;
  }
  return true;
}

// Builds a payload and reads it back: the status of the reading, or -1
// with `reason` when the library refuses the fields.
int build_one(Pix& pix, const RequestTexts& t, std::string& payload, korvel_pix& reading, std::string& reason) {
  // Taking the optional by reference keeps the pointer aimed at the string inside t, which lives
  // through the call; a copy would be gone when the lambda returns.
  auto opt = [](const std::optional<std::string>& v) { return v ? v->c_str() : nullptr; };
  korvel_pix_request q{opt(t.key),    opt(t.url),  t.name.c_str(),        t.city.c_str(),
                       opt(t.amount), opt(t.txid), t.description.c_str(), t.once ? 1 : 0};
  char out[KORVEL_PIX_PAYLOAD_SIZE];
  size_t len = 0;
  if (pix.build(pix.handle(), &q, out, sizeof out, &len) != KORVEL_OK) {
    reason = in_own_words(pix.reason());
    return -1;
  }
  // Reading back lets the callers report the payload as a reader would find it, and the status
  // passed on is that of the reading, not of the build.
  payload.assign(out, len);
  return pix.read(pix.handle(), payload.c_str(), &reading);
}

// The order is fixed by use: the header check looks at named[0] to named[3] by number, and the
// switch over column[c] relies on the same indices. A new column belongs at the end, with a case
// of its own before the default.
const std::array<const char*, 8> kColumns = {"key", "url", "name", "city", "amount", "txid", "description", "once"};

// `pix build --batch FILE`: one request a line, a header line first.
int pix_build_batch(const Library& lib, const Parsed& p) {
  const std::string& file = *p.value("--batch");
  // One value is --batch itself, so a second means that a field was given on the command line as
  // well.
  if (p.values.size() > 1 || p.once || !p.svg.empty()) {
    complain("pix build --batch takes its fields from the file; only --json goes with it\n" + kPixUsage);
    return kUsage;
  }
  Pix pix;
  if (!pix.open(lib, true)) return kInvalid;
  std::FILE* in = stdin;
  if (file != "-") {
    in = std::fopen(file.c_str(), "rb");
    if (!in) {
      complain("cannot open " + file + ": " + std::strerror(errno));
      return kUsage;
    }
  }
  // Closes the file on every return below but leaves standard input open. Declared before the
  // reader, it is destroyed after it, so the reader never outlives its file.
  struct Closer {
    std::FILE* f;
    ~Closer() {
      if (f != stdin) std::fclose(f);
    }
  } closer{in};
  LineReader lines = lines_of(in, "the answers");
  std::string line;
  // The header: which column holds which field.
  std::vector<int> column;  // index into kColumns
  LineReader::Got got = lines.next(line);
  // With CR LF line ends the last column would otherwise be named "once\r" and match no field.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (got != LineReader::Got::line) {
    complain(got == LineReader::Got::end ? file + " is empty; its first line names the columns (" +
                                           std::string("key, url, name, city, amount, txid, description, once)")
                                     : "line 1: " + line_refusal(got, lines.nul_at(), "a header"));
    return kUsage;
  }
  std::array<bool, kColumns.size()> named{};
  for (std::size_t from = 0;;) {
    // Without another tab, find gives npos, which min turns into the line's length, the mark of
    // the last name. For "key\tname\tcity" the cuts fall at 3, 8 and 13, and column becomes 0, 2,
    // 3. An empty name, as after a trailing tab, matches no field and is refused.
    const std::size_t tab = std::min(line.find('\t', from), line.size());
    const std::string name = line.substr(from, tab - from);
    int k = -1;
    for (std::size_t c = 0; c < kColumns.size(); ++c)
      if (name == kColumns[c]) k = static_cast<int>(c);
    if (k < 0 || named[static_cast<std::size_t>(k)]) {
      complain("line 1: " + (k < 0 ? "\"" + name + "\" names no field" : "\"" + name + "\" is named twice") +
               "; the header names the columns among key, url, name, city, amount, txid, description, once");
      return kUsage;
    }
    named[static_cast<std::size_t>(k)] = true;
    column.push_back(k);
    if (tab == line.size()) break;
    from = tab + 1;
  }
  // Either key or url is enough here; which of the two an item really uses is decided by its own
  // values.
  if (!named[2] || !named[3] || (!named[0] && !named[1])) {
    complain("line 1: the header names no " + std::string(!named[2] ? "name" : !named[3] ? "city" : "key or url") +
             " column; a payload needs a name, a city and a key or url");
    return kUsage;
  }
  bool all_valid = true;
  // Answers for a refused item, in the form the run prints, and marks the run as invalid without
  // stopping it.
  auto bad = [&](long n, const std::string& reason) {
    all_valid = false;
    if (p.json) {
      std::string answer;
      JsonObject()
          .add("line", std::to_string(n))
          .add("valid", json_bool(false))
          .add("problems", json_list({json_text(reason)}))
          .append_line(answer);
      write_stdout(answer + "\n", "the answers");
    } else {
      write_stdout("line " + std::to_string(n) + ": invalid: " + reason + "\n", "the answers");
    }
  };
  auto reading = std::make_unique<korvel_pix>();
  std::string payload;
  for (long n = 2;; ++n) {
    got = lines.next(line);
    if (got == LineReader::Got::end) break;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (got != LineReader::Got::line) {
      bad(n, line_refusal(got, lines.nul_at(), "an item"));
      continue;
    }
    if (line.empty()) continue;
    std::vector<std::string> values;
    for (std::size_t from = 0;;) {
      const std::size_t tab = std::min(line.find('\t', from), line.size());
      values.push_back(line.substr(from, tab - from));
      if (tab == line.size()) break;
      from = tab + 1;
    }
    // Empty values at the end of a line still need their tabs: under the header key, name, city, a
    // line with one tab has two fields and is refused.
    if (values.size() != column.size()) {
      bad(n, "the line has " + std::to_string(values.size()) + " fields, the header names " +
                 std::to_string(column.size()));
      continue;
    }
    RequestTexts t;
    std::string reason;
    bool ok = true;
    // The first field that fails ends the loop, so its reason is the one reported.
    for (std::size_t c = 0; c < values.size() && ok; ++c) {
      const std::string& v = values[c];
      switch (column[c]) {
        // An empty value leaves the optional unset, so the library gets null rather than empty
        // text. Name, city and description go on even when empty.
        case 0: if (!v.empty()) t.key = v; break;
        case 1: if (!v.empty()) t.url = v; break;
        case 2: ok = convert("name", &v, t.name, reason); break;
        case 3: ok = convert("city", &v, t.city, reason); break;
        case 4: if (!v.empty()) t.amount = v; break;
        case 5: if (!v.empty()) t.txid = v; break;
        case 6: ok = convert("description", &v, t.description, reason); break;
        default:
          t.once = v == "1" || v == "yes";
          // Only a text that is neither a yes nor a no is refused, so a typing slip is not
          // silently read as no.
          if (!t.once && !v.empty() && v != "0" && v != "no") {
            reason = "once is 1 or yes (or 0, no or empty), not \"" + v + "\"";
            ok = false;
          }
      }
    }
    // A field that failed to convert and a refusal by the library both come out as -1 with reason
    // filled, and share one answer.
    const int status = ok ? build_one(pix, t, payload, *reading, reason) : -1;
    if (status < 0) {
      bad(n, reason);
    } else {
      // Here the payload was built, but the reading may still find it invalid; in plain form the
      // library's reason then replaces the payload.
      all_valid = all_valid && status == KORVEL_OK;
      write_stdout(p.json ? pix_json(*reading, &payload, n, true)
                          : status == KORVEL_OK ? payload + "\n"
                                                : "line " + std::to_string(n) + ": invalid: " +
                                                      in_own_words(pix.reason()) + "\n",
                   "the answers");
    }
  }
  // The loop stops only at the end of input, and this tells a failed read from a true end. The
  // message takes errno before complain flushes the answers and resets it.
  if (lines.failed()) {
    complain("cannot read " + (file == "-" ? std::string("standard input") : file) + ": " + std::strerror(errno));
    return kInvalid;
  }
  flush_stdout("the answers");
  return all_valid ? kValid : kInvalid;
}

int pix_build(const Library& lib, const Parsed& p) {
  if (!p.words.empty()) {
    complain("pix build takes options only, not \"" + p.words[0] + "\"\n" + kPixUsage);
    return kUsage;
  }
  // Comes before the checks for name, city and key, as a batch takes these from its file.
  if (p.value("--batch")) return pix_build_batch(lib, p);
  for (const char* needed : {"--name", "--city"})
    if (!p.value(needed)) {
      complain("pix build needs " + std::string(needed) + "\n" + kPixUsage);
      return kUsage;
    }
  if (!p.value("--key") && !p.value("--url")) {
    complain("pix build needs --key (a static code) or --url (a dynamic charge)\n" + kPixUsage);
    return kUsage;
  }
  Pix pix;
  if (!pix.open(lib, true)) return kInvalid;
  auto opt = [&](const char* name) {
    const std::string* v = p.value(name);
    return v ? std::optional<std::string>(*v) : std::nullopt;
  };
  RequestTexts t{opt("--key"), opt("--url"), opt("--amount"), opt("--txid"), {}, {}, {}, p.once};
  std::string reason;
  // The conversions stop at the first that fails, and its option name starts the reason.
  if (!convert("--name", p.value("--name"), t.name, reason) || !convert("--city", p.value("--city"), t.city, reason) ||
      !convert("--description", p.value("--description"), t.description, reason)) {
    complain(reason);
    return kUsage;
  }
  std::string payload;
  auto r = std::make_unique<korvel_pix>();
  const int read_status = build_one(pix, t, payload, *r, reason);
  // Fields the library refuses count as wrong usage here, status 2, while in a batch they make the
  // item invalid and the run ends with 1.
  if (read_status < 0) {
    complain(reason);
    return kUsage;
  }
  // The payload goes in twice: once as the text to print, once as the text to draw.
  return report(*r, read_status, p, &payload, payload);
}

// `pix read -`: a payload a line, each answered as it comes.
int pix_read_lines(Pix& pix, const Parsed& p) {
  LineReader lines = lines_of(stdin, "the readings");
  std::string line, last;
  std::size_t read = 0;
  bool all_valid = true;
  auto r = std::make_unique<korvel_pix>();
  for (long n = 1;; ++n) {
    const LineReader::Got got = lines.next(line);
    if (got == LineReader::Got::end) break;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank lines get no answer but still count in n.
    if (got == LineReader::Got::line && line.find_first_not_of(" \t\r") == std::string::npos) continue;
    if (got == LineReader::Got::line) {
      // The read stands before all_valid in the test, so it is still made after an earlier line
      // has failed. The other way round, the rest would be skipped and the last reading printed
      // again.
      all_valid = pix.read(pix.handle(), line.c_str(), r.get()) == KORVEL_OK && all_valid;
    } else {
      // The reading is reused from line to line, so the last one is cleared first. The refusal
      // then becomes the only problem of an empty reading, which pix_json and pix_plain can print
      // like any other.
      std::memset(r.get(), 0, sizeof *r);
      r->problem_count = 1;
      korvel::Out(r->problems[0]).append(line_refusal(got, lines.nul_at(), "a payload")).finish();
      all_valid = false;
    }
    if (p.json) write_stdout(pix_json(*r, nullptr, n, true), "the readings");
    else write_stdout((read ? "\n" : "") + pix_plain(*r, n), "the readings");
    // Counts answers, not lines: it sets the blank line between plain readings and tells --svg
    // whether there was exactly one payload.
    ++read;
    if (got == LineReader::Got::line) last = line;
  }
  if (lines.failed()) {
    complain(std::string("cannot read standard input: ") + std::strerror(errno));
    return kInvalid;
  }
  flush_stdout("the readings");
  if (!p.svg.empty()) {
    if (read != 1) {
      complain("no picture: --svg draws one payload, and standard input held " + std::to_string(read));
      return kInvalid;
    }
    if (!all_valid) {
      complain("no picture of an invalid payload");
      return kInvalid;
    }
    // With one answer and that one valid, last holds a line that is not blank, so both searches
    // find a character. "  AB " gives a = 2 and b = 3, and two characters are drawn.
    const std::size_t a = last.find_first_not_of(" \t"), b = last.find_last_not_of(" \t");
    if (!write_qr(last.substr(a, b - a + 1), p.module, p.svg)) return kInvalid;
  }
  return all_valid ? kValid : kInvalid;
}

int pix_read(const Library& lib, const Parsed& p) {
  if (p.words.empty() || !p.values.empty() || p.once) {
    complain(std::string(p.words.empty() ? "pix read needs a payload (or - for standard input)"
                                         : "pix read takes a payload, --json, --svg and --module only") +
             "\n" + kPixUsage);
    return kUsage;
  }
  Pix pix;
  if (!pix.open(lib, false)) return kInvalid;
  // A "-" means standard input only when it stands alone; among other words it is joined into the
  // payload.
  if (p.words.size() == 1 && p.words[0] == "-") return pix_read_lines(pix, p);
  // A payload pasted without quotes arrives as several words.
  std::string text;
  for (const auto& w : p.words) text += (text.empty() ? "" : " ") + w;
  auto r = std::make_unique<korvel_pix>();
  const int status = pix.read(pix.handle(), text.c_str(), r.get());
  // The picture of the payload as read, without the blanks around it.
  const std::size_t a = text.find_first_not_of(" \t\r\n"), b = text.find_last_not_of(" \t\r\n");
  // Text of blanks alone has no first character, and substr would throw at npos, so the picture is
  // left empty.
  const std::string picture = a == std::string::npos ? std::string() : text.substr(a, b - a + 1);
  return report(*r, status, p, nullptr, picture);
}

}  // namespace

bool is_pix_command(std::string_view word) { return word == "pix"; }

// The word at index 0 is the command itself and index 1 its subcommand, so options are parsed from
// index 2. A later --svg replaces svg_file.
int run_pix_command(const Library& lib, const std::vector<std::string>& words,
                    const std::string& svg_file) {
  Parsed p;
  p.svg = svg_file;
  const std::string sub = words.size() > 1 ? words[1] : "";
  if (sub == "--help" || sub == "-h" || sub == "help") {
    write_stdout(kPixUsage, "the usage");
    return kValid;
  }
  if (sub == "build" || sub == "read") {
    const bool building = sub == "build";
    const bool parsed =
        building ? parse(words, 2, {"--key", "--url", "--name", "--city", "--amount", "--txid", "--description", "--batch"}, p)
                 : parse(words, 2, {}, p);
    // Looked at before the result of the parse, so a --help that comes ahead of a faulty option
    // still prints the help and returns 0.
    if (p.help) {
      write_stdout(building ? kBuildHelp : kReadHelp, "the usage");
      return kValid;
    }
    if (!parsed) return kUsage;
    return building ? pix_build(lib, p) : pix_read(lib, p);
  }
  complain("pix takes build or read" + (sub.empty() ? std::string() : ", not " + sub) + "\n" + kPixUsage);
  return kUsage;
}

// Checks the payload by reading it, then draws it at the default module size. Nothing goes to
// standard output, and the reading itself is dropped; false comes with the complaint made.
bool pix_drawing(const Library& lib, const std::string& payload, Drawing& d) {
  Pix pix;
  if (!pix.open(lib, false)) return false;
  auto r = std::make_unique<korvel_pix>();
  if (pix.read(pix.handle(), payload.c_str(), r.get()) != KORVEL_OK) {
    complain("--pix: " + in_own_words(pix.reason()));
    return false;
  }
  std::string error;
  if (!qr_drawing(payload, kDefaultModule, d, error)) {
    complain("no QR code: " + error);
    return false;
  }
  return true;
}

}  // namespace korvel_tool
