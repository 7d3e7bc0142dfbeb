// korvel: calls the functions of the library from the command line,
// loading the library at run time and finding each function by name, as
// a document-printing host does.
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "batch.h"
#include "box_answer.h"
#include "codepage.h"
#include "demo.h"
#include "escape.h"
#include "frame/catalogue.h"
#include "bank_command.h"
#include "help/help_text.h"
#include "korvel32.h"
#include "library.h"
#include "loader.h"
#include "output.h"
#include "session.h"
#include "pix_command.h"
#include "slip_command.h"
#include "svg.h"

namespace korvel_tool {
namespace {

// Exit statuses, also listed in the usage text.
constexpr int kOk = 0;
// Also the status for a locale the C runtime lacks, a picture that could not be drawn, a box
// choice that could not be installed and a library without the checked interface.
constexpr int kFailure = 1;  // library not loaded, not exported, failed batch lines
// Also covers a help search that finds nothing and a function for which NUMPARAM gives no count.
constexpr int kUsage = 2;    // bad option, unknown name, wrong count, bad argument
// Given by the plain call only. With --check a null answer counts as an unclean call and ends with
// 4.
constexpr int kNull = 3;     // the function answered a null pointer
constexpr int kUnclean = 4;  // --check: answered, but refused, outside the bounds or failed

const char* const kUsageText =
    "usage: korvel [--lib PATH] [--locale L] [--check] [--raw] [--hex]\n"
    "              [--box-answer A] [--svg FILE [SIZE...]] NAME [ARG...]\n"
    "       korvel [--lib PATH] [--locale L] [--check] [--raw] [--hex]\n"
    "              [--box-answer A] --batch FILE|-\n"
    "       korvel [--lib PATH] --list\n"
    "       korvel [--lib PATH] [--locale L] demo\n"
    "       korvel [--lib PATH] slip build|read|print ...  (korvel help slip, bank)\n"
    "       korvel [--lib PATH] cpf NUMBER | cnpj NUMBER  (korvel help cpf, cnpj)\n"
    "       korvel [--lib PATH] pix build|read ...  (korvel help pix)\n"
    "       korvel help [NAME | WORD... | --markdown | --json]\n"
    "       korvel [--lib PATH] --version\n"
    "\n"
    "Calls the function NAME (any case) of the library (libkorvel32.so, on\n"
    "Windows Korvel32.dll) with the arguments given and prints its answer.\n"
    "Options come before NAME.\n"
    "  --lib PATH   load this library file instead of the one beside the command\n"
    "  --locale L   set the C runtime's locale to L before the calls, as a host\n"
    "               that prints in that language does (e.g. pt_BR.UTF-8, on\n"
    "               Windows Portuguese_Brazil.1252); the answers stay the same\n"
    "  --raw        pass argument bytes as they are and print the answer's bytes\n"
    "               (default: UTF-8 in and out, code page 1252 for the library)\n"
    "  --hex        print the answer's bytes in hexadecimal\n"
    "  --check      call through the checked interface (korvel.h): every call not\n"
    "               clean gets its status and reason on standard error (in a\n"
    "               batch with its line number); the answer is printed as ever\n"
    "  --svg FILE   also write a picture of the barcode that a barcode function's\n"
    "               answer draws with its font (refused if the font cannot draw it),\n"
    "               at the symbology's usual print size unless SIZE says:\n"
    "    --module MM  the narrowest bar in millimetres (EAN and UPC 0.33, from\n"
    "                 0.264; the others 0.25, from 0.19)\n"
    "    --height MM  the bars' height in millimetres (EAN-13 and UPC-A 22.85,\n"
    "                 EAN-8 18.23, Interleaved 2 of 5 13, Code 128 10)\n"
    "    --quiet N    the quiet zone on each side, in modules\n"
    "  --batch F    one call per line of F (- for standard input): NAME and\n"
    "               arguments separated by tabs, escapes \\t \\n \\r \\\\ \\\" \\xNN;\n"
    "               one answer per line: \"quoted, escaped\" or NULL (ERROR for\n"
    "               a line that could not be called); blank and # lines skipped;\n"
    "               a line of more than 1 MiB (1048576 bytes) is answered ERROR;\n"
    "               from a pipe or terminal each line is answered at once\n"
    "  --box-answer ask|ok|cancel\n"
    "               the answer to an OK/Cancel box (a sequence break): ask the\n"
    "               user on the terminal (the default; without one, Cancel), or\n"
    "               answer OK or Cancel at once, reporting the box on stderr;\n"
    "               Cancel ends the run with status 1\n"
    "  --list       the catalogue with argument counts, marking the functions\n"
    "               that keep state between calls\n"
    "  demo         a demonstration on document data\n"
    "  slip, cpf, cnpj\n"
    "               build, read, print and check bank slips, utility slips, CPF\n"
    "               and CNPJ numbers (exit 0 valid, 1 invalid, 2 usage error)\n"
    "  pix          build, read and check PIX payloads and draw their QR codes\n"
    "  help NAME    what NAME does, its arguments, buffer, checks and examples; help\n"
    "               WORD... the functions whose help holds every word; help\n"
    "               alone lists the families; --markdown the whole reference;\n"
    "               --json every row of the table and the help, for bindings\n"
    "  --version    the command's version and the library it loads\n"
    "Exit status: 0 answered, 1 failure, 2 refused call or bad usage, 3 null\n"
    "answer, 4 (--check) answered, but a call was refused, outside its bounds,\n"
    "null or failed.\n";

// What parse read from the command line. Once parse returns it, the combinations of options have
// been checked, so the run_ functions rely on it: in call and slip mode words holds at least one
// word, and in batch mode no picture is asked for.
struct Options {
  std::string lib;
  std::string locale;  // --locale: the C runtime's locale during the calls
  bool raw = false;
  bool hex = false;
  bool check = false;
  // Call is the mode when no option or command word chooses another. Usage is the --help option,
  // help is the word "help" with its pages, and slip stands for the PIX commands as well, told
  // apart later by words[0].
  enum class Mode { call, batch, list, demo, slip, usage, help, version } mode = Mode::call;
  std::string batch_file;
  // Empty when the option was not given; run then installs no choice at all.
  std::optional<BoxChoice> box;
  std::string svg_file;  // --svg: the picture of a barcode answer
  PrintSize size;        // --module, --height, --quiet: the picture's size
  // Kept apart from size so that parse can refuse a size without --svg, whatever order the options
  // came in.
  bool size_given = false;
  // In call and slip mode words[0] is the function or command itself. In help mode the word "help"
  // has been removed, so words[0] is the first thing asked for.
  std::vector<std::string> words;  // NAME and its arguments; help's words
};

// Options stop at the first word that is not one, so that arguments
// starting with "-" reach the function unchanged.
std::optional<Options> parse(int argc, char** argv) {
  Options o;
  int i = 1;
  auto value = [&](const std::string& opt) -> std::optional<std::string> {
    if (i + 1 >= argc) {
      complain(opt + " needs a value");
      return std::nullopt;
    }
    return std::string(argv[++i]);
  };
  // A file's name: an empty one (an unset variable, most likely) names
  // no file, and taken as "none given" it would quietly do nothing.
  auto file = [&](const std::string& opt) -> std::optional<std::string> {
    std::optional<std::string> v = value(opt);
    if (v && v->empty()) {
      complain(opt + " needs a file name, not an empty word");
      return std::nullopt;
    }
    return v;
  };
  std::string mode_option;  // the option that chose the mode, for messages
  auto set_mode = [&](Options::Mode m, const std::string& opt) {
    if (!mode_option.empty() && mode_option != opt) {
      complain(mode_option + " and " + opt + " cannot be used together");
      return false;
    }
    o.mode = m;
    mode_option = opt;
    return true;
  };
  for (; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--") {
      ++i;
      break;
    } else if (a == "--raw") {
      o.raw = true;
    } else if (a == "--hex") {
      o.hex = true;
    } else if (a == "--check") {
      o.check = true;
    } else if (a == "--list") {
      if (!set_mode(Options::Mode::list, a)) return std::nullopt;
    } else if (a == "--version") {
      if (!set_mode(Options::Mode::version, a)) return std::nullopt;
    } else if (a == "--help" || a == "-h") {
      if (!set_mode(Options::Mode::usage, "--help")) return std::nullopt;
    } else if (a == "--batch" && i + 1 < argc && std::strcmp(argv[i + 1], "--check") == 0) {
      // "--batch --check FILE" reads as "--check --batch FILE" (name a file
      // called --check as ./--check).
      o.check = true;
      ++i;  // past --check: the file comes next
      auto v = file(a);
      if (!v) return std::nullopt;
      if (!set_mode(Options::Mode::batch, a)) return std::nullopt;
      o.batch_file = *v;
    } else if (a == "--lib" || a == "--batch" || a == "--svg" || a == "--locale") {
      auto v = a == "--locale" ? value(a) : file(a);
      if (!v) return std::nullopt;
      if (a == "--lib") {
        o.lib = *v;
      } else if (a == "--locale") {
        o.locale = *v;
      } else if (a == "--svg") {
        o.svg_file = *v;
      } else {
        if (!set_mode(Options::Mode::batch, a)) return std::nullopt;
        o.batch_file = *v;
      }
    } else if (a == "--module" || a == "--height" || a == "--quiet") {
      auto v = value(a);
      if (!v) return std::nullopt;
      // Read with "." whatever the locale; the whole word must be the number.
      double number = 0;
      auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), number);
      const bool whole = ec == std::errc() && end == v->data() + v->size();
      if (a == "--quiet") {
        if (!whole || number < 0 || number != static_cast<int>(number)) {
          complain("--quiet takes a whole number of modules, not " + *v);
          return std::nullopt;
        }
        o.size.quiet = static_cast<int>(number);
      } else {
        if (!whole || !(number > 0)) {
          complain(a + " takes millimetres, a number above 0 such as 0.33, not " + *v);
          return std::nullopt;
        }
        (a == "--module" ? o.size.module_mm : o.size.height_mm) = number;
      }
      o.size_given = true;
    } else if (a == "--box-answer" || a.rfind("--box-answer=", 0) == 0) {
      std::optional<std::string> v = a.size() > 12 ? a.substr(13) : value(a);
      if (!v) return std::nullopt;
      o.box = parse_box_choice(*v);
      if (!o.box) {
        complain("--box-answer takes ask, ok or cancel, not " + *v);
        return std::nullopt;
      }
    } else if (a.rfind("--lib=", 0) == 0) {
      o.lib = a.substr(6);
      if (o.lib.empty()) {
        complain("--lib needs a file name, not an empty word");
        return std::nullopt;
      }
    } else if (a.rfind("--locale=", 0) == 0) {
      o.locale = a.substr(9);
    } else if (a.size() > 1 && a[0] == '-') {
      complain("unknown option " + a);
      return std::nullopt;
    } else {
      break;
    }
  }
  for (; i < argc; ++i) o.words.emplace_back(argv[i]);
  if (o.mode == Options::Mode::call && !o.words.empty() &&
      (o.words[0] == "demo" || o.words[0] == "help")) {
    mode_option = o.words[0];
    o.mode = o.words[0] == "demo" ? Options::Mode::demo : Options::Mode::help;
    o.words.erase(o.words.begin());
  }
  if (o.size_given && o.svg_file.empty()) {
    complain("--module, --height and --quiet size the picture of --svg, which is not asked for");
    return std::nullopt;
  }
  // The slip commands parse their own words; --svg may come before them.
  if (o.mode == Options::Mode::call && !o.words.empty() &&
      (is_slip_command(o.words[0]) || is_pix_command(o.words[0]))) {
    for (const auto& [given, opt] : {std::pair{o.raw, "--raw"}, {o.hex, "--hex"},
                                     {o.box.has_value(), "--box-answer"}})
      if (given) {
        complain(std::string(opt) + " means nothing with " + o.words[0]);
        return std::nullopt;
      }
    o.mode = Options::Mode::slip;
    return o;
  }
  switch (o.mode) {
    case Options::Mode::call:
      if (o.words.empty()) {
        std::fputs(kUsageText, stderr);
        return std::nullopt;
      }
      return o;
    case Options::Mode::batch:
      if (!o.svg_file.empty()) {
        complain("--svg means nothing with --batch (it draws the answer of one call)");
        return std::nullopt;
      }
      break;
    case Options::Mode::help:
      if (o.words.size() > 1 && o.words[0].starts_with("--")) {
        complain(o.words[0] + " takes no words after it, " + std::to_string(o.words.size() - 1) +
                 " given");
        return std::nullopt;
      }
      [[fallthrough]];
    default:
      // --raw, --hex, --svg and --box-answer shape the calls and answers of
      // NAME and --batch; nothing else makes any.
      for (const auto& [given, opt] : {std::pair{o.raw, "--raw"}, {o.hex, "--hex"}, {o.check, "--check"},
                                       {!o.svg_file.empty(), "--svg"}, {o.box.has_value(), "--box-answer"}})
        if (given) {
          complain(std::string(opt) + " means nothing with " + mode_option);
          return std::nullopt;
        }
      if (o.mode != Options::Mode::demo && !o.locale.empty()) {
        complain("--locale means nothing with " + mode_option);
        return std::nullopt;
      }
  }
  if (o.mode == Options::Mode::demo && !o.words.empty()) {
    complain("demo takes no arguments (\"" + o.words[0] + "\" given)");
    return std::nullopt;
  }
  if (o.mode != Options::Mode::help && !o.words.empty()) {
    complain("unexpected argument " + o.words[0] + " after " + mode_option);
    return std::nullopt;
  }
  return o;
}

