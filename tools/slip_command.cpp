/*
 * Runs the slip, cpf and cnpj commands: options in, calls into the library, then a report on
 * standard output and an exit status. run_slip_command parses the words into a Parsed and hands it
 * to slip_build, slip_read, slip_print or tax_id. Each of these opens one checked session, looks
 * up the function it needs by exported name, and turns the library's status into kValid, kInvalid
 * or kUsage; batches and standard input go to the run functions instead. A function that returns
 * an exit status has already made its complaint, so callers pass it on and print nothing more. A
 * failure's reason lives in the session, so it is read before the session goes out of scope.
 */
#include "slip_command.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>

#include "bank_command.h"
#include "json.h"
#include "korvel.h"
#include "options.h"
#include "output.h"
#include "pdf.h"
#include "pix_command.h"
#include "readings.h"
#include "session.h"
#include "slip_print.h"
#include "slip_runs.h"
#include "svg.h"

namespace korvel_tool {
namespace {

// The exit statuses. kInvalid also answers what is no fault of the input: no session, or a picture
// or page that cannot be drawn or written.
constexpr int kValid = 0, kInvalid = 1, kUsage = 2;

// Only this block begins with "usage:"; the blocks below begin with seven blanks, so that they
// line up under it when joined. A block shown alone goes through usage_of.
const char* const kBuildLines =
    "usage: korvel [--lib PATH] slip build --bank BBB [--currency C]\n"
    "         [--due DD/MM/YYYY] [--amount 1234.56] --free 25DIGITS [--json]\n"
    "         [--svg FILE [--pix PAYLOAD]]\n"
    "       korvel [--lib PATH] slip build --bank BBB --INPUT VALUE...\n"
    "         [--layout NAME] ...  (korvel help bank BBB)\n"
    "       korvel [--lib PATH] slip build --utility --segment S --kind 6|7|8|9\n"
    "         --value 1234.56 --company DIGITS --free DIGITS [--json] [--svg FILE]\n"
    "       korvel [--lib PATH] slip build --batch FILE|- [--utility] [--json]\n";
const char* const kReadLines =
    "       korvel [--lib PATH] slip read LINE_OR_BARCODE|- [--ref DD/MM/YYYY]\n"
    "         [--layout NAME] [--json] [--svg FILE]\n"
    "       korvel [--lib PATH] slip read --batch FILE|- [--ref DD/MM/YYYY] [--json]\n";
const char* const kPrintLines =
    "       korvel [--lib PATH] slip print --bank BBB ... --free 25DIGITS\n"
    "         [--beneficiary TEXT] [--payer LINE]... [--instructions LINE]...\n"
    "         [--svg FILE] [--pdf FILE]  (korvel help slip)\n";
const char* const kTaxLines =
    "       korvel [--lib PATH] cpf [--complete] NUMBER [--json]\n"
    "       korvel [--lib PATH] cnpj [--complete] NUMBER [--json]\n";

// What `korvel cpf --help` and `korvel cnpj --help` print.
std::string tax_usage(const std::string& word) {
  // Any word but "cpf" is worded as a CNPJ, so callers pass one of the two command words and
  // nothing else.
  const bool cpf = word == "cpf";
  return "usage: korvel [--lib PATH] " + word + " NUMBER [--json]\n"
         "       korvel [--lib PATH] " + word + " --complete BASE [--json]\n"
         "Checks a " + (cpf ? "CPF (11 digits" : "CNPJ (14 characters") + ", printed or not); a number without its\n"
         "check digits is not valid. --complete computes them from the first " + (cpf ? "9" : "12") + "\n"
         "characters. Exit status: 0 valid, 1 invalid, 2 usage error.\n";
}
const char* const kExit = "Exit status: 0 valid, 1 invalid, 2 usage error.\n";

// kBuildLines has to come first, since it carries the "usage:" that heads the whole text.
const std::string kSlipUsage = std::string(kBuildLines) + kReadLines + kPrintLines + kTaxLines + kExit;

// A subcommand's own usage, as its line begins: "usage: korvel ...".
std::string usage_of(const char* lines) {
  // Seven blanks give way to the seven characters of "usage: ", so the continuation lines keep
  // their alignment. Text that begins otherwise comes back unchanged.
  std::string t = lines;
  if (t.rfind("       ", 0) == 0) t.replace(0, 7, "usage: ");
  return t;
}

// What `korvel slip SUBCOMMAND --help` prints.
const std::string kBuildHelp =
    std::string(kBuildLines) +
    "The bank code is 3 digits and never begins with 8 (a utility slip's barcode\n"
    "does); a utility slip's segment is one of 1 to 7 and 9. A part that builds no\n"
    "slip is refused; with --json the answer is an object with \"valid\": false and\n"
    "its problems (exit status 1).\n"
    "A batch is tab-separated, its first line naming its columns, the options'\n"
    "names without their dashes: bank, currency, due, amount, free, utility (1 or\n"
    "yes: a utility slip; empty: as --utility says), segment, kind, value and\n"
    "company; an empty value gives none. Each item answers a line: its printed\n"
    "typed line, barcode, due date and amount separated by tabs, or \"line N:\n"
    "invalid: REASON\"; with --json an object a line (JSON Lines), \"valid\": false\n"
    "and its problems for a bad one. A bad item does not stop the run. Exit\n"
    "status: 0 every slip valid, 1 some invalid, 2 usage error.\n";
const std::string kReadHelp =
    usage_of(kReadLines) +
    "Reads a typed line (47 or 48 digits) or a barcode (44), dots, hyphens and\n"
    "blanks skipped, and names every check that fails. A typed line that fails is\n"
    "searched for its mends, each digit changed and each two neighbours swapped:\n"
    "the one that passes every check is offered (\"did you mean ...\"), several are\n"
    "counted and, up to 3, listed.\n"
    "With -, standard input holds one typed line or barcode a line, at most 1024\n"
    "bytes a line (a longer one, or one holding a NUL byte, is answered invalid\n"
    "and skipped); each is reported as it is read, with its line number (with\n"
    "--json, an object a line). A batch is tab-separated, its first line naming\n"
    "its columns: line (the typed line or barcode) and ref (its reference date;\n"
    "empty: --ref, or today). Each item answers a line: its printed typed line,\n"
    "barcode, due date and amount separated by tabs, or \"line N: invalid:\n"
    "REASON\"; with --json an object a line. A bad item does not stop the run.\n"
    "Exit status: 0 every slip valid, 1 some invalid, 2 usage error.\n";
const std::string kPrintHelp =
    usage_of(kPrintLines) +
    "Builds a collection slip as slip build does, prints the same report and draws\n"
    "the whole slip on an A4 page into --svg FILE, --pdf FILE or both; korvel help\n"
    "slip lists the printed fields. Without --free, the bank inputs of slip build\n"
    "(korvel help bank BBB) build the free field, and the our-number and the\n"
    "beneficiary code the bank's table computes fill their boxes; there\n"
    "--our-number is the bank's input and --beneficiary-code gives the code a bank\n"
    "numbers its beneficiary by, where its table takes one (--beneficiary stays\n"
    "the name). Exit status: 0 valid, 1 invalid, 2 usage error.\n";

using SlipBuild = int (*)(korvel_session*, const char*, const char*, const char*, const char*,
                          const char*, korvel_slip*);
using SlipRead = int (*)(korvel_session*, const char*, const char*, korvel_slip*);
using TaxFn = int (*)(korvel_session*, const char*, korvel_tax_id*);

// The checked session the commands need, or null with the complaint made.
std::optional<Session> open_session(const Library& lib, std::string& missing) {
  // by_name is false because these commands look functions up by their exported names and never go
  // through korvel_call.
  std::optional<Session> s = Session::checked(lib, false, missing);
  // The complaint is made here, with `missing` naming the function or left empty when no session
  // could be made; callers just return kInvalid.
  if (!s) no_function(lib, missing, "slip functions");
  return s;
}

// Draws the barcode of `s`, with the QR of `pix` beside it when that is not null, and writes it as
// SVG. False means the picture was not written whole.
bool write_picture(const Library& lib, const korvel_slip& s, const std::string& file,
                   const std::string* pix) {
  Drawing d;
  std::string error;
  if (!slip_drawing(s.barcode, s.printed_line, d, error)) {
    complain("no picture: " + error);
    return false;
  }
  // A hybrid slip: the PIX code's QR beside the barcode, 5 mm apart.
  if (pix) {
    Drawing qr;
    if (!pix_drawing(lib, *pix, qr)) return false;
    // The gap is in hundredths of a millimetre: 500 makes the 5 mm.
    d = side_by_side(d, qr, 500);
  }
  // The file is opened, and so emptied, only once every drawing has succeeded; a bad barcode or
  // PIX payload leaves an earlier picture as it was.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << svg_document(d);
  out.close();
  // Tested after close, because a full disk may show only when the buffered bytes are flushed.
  if (!out) {
    complain("no picture: cannot write " + file);
    return false;
  }
  return true;
}

// The shared options plus this file's flags. Options with a value sit in `values` as name and
// value pairs, read back through value(), which gives null for one not given.
struct Parsed : Options {
  bool utility = false;
  bool complete = false;  // cpf and cnpj: compute the check digits
  bool help = false;
};

// `from` is the index of the first word to parse: 2 after "slip build", 1 after "cpf". It also
// picks the flags, so --utility is known only to slip, and --complete and --help only to cpf and
// cnpj. The flags point into `p`, which parsing fills in place.
bool parse(const std::vector<std::string>& args, std::size_t from,
           std::initializer_list<const char*> with_value, Parsed& p, bool bank_inputs = false) {
  OptionRules rules;
  rules.flags = {{"--utility", &p.utility}};
  // cpf and cnpj, whose words come first.
  if (from == 1) rules.flags = {{"--complete", &p.complete}, {"--help", &p.help}, {"-h", &p.help}};
  if (bank_inputs) {
    rules.own = bank_options();
    // Bank inputs join the same list as the other options, so later code finds them with p.value()
    // all the same.
    rules.take = [&p](const std::string& name, const std::string& value) {
      p.values.emplace_back(name, value);
      return true;
    };
  }
  return parse_options(args, from, with_value, rules, p);
}

// The options of slip print: those of slip build (a collection slip's)
// and the printed fields, whose names come from their table (so through
// the rules' own options, which take a list made at run time).
bool parse_print(const std::vector<std::string>& args, const std::vector<const char*>& with_value, Parsed& p) {
  OptionRules rules;
  rules.flags = {{"--utility", &p.utility}};
  rules.own = with_value;
  rules.take = [&](const std::string& name, const std::string& value) {
    p.values.emplace_back(name, value);
    return true;
  };
  // The list of options with values is empty here: even --bank and --free arrive through rules.own
  // and are stored by rules.take.
  return parse_options(args, 2, {}, rules, p);
}

// `bank`: the bank's part of a slip built or read from account data.
int report_slip(const Library& lib, const korvel_slip& s, int status, const Parsed& p,
                const korvel_bank_slip* bank = nullptr) {
  // With `bank` the text shows the bank's part too; `s` must then be that same bank slip's own
  // slip, since the picture is drawn from `s`.
  const std::string text = bank ? (p.json ? bank_slip_json(*bank) : bank_slip_plain(*bank))
                                : (p.json ? slip_json(s) : slip_plain(s));
  write_stdout(text, "the report");
  // Flushed before the picture is tried, so the report is out even when drawing fails and the exit
  // status turns to kInvalid.
  flush_stdout("the report");
  // A slip of no kind has nothing to draw and is passed over without a complaint. One that fails
  // its checks but has a kind is still drawn, and still ends in kInvalid.
  if (!p.svg.empty() && s.kind != KORVEL_SLIP_NONE && !write_picture(lib, s, p.svg, p.value("--pix")))
    return kInvalid;
  return status == KORVEL_OK ? kValid : kInvalid;
}

// The slip that build and print make of the options, into `s` with the
// library's status; kValid, or the exit status once the complaint is made.
// `command` names the subcommand in the complaints; a print also takes
// its printed fields.
int make_slip(const Library& lib, const Parsed& p, const std::string& command, korvel_slip& s, int& status) {
  // Only the path with a ready free field comes here. The checks run in order: stray words, needed
  // options, options out of place, then the call itself.
  if (!p.words.empty()) {
    complain(command + " takes options only, not \"" + p.words[0] + "\"\n" + kSlipUsage);
    return kUsage;
  }
  const bool print = command == "slip print";
  std::string missing;
  std::optional<Session> session = open_session(lib, missing);
  if (!session) return kInvalid;
  // Gives the library a C string or null for an option not given. The pointer is into `p`, so it
  // holds for the whole call.
  auto arg = [&](const char* name) -> const char* {
    const std::string* v = p.value(name);
    return v ? v->c_str() : nullptr;
  };
  std::vector<std::string> needed = p.utility ? std::vector<std::string>{"--segment", "--kind", "--value", "--company", "--free"}
                                              : std::vector<std::string>{"--bank", "--free"};
  // The first option missing is the one named. --due, --amount and --currency are never demanded
  // of a collection slip.
  for (const auto& n : needed)
    if (!p.value(n)) {
      complain(command + std::string(p.utility ? " --utility" : "") + " needs " + n + "\n" + kSlipUsage);
      return kUsage;
    }
  for (const auto& [k, v] : p.values) {
    const bool mine = p.utility ? k == "--segment" || k == "--kind" || k == "--value" || k == "--company" || k == "--free"
                                : k == "--bank" || k == "--currency" || k == "--due" || k == "--amount" || k == "--free";
    // --pix, --pdf and the printed fields are used when drawing, not by the build call. They are
    // passed over before the bank inputs are looked at because some names are both: beside --free,
    // such an option is just the printed field.
    if (k == "--pix" || (print && (is_print_option(k) || k == "--pdf"))) continue;
    const bool bank_input =
        std::find_if(bank_options().begin(), bank_options().end(), [&](const char* o) { return k == o; }) !=
        bank_options().end();
    if (!mine && !p.utility && (!print || bank_input) && (print || k != "--layout")) {
      complain(k + " is account data to build the free field from; give it without --free");
      return kUsage;
    }
    if (!mine) {
      complain(k + " means nothing for " + (p.utility ? "a utility slip" : "a collection slip"));
      return kUsage;
    }
  }
  if (p.utility) {
    auto fn = session->function<SlipBuild>("korvel_utility_build", missing);
    if (!fn) return no_function(lib, missing, "slip functions");
    // Both build functions share the SlipBuild shape, five strings and the slip, but the strings
    // mean different things; their order here must follow each function's own.
    status = fn(session->handle(), arg("--segment"), arg("--kind"), arg("--value"), arg("--company"),
                arg("--free"), &s);
  } else {
    auto fn = session->function<SlipBuild>("korvel_slip_build", missing);
    if (!fn) return no_function(lib, missing, "slip functions");
    // A currency not given goes as "9", while a due date or an amount not given goes as null.
    const char* currency = arg("--currency");
    status = fn(session->handle(), arg("--bank"), currency ? currency : "9", arg("--due"),
                arg("--amount"), arg("--free"), &s);
  }
  // With --json a refused build is an answer on standard output and ends in kInvalid; without it,
  // a complaint and kUsage. Either way the caller sees kValid only when status is KORVEL_OK.
  if (status != KORVEL_OK) {
    // Parts that build no slip: for a script, an answer like a reading's.
    if (p.json) {
      write_stdout(slip_json(s), "the report");
      return kInvalid;
    }
    complain(in_own_words(session->reason()));
    return kUsage;
  }
  return kValid;
}

// Takes one of three paths: a batch file, a free field built by the bank's table from account
// data, or a ready free field through make_slip.
int slip_build(const Library& lib, const Parsed& p) {
  if (const std::string* batch = p.value("--batch")) {
    // --batch is itself one of the values, so more than one means that some other option came with
    // it.
    if (p.values.size() > 1 || !p.svg.empty() || !p.words.empty()) {
      complain("slip build --batch takes its fields from the file; only --utility and --json go with it\n" +
               std::string(kBuildLines));
      return kUsage;
    }
    // No reference date goes with a build, hence the null; p.utility is the default for items
    // whose utility column is empty.
    return slip_build_batch(lib, {*batch, p.json, nullptr, p.utility});
  }
  // Without a ready free field, the bank's table builds one from its inputs.
  if (!p.utility && is_bank_build(p)) {
    if (!p.words.empty()) {
      complain("slip build takes options only, not \"" + p.words[0] + "\"\n" + kSlipUsage);
      return kUsage;
    }
    std::string missing;
    std::optional<Session> session = open_session(lib, missing);
    if (!session) return kInvalid;
    // make_unique clears the struct, so whatever a refused call does not fill reads as empty in
    // the JSON answer.
    auto b = std::make_unique<korvel_bank_slip>();
    int status = 0;
    // Two kinds of failure are kept apart: false means that the library lacks a function, named in
    // `missing`; true leaves the library's verdict in `status`.
    if (!bank_build(*session, p, *b, status, missing)) return no_function(lib, missing, "slip functions");
    if (status != KORVEL_OK) {
      if (p.json) {
        write_stdout(bank_slip_json(*b), "the report");
        return kInvalid;
      }
      complain(in_own_words(session->reason()));
      return kUsage;
    }
    return report_slip(lib, b->slip, status, p, b.get());
  }
  auto s = std::make_unique<korvel_slip>();
  int status = KORVEL_OK;
  if (const int made = make_slip(lib, p, "slip build", *s, status); made != kValid) return made;
  return report_slip(lib, *s, status, p);
}

// A printed slip without a ready free field: the bank's table builds it
// from the account data, and its our-number and beneficiary code fill
// the boxes no option filled. The our-number given is the bank's input
// (without its digit), so its box takes the printed form.
int print_from_account_data(const Library& lib, const Parsed& p, PrintedSlip& printed, int& status) {
  if (!p.words.empty()) {
    complain("slip print takes options only, not \"" + p.words[0] + "\"\n" + kSlipUsage);
    return kUsage;
  }
  const std::string* bank = p.value("--bank");
  // The options as the bank's table wants them: drawing options dropped, printed fields renamed to
  // the bank's input where it has one, the rest as given.
  Parsed request;
  bool our_number_given = false, code_given = false;
  for (const auto& [k, v] : p.values) {
    if (k == "--pdf" || k == "--pix") continue;
    if (is_print_option(k)) {
      // The mapping depends on the bank, so without --bank no printed field becomes an input, and
      // the missing bank is left for bank_build to deal with.
      const std::string_view input = bank ? print_option_input(*bank, k) : std::string_view();
      if (input.empty()) continue;
      // Remembers that the box's option was used as an input. For our_number the value goes on as
      // "--our_number", and the box is overwritten below.
      our_number_given |= input == "our_number";
      code_given |= input == "beneficiary";
      request.values.emplace_back("--" + std::string(input), v);
      continue;
    }
    request.values.emplace_back(k, v);
  }
  std::string missing;
  std::optional<Session> session = open_session(lib, missing);
  if (!session) return kInvalid;
  auto b = std::make_unique<korvel_bank_slip>();
  if (!bank_build(*session, request, *b, status, missing)) return no_function(lib, missing, "slip functions");
  if (status != KORVEL_OK) {
    complain(session->reason());
    return kUsage;
  }
  printed.slip = b->slip;
  // Three cases: a box left empty takes the computed value; one whose option served as input takes
  // it too; one filled by an option this bank's table does not take keeps its text.
  if (our_number_given || printed.our_number.empty()) printed.our_number = b->our_number;
  if (code_given || printed.beneficiary_code.empty()) printed.beneficiary_code = b->beneficiary;
  // Written here and not by slip_print, because the bank's part is gone once this function
  // returns.
  write_stdout(p.json ? bank_slip_json(*b) : bank_slip_plain(*b), "the report");
  return kValid;
}

// The printed slip: the report of slip build, then the page as SVG, PDF
// or both.
int slip_print(const Library& lib, const Parsed& p) {
  // Everything that can be refused from the options alone is refused first, before a session is
  // opened or a report written.
  const std::string* pdf = p.value("--pdf");
  if (p.svg.empty() && !pdf) {
    complain("slip print draws the slip into --svg FILE or --pdf FILE; give one (or both)\n" +
             std::string(kSlipUsage));
    return kUsage;
  }
  if (p.utility) {
    complain("slip print draws collection slips; --utility means nothing for it");
    return kUsage;
  }
  if (pdf && !pdf_available()) {
    complain("--pdf: this korvel was built without PDF support");
    return kUsage;
  }
  auto printed = std::make_unique<PrintedSlip>();
  std::string error;
  // Must come before the slip is built: print_from_account_data looks at which boxes are still
  // empty to decide what it fills.
  if (!read_printed_fields(p, *printed, error)) {
    complain(error);
    return kUsage;
  }
  int status = KORVEL_OK;
  if (!is_bank_build(p)) {
    // make_slip writes no report on success, so it is written here; the other branch writes its
    // own.
    if (const int made = make_slip(lib, p, "slip print", printed->slip, status); made != kValid) return made;
    write_stdout(p.json ? slip_json(printed->slip) : slip_plain(printed->slip), "the report");
  } else if (const int made = print_from_account_data(lib, p, *printed, status); made != kValid) {
    return made;
  }
  flush_stdout("the report");
  // A payload the library reads as invalid is refused before any drawing.
  Drawing qr;
  // The drawing made here serves only as a check; slip_page gets the payload itself, in `printed`.
  if (!printed->pix.empty() && !pix_drawing(lib, printed->pix, qr)) return kInvalid;
  // An empty page for slip_page to replace.
  Page page(0, 0, "");
  if (!slip_page(*printed, page, error)) {
    complain("no printed slip: " + error);
    return kInvalid;
  }
  // SVG comes first, then PDF. If the SVG cannot be written no PDF is tried; if the PDF fails, the
  // SVG already written stays.
  if (!p.svg.empty()) {
    std::ofstream out(p.svg, std::ios::binary | std::ios::trunc);
    out << page_svg(page);
    out.close();
    if (!out) {
      complain("no printed slip: cannot write " + p.svg);
      return kInvalid;
    }
  }
  if (pdf && !write_pdf(page, *pdf, error)) {
    complain("no printed slip: " + error);
    return kInvalid;
  }
  return status == KORVEL_OK ? kValid : kInvalid;
}

// Reads one slip from the words, or hands a run of them to slip_read_batch or slip_read_stdin. For
// one slip the bank's table is tried first, then the plain reading.
int slip_read(const Library& lib, const Parsed& p) {
  const std::string* batch = p.value("--batch");
  if ((p.words.empty() && !batch) || p.utility) {
    complain(std::string(p.utility ? "--utility means nothing for slip read"
                                   : "slip read needs a typed line or barcode (- for standard input)") +
             "\n" + usage_of(kReadLines));
    return kUsage;
  }
  for (const auto& [k, v] : p.values)
    if (k != "--ref" && k != "--pix" && k != "--layout" && k != "--batch") {
      complain(k + " means nothing for slip read");
      return kUsage;
    }
  // A "-" means standard input only when it is the sole word; among others it is joined into the
  // typed line like the rest.
  const bool from_stdin = p.words.size() == 1 && p.words[0] == "-";
  if (batch || from_stdin) {
    if (batch && !p.words.empty()) {
      complain("slip read --batch takes its typed lines from the file, not \"" + p.words[0] + "\"");
      return kUsage;
    }
    // --pix needs no test of its own: run_slip_command has already refused it without --svg.
    if (!p.svg.empty() || p.value("--layout")) {
      complain(std::string(p.svg.empty() ? "--layout" : "--svg") +
               " goes with one slip; give its typed line itself, not a run of them");
      return kUsage;
    }
    const SlipRun run{batch ? *batch : "-", p.json, p.value("--ref"), false};
    return batch ? slip_read_batch(lib, run) : slip_read_stdin(lib, run);
  }
  std::string missing;
  std::optional<Session> session = open_session(lib, missing);
  if (!session) return kInvalid;
  // Looked up before bank_read is tried, so a library without korvel_slip_read is refused even
  // where the bank's table could have read the line.
  auto fn = session->function<SlipRead>("korvel_slip_read", missing);
  if (!fn) return no_function(lib, missing, "slip functions");
  // A typed line pasted without quotes arrives as several words.
  std::string text;
  // The words 12345 and 67890 become "12345 67890"; the blank does no harm, as blanks in a typed
  // line are skipped.
  for (const auto& w : p.words) text += (text.empty() ? "" : " ") + w;
  const std::string* ref = p.value("--ref");
  // The bank's table decodes the free field where the library has it.
  auto b = std::make_unique<korvel_bank_slip>();
  int status = 0;
  std::string lacks;
  // False means that the library lacks a function for it. Its name goes into `lacks`, since this
  // is no error yet: the plain reading below can still answer.
  if (bank_read(*session, text, ref, p.value("--layout"), *b, status, lacks)) {
    // These two statuses mean that no reading was made, so there is nothing to report. Any other
    // failure is a reading with its problems and goes through report_slip.
    if (status == KORVEL_OUT_OF_BOUNDS || status == KORVEL_SYSTEM_FAILURE) {
      complain(in_own_words(session->reason()));
      return kUsage;
    }
    return report_slip(lib, b->slip, status, p, b.get());
  }
  // A layout means something only to the bank's table, so it is refused here and not silently
  // dropped by the plain reading.
  if (p.value("--layout")) return no_function(lib, lacks, "slip functions");
  auto s = std::make_unique<korvel_slip>();
  status = fn(session->handle(), text.c_str(), ref ? ref->c_str() : nullptr, s.get());
  if (status == KORVEL_OUT_OF_BOUNDS || status == KORVEL_SYSTEM_FAILURE) {
    complain(in_own_words(session->reason()));
    return kUsage;
  }
  return report_slip(lib, *s, status, p);
}

// Serves cpf and cnpj alike; `word` picks both the library function and the wording.
int tax_id(const Library& lib, const std::string& word, const Parsed& p) {
  // Exactly one word is taken: unlike a typed line, a number split by blanks is refused, not
  // joined.
  if (p.words.size() != 1 || !p.svg.empty() || p.utility || !p.values.empty()) {
    complain(word + " takes one number (and --complete, --json)\n" + tax_usage(word));
    return kUsage;
  }
  std::string missing;
  std::optional<Session> session = open_session(lib, missing);
  if (!session) return kInvalid;
  // A number typed without its check digits is checked all the same (and
  // is not valid); --complete computes them.
  const std::string name = "korvel_" + word + (p.complete ? "_complete" : "_check");
  // "cpf" gives korvel_cpf_check, or korvel_cpf_complete with --complete; both kinds share the
  // TaxFn shape.
  auto fn = session->function<TaxFn>(name.c_str(), missing);
  if (!fn) return no_function(lib, missing, "slip functions");
  korvel_tax_id id{};
  const int status = fn(session->handle(), p.words[0].c_str(), &id);
  std::string problem = session->reason();
  // Cuts the reason after its first ": ", so "A: B: C" becomes "B: C"; a reason without one stays
  // whole. It is used only when the status is not KORVEL_OK.
  if (auto colon = problem.find(": "); colon != std::string::npos) problem.erase(0, colon + 2);
  std::string text;
  if (p.json) {
    text = JsonObject()
               .add("kind", json_text(word))
               .add("number", json_or_null(id.number))
               .add("formatted", json_or_null(id.formatted))
               .add("check_digits", json_or_null(id.check_digits))
               .add("valid", json_bool(id.valid))
               .add("problems", json_list(status == KORVEL_OK ? std::vector<std::string>{}
                                                              : std::vector<std::string>{json_text(problem)}))
               .str();
  } else {
    // When the library gives no printed form, the number is shown as it was typed.
    text = (id.formatted[0] ? std::string(id.formatted) : p.words[0]) +
           (status == KORVEL_OK ? "  valid\n" : "  invalid: " + problem + "\n");
  }
  write_stdout(text, "the report");
  return status == KORVEL_OK ? kValid : kInvalid;
}

}  // namespace

bool is_slip_command(std::string_view word) { return word == "slip" || word == "cpf" || word == "cnpj"; }

// `words` must begin with a word that is_slip_command accepts: words[0] is read unchecked, and
// anything but "slip" is treated as a tax number command. The --svg file arrives apart from the
// words.
int run_slip_command(const Library& lib, const std::vector<std::string>& words,
                     const std::string& svg_file) {
  Parsed p;
  p.svg = svg_file;
  const std::string& word = words[0];
  if (word == "slip") {
    const std::string sub = words.size() > 1 ? words[1] : "";
    if (sub == "--help" || sub == "-h" || sub == "help") {
      write_stdout(kSlipUsage, "the usage");
      return kValid;
    }
    // A subcommand's --help answers before its options are read.
    for (std::size_t i = 2; i < words.size(); ++i)
      if ((words[i] == "--help" || words[i] == "-h") && (sub == "build" || sub == "read" || sub == "print")) {
        // Every word after the subcommand is looked at, so a --help standing where an option's
        // value belongs prints the help too.
        write_stdout(sub == "build" ? kBuildHelp : sub == "read" ? kReadHelp : kPrintHelp, "the usage");
        return kValid;
      }
    if (sub != "build" && sub != "read" && sub != "print") {
      complain("slip takes build, read or print" + (sub.empty() ? std::string() : ", not " + sub) + "\n" + kSlipUsage);
      return kUsage;
    }
    if (sub == "build") {
      // The last argument lets the bank inputs in; reading leaves it out, so there an option such
      // as --bank is left to parse_options to refuse.
      if (!parse(words, 2, {"--bank", "--currency", "--due", "--amount", "--free", "--segment", "--kind",
                            "--value", "--company", "--pix", "--batch"}, p, true))
        return kUsage;
      if (p.value("--pix") && p.svg.empty()) {
        complain("--pix draws the PIX code beside the barcode in the --svg picture; give --svg FILE too");
        return kUsage;
      }
      return slip_build(lib, p);
    }
    if (sub == "print") {
      std::vector<const char*> options = {"--bank", "--currency", "--due", "--amount", "--free", "--pdf"};
      for (const PrintOption& o : kPrintOptions) options.push_back(o.name);
      // The bank inputs of slip build; those named like a printed field
      // are that field's option.
      for (const char* o : bank_options())
        if (std::find_if(options.begin(), options.end(), [&](const char* n) { return std::strcmp(n, o) == 0; }) ==
            options.end())
          options.push_back(o);
      // By now each name is in the list once: a bank input already there, as an option of slip
      // build or a printed field, was not added again.
      if (!parse_print(words, options, p)) return kUsage;
      return slip_print(lib, p);
    }
    if (!parse(words, 2, {"--ref", "--pix", "--layout", "--batch"}, p)) return kUsage;
    if (p.value("--pix") && p.svg.empty()) {
      complain("--pix draws the PIX code beside the barcode in the --svg picture; give --svg FILE too");
      return kUsage;
    }
    return slip_read(lib, p);
  }
  const bool parsed = parse(words, 1, {}, p);
  // Tested before the outcome of parsing, so a --help already seen wins over a mistake elsewhere
  // in the words.
  if (p.help) {
    write_stdout(tax_usage(word), "the usage");
    return kValid;
  }
  if (!parsed) return kUsage;
  return tax_id(lib, word, p);
}

// Tells whether digits about to be used as a barcode would fail as a slip's. It is only a hint: ""
// stands for no complaint, for any length but 44, and for a library that cannot tell.
std::string slip_barcode_warning(const Library& lib, std::string_view digits) {
  if (digits.size() != 44) return "";
  std::string missing;
  // Opened directly and not through open_session, which would print a complaint about the missing
  // function.
  std::optional<Session> session = Session::checked(lib, false, missing);
  if (!session) return "";
  auto fn = session->function<SlipRead>("korvel_slip_read", missing);
  if (!fn) return "";
  auto s = std::make_unique<korvel_slip>();
  const std::string text(digits);
  // The reference date only places the due date, which no warning needs.
  if (fn(session->handle(), text.c_str(), "01/01/2000", s.get()) == KORVEL_OK) return "";
  std::string w = std::string("as a ") + (s->kind == KORVEL_SLIP_UTILITY ? "utility" : "collection") +
                  " slip's barcode, ";
  // Two problems A and B read "as a utility slip's barcode, A; B: scanners of slips will refuse
  // it".
  for (int i = 0; i < s->problem_count; ++i) w += (i ? "; " : "") + std::string(s->problems[i]);
  return w + ": scanners of slips will refuse it";
}

}  // namespace korvel_tool