// The French month names answer in code page 850, every other text in 1252.
std::string show_answer(std::string_view bytes, const std::string& name, const Options& o) {
  if (o.hex) return hex_bytes(bytes);
  if (o.raw) return std::string(bytes);
  const HelpFunction* f = find_help(name);
  return f && f->row && f->row->answer_cp850 ? cp850_to_utf8(bytes) : cp1252_to_utf8(bytes);
}

// --svg: the picture of the answer, or the reason the font cannot draw it.
int picture(Session& session, const std::string& name, const std::string& answer, const std::string& file,
            const PrintSize& size) {
  std::string error, warning;
  if (!write_svg(file, name, answer, error, warning, size, library_check_digit(session))) {
    complain("no picture: " + error);
    return kFailure;
  }
  if (!warning.empty()) complain(file + ": " + warning);
  // 44 digits of Interleaved 2 of 5 are most likely a slip's barcode.
  Bars bars;
  if ((name == "I2OF5" || name == "I2OF5C") && bars_of(name, answer, bars, error))
    if (std::string w = slip_barcode_warning(session.library(), bars.caption); !w.empty()) complain(file + ": " + w);
  return kOk;
}

// NAME ARG...: the call, raw or with --check through the checked interface.
int run_call(const Library& lib, const Options& o) {
  std::vector<std::string> args;
  for (std::size_t k = 1; k < o.words.size(); ++k) {
    std::string bytes, error;
    if (o.raw) {
      bytes = o.words[k];
    } else if (!utf8_to_cp1252(o.words[k], bytes, error)) {
      complain("argument " + std::to_string(k) + ": " + error +
               " (--raw passes bytes as they are)");
      return kUsage;
    }
    args.push_back(std::move(bytes));
  }
  std::string missing;
  std::optional<Session> session =
      o.check ? Session::checked(lib, true, missing) : std::optional<Session>(Session::raw(lib));
  if (!session) {
    complain(missing.empty() ? "no session: out of memory" : no_checked_interface(lib));
    return kFailure;
  }
  const Reply& r = session->call(o.words[0], args);
  if (r.kind != Reply::Kind::answered) {
    complain(r.complaint);
    return r.kind == Reply::Kind::not_exported ? kFailure : kUsage;
  }
  // A checked call says so itself, with its status.
  if (r.null && !session->is_checked()) {
    complain(r.name + " answered null (no text at all)");
    return kNull;
  }
  const std::string name = r.name, answer(r.bytes);
  if (!r.null) {
    write_stdout(show_answer(answer, name, o) + "\n", "the answer");
    flush_stdout("the answer");
  }
  if (!r.complaint.empty()) {
    complain(r.complaint);
    return kUnclean;
  }
  if (!o.svg_file.empty()) return picture(*session, name, answer, o.svg_file, o.size);
  return kOk;
}

// lib is null when the library could not be loaded. The catalogue is then listed without export
// marks or totals, and the status is 1.
int run_list(const Library* lib) {
  int exported = 0;
  for (const auto& e : korvel::catalogue()) {
    std::string name(e.name);
    bool here = lib && lib->find(name);
    exported += here;
    // The count comes from the catalogue built into the command, not from the library's NUMPARAM,
    // so it can be shown without a library.
    printf_stdout("%-12s %d%s%s\n", name.c_str(), e.count,
                keeps_state(name) ? "  (keeps state between calls)" : "",
                lib && !here ? "  (not exported by this library)" : "");
  }
  flush_stdout("the list");
  if (lib)
    std::fprintf(stderr, "%zu functions, %d exported by %s\n", korvel::catalogue().size(),
                 exported, lib->path().c_str());
  return lib ? kOk : kFailure;
}

// The library's korvel_describe_checks, for the pages' checks.
using DescribeChecks = const char* (*)(const char*);
// A CheckSource is a plain function pointer and can carry no state, so the library's function is
// kept here for library_checks to reach.
DescribeChecks describe_checks = nullptr;

std::string library_checks(std::string_view name) {
  // No null test is needed, because run_help registers this function only once the pointer is set.
  // The name is copied into a string because a string_view need not end in a zero byte, which the
  // C function relies on.
  const char* text = describe_checks(std::string(name).c_str());
  return text ? text : "";
}

int run_help(const Options& o) {
  // The pages list each function's checks as the library reports them; the
  // rest of the help is built into the command and needs no library.
  std::string error;
  if (std::optional<Library> lib = Library::open(o.lib, error)) {
    describe_checks = reinterpret_cast<DescribeChecks>(lib->find("korvel_describe_checks"));
    if (describe_checks) set_check_source(library_checks);
  } else if (!o.lib.empty()) {
    complain(error);
    return kFailure;
  }
  if (o.words.empty()) {
    write_stdout(help_index(), "the help");
    return kOk;
  }
  if (o.words[0] == "--markdown") {
    write_stdout(help_markdown(), "the help");
    return kOk;
  }
  if (o.words[0] == "--json") {
    std::fputs(help_json().c_str(), stdout);
    return kOk;
  }
  // The banks' tables of slips from account data.
  if (o.words[0] == "bank") {
    const std::string text = bank_help(std::vector<std::string>(o.words.begin() + 1, o.words.end()));
    if (text.empty()) {
      complain("no bank table for " + o.words.back() + " (korvel help bank lists the banks)");
      return kUsage;
    }
    write_stdout(text, "the help");
    return kOk;
  }
  if (o.words.size() == 1) {
    if (const HelpFunction* f = find_help(o.words[0])) {
      write_stdout(help_page(*f), "the help");
      return kOk;
    }
    std::string buffer = help_buffer(o.words[0]);
    if (!buffer.empty()) {
      write_stdout(buffer, "the help");
      return kOk;
    }
  }
  // A topic's page, then the functions that mention its words.
  std::string found = help_words(o.words);
  if (found.empty()) {
    std::string asked;
    for (const auto& w : o.words) asked += (asked.empty() ? "" : " ") + w;
    complain("no function or topic mentions \"" + asked +
             "\" (korvel help lists the families and their functions)");
    return kUsage;
  }
  write_stdout(found, "the help");
  return kOk;
}

int run_version(const Options& o) {
  // Printed before the library is looked for, so the command's own version appears even when
  // loading fails.
  printf_stdout("korvel %s\n", KORVEL32_VERSION);
  std::string error;
  std::optional<Library> lib = Library::open(o.lib, error);
  if (!lib) {
    complain(error);
    return kFailure;
  }
  // The library's own word for its version, and the file behind any link
  // (libkorvel32.so -> libkorvel32.so.1 -> libkorvel32.so.1.1.0).
  using VersionFn = const char* (*)();
  auto version = reinterpret_cast<VersionFn>(lib->find("korvel_version"));
  std::error_code ec;
  // With an error code canonical does not throw; if the path cannot be resolved, the one the
  // library was opened by is shown instead.
  std::filesystem::path file = std::filesystem::canonical(lib->path(), ec);
  printf_stdout("library %s %s\n", version ? version() : "(version not known: no korvel_version)",
              (ec ? lib->path() : file.string()).c_str());
  return kOk;
}

int run(int argc, char** argv) {
  std::optional<Options> o = parse(argc, argv);
  if (!o) return kUsage;
  // These modes end before the steps below: the usage needs no library, and the help and the
  // version open it themselves and treat a failure in their own way.
  switch (o->mode) {
    case Options::Mode::usage: write_stdout(kUsageText, "the usage"); return kOk;
    case Options::Mode::help: return run_help(*o);
    case Options::Mode::version: return run_version(*o);
    default: break;
  }
  // Done before the library is opened, so that the locale is in place for every call.
  if (!o->locale.empty() && std::setlocale(LC_ALL, o->locale.c_str()) == nullptr) {
    complain("the C runtime has no locale " + o->locale);
    return kFailure;
  }
  std::string error;
  std::optional<Library> lib = Library::open(o->lib, error);
  if (!lib) {
    complain(error);
    // The catalogue is built into the command, so it can still be shown.
    if (o->mode == Options::Mode::list) run_list(nullptr);
    return kFailure;
  }
  // Installed before the first call, since any call could raise the box.
  if (o->box && !install_box_choice(*lib, *o->box, error)) {
    complain(error);
    return kFailure;
  }
  switch (o->mode) {
    case Options::Mode::list: return run_list(&*lib);
    case Options::Mode::batch: return run_batch(*lib, {o->batch_file, o->raw, o->hex, o->check});
    case Options::Mode::demo: return run_demo(*lib);
    case Options::Mode::slip:
      return is_pix_command(o->words[0]) ? run_pix_command(*lib, o->words, o->svg_file)
                                         : run_slip_command(*lib, o->words, o->svg_file);
    // Only a plain call is left for this case, as the other modes returned above or in the first
    // switch.
    default: return run_call(*lib, *o);
  }
}

}  // namespace
}  // namespace korvel_tool

int main(int argc, char** argv) {
  korvel_tool::loader::binary_stdio();
  // args holds pointers into these strings, so words must stay alive and unchanged until run
  // returns.
  std::vector<std::string> words = korvel_tool::loader::utf8_arguments(argc, argv);
  std::vector<char*> args;
  for (auto& w : words) args.push_back(w.data());
  // Ends the array as a C argv ends. The count passed to run is that of words, so this null is not
  // counted.
  args.push_back(nullptr);
  // A closed standard output would be taken by the first file the
  // library opens, and the answers would go into it.
  if (!korvel_tool::loader::stdout_is_open()) {
    std::fputs("korvel: standard output is closed: no answer could be written\n", stderr);
    return 1;
  }
  int status = korvel_tool::run(static_cast<int>(words.size()), args.data());
  // What is still buffered is checked too: an answer lost there is no success.
  korvel_tool::flush_stdout("the output");
  return status;
}
