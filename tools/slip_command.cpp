#include "slip_command.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>

#include "batch.h"
#include "checked_api.h"
#include "korvel.h"
#include "options.h"
#include "output.h"
#include "pix_command.h"
#include "svg.h"

namespace korvel_tool {
namespace {

constexpr int kValid = 0, kInvalid = 1, kUsage = 2;

const char* const kSlipUsage =
    "usage: korvel [--lib PATH] slip build --bank BBB [--currency C] [--due DD/MM/YYYY]\n"
    "                                [--amount 1234.56] --free 25DIGITS [--json] [--svg FILE [--pix PAYLOAD]]\n"
    "       korvel [--lib PATH] slip build --utility --segment S --kind 6|7|8|9\n"
    "                                --value 1234.56 --company DIGITS --free DIGITS [--json] [--svg FILE]\n"
    "       korvel [--lib PATH] slip read LINE_OR_BARCODE [--ref DD/MM/YYYY] [--json] [--svg FILE]\n"
    "       korvel [--lib PATH] cpf [--complete] NUMBER [--json]\n"
    "       korvel [--lib PATH] cnpj [--complete] NUMBER [--json]\n"
    "Exit status: 0 valid, 1 invalid, 2 usage error.\n";

// What `korvel cpf --help` and `korvel cnpj --help` print.
std::string tax_usage(const std::string& word) {
  const bool cpf = word == "cpf";
  return "usage: korvel [--lib PATH] " + word + " NUMBER [--json]\n"
         "       korvel [--lib PATH] " + word + " --complete BASE [--json]\n"
         "Checks a " + (cpf ? "CPF (11 digits" : "CNPJ (14 characters") + ", printed or not); a number without its\n"
         "check digits is not valid. --complete computes them from the first " + (cpf ? "9" : "12") + "\n"
         "characters. Exit status: 0 valid, 1 invalid, 2 usage error.\n";
}

using SlipBuild = int (*)(korvel_session*, const char*, const char*, const char*, const char*,
                          const char*, korvel_slip*);
using SlipRead = int (*)(korvel_session*, const char*, const char*, korvel_slip*);
using TaxFn = int (*)(korvel_session*, const char*, korvel_tax_id*);

int no_function(const Api& api, const Library&) { return korvel_tool::no_function(api, "slip functions"); }

std::string slip_json(const korvel_slip& s) {
  const bool utility = s.kind == KORVEL_SLIP_UTILITY;
  std::string j = "{\n";
  auto key = [&](const char* k, const std::string& v) { j += "  \"" + std::string(k) + "\": " + v + ",\n"; };
  key("kind", s.kind == KORVEL_SLIP_COLLECTION ? "\"collection\"" : utility ? "\"utility\"" : "null");
  key("bank", json_or_null(s.bank));
  key("currency", json_or_null(s.currency));
  key("factor", json_or_null(s.factor));
  key("due_date", json_or_null(s.due_date));
  key("amount", json_or_null(s.amount));
  key("free_field", json_or_null(s.free_field));
  if (utility) {
    key("segment", json_or_null(s.segment));
    key("value_kind", json_or_null(s.value_kind));
    key("value", json_or_null(s.value));
    key("company", json_or_null(s.company));
  }
  key("barcode", json_or_null(s.barcode));
  key("typed_line", json_or_null(s.typed_line));
  key("printed_line", json_or_null(s.printed_line));
  key("valid", s.valid ? "true" : "false");
  j += json_problems_closing(s);
  return j;
}

std::string slip_plain(const korvel_slip& s) {
  std::string t;
  auto line = [&](const char* label, std::string_view v) { t += labelled_line(label, v, 14); };
  line("kind", s.kind == KORVEL_SLIP_COLLECTION ? "collection slip"
               : s.kind == KORVEL_SLIP_UTILITY  ? "utility slip"
                                                : "not read");
  line("valid", s.valid ? "yes" : "no");
  if (s.kind == KORVEL_SLIP_COLLECTION) {
    line("bank", s.bank);
    line("currency", s.currency);
    line("due date", s.due_date[0] ? std::string(s.due_date) + " (factor " + s.factor + ")"
                                   : "none (factor " + std::string(s.factor) + ")");
  } else if (s.kind == KORVEL_SLIP_UTILITY) {
    line("segment", s.segment);
    line("value kind", s.value_kind);
    line("value", s.value);
    line("company", s.company);
  }
  if (s.kind != KORVEL_SLIP_NONE) {
    line("amount", s.amount[0] ? s.amount : "none");
    line("free field", s.free_field);
    line("barcode", s.barcode);
    line("typed line", s.typed_line);
    line("printed", s.printed_line);
  }
  for (int i = 0; i < s.problem_count; ++i) line("problem", s.problems[i]);
  return t;
}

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
    d = side_by_side(d, qr, 500);
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << svg_document(d);
  out.close();
  if (!out) {
    complain("no picture: cannot write " + file);
    return false;
  }
  return true;
}

struct Parsed : Options {
  bool utility = false;
  bool complete = false;
  bool help = false;
};

bool parse(const std::vector<std::string>& args, std::size_t from,
           std::initializer_list<const char*> with_value, Parsed& p) {
  OptionRules rules;
  rules.flags = {{"--utility", &p.utility}, {"--help", &p.help}, {"-h", &p.help}};
  if (with_value.size() == 0) rules.flags.push_back({"--complete", &p.complete});
  return parse_options(args, from, with_value, rules, p);
}

int report_slip(const Library& lib, const korvel_slip& s, int status, const Parsed& p) {
  const std::string text = p.json ? slip_json(s) : slip_plain(s);
  write_stdout(text, "the report");
  flush_stdout("the report");
  if (!p.svg.empty() && s.kind != KORVEL_SLIP_NONE && !write_picture(lib, s, p.svg, p.value("--pix")))
    return kInvalid;
  return status == KORVEL_OK ? kValid : kInvalid;
}

int slip_build(const Library& lib, const Parsed& p) {
  if (!p.words.empty()) {
    complain("slip build takes options only, not \"" + p.words[0] + "\"\n" + kSlipUsage);
    return kUsage;
  }
  Api api(lib);
  if (!api.open()) return no_function(api, lib);
  auto arg = [&](const char* name) -> const char* {
    const std::string* v = p.value(name);
    return v ? v->c_str() : nullptr;
  };
  std::vector<std::string> needed = p.utility ? std::vector<std::string>{"--segment", "--kind", "--value", "--company", "--free"}
                                              : std::vector<std::string>{"--bank", "--free"};
  for (const auto& n : needed)
    if (!p.value(n)) {
      complain("slip build" + std::string(p.utility ? " --utility" : "") + " needs " + n + "\n" + kSlipUsage);
      return kUsage;
    }
  for (const auto& [k, v] : p.values) {
    const bool mine = p.utility ? k == "--segment" || k == "--kind" || k == "--value" || k == "--company" || k == "--free"
                                : k == "--bank" || k == "--currency" || k == "--due" || k == "--amount" || k == "--free";
    if (k == "--pix") continue;
    if (!mine) {
      complain(k + " means nothing for " + (p.utility ? "a utility slip" : "a collection slip"));
      return kUsage;
    }
  }
  auto s = std::make_unique<korvel_slip>();
  int status;
  if (p.utility) {
    auto fn = api.get<SlipBuild>("korvel_utility_build");
    if (!fn) return no_function(api, lib);
    status = fn(api.session(), arg("--segment"), arg("--kind"), arg("--value"), arg("--company"),
                arg("--free"), s.get());
  } else {
    auto fn = api.get<SlipBuild>("korvel_slip_build");
    if (!fn) return no_function(api, lib);
    const char* currency = arg("--currency");
    status = fn(api.session(), arg("--bank"), currency ? currency : "9", arg("--due"),
                arg("--amount"), arg("--free"), s.get());
  }
  if (status != KORVEL_OK) {
    complain(api.reason());
    return kUsage;
  }
  return report_slip(lib, *s, status, p);
}

int slip_read(const Library& lib, const Parsed& p) {
  if (p.words.empty() || p.utility) {
    complain(std::string(p.utility ? "--utility means nothing for slip read" : "slip read needs a typed line or barcode") +
             "\n" + kSlipUsage);
    return kUsage;
  }
  for (const auto& [k, v] : p.values)
    if (k != "--ref" && k != "--pix") {
      complain(k + " means nothing for slip read");
      return kUsage;
    }
  Api api(lib);
  if (!api.open()) return no_function(api, lib);
  auto fn = api.get<SlipRead>("korvel_slip_read");
  if (!fn) return no_function(api, lib);
  // A typed line pasted without quotes arrives as several words.
  std::string text;
  for (const auto& w : p.words) text += (text.empty() ? "" : " ") + w;
  const std::string* ref = p.value("--ref");
  auto s = std::make_unique<korvel_slip>();
  const int status = fn(api.session(), text.c_str(), ref ? ref->c_str() : nullptr, s.get());
  if (status == KORVEL_OUT_OF_BOUNDS || status == KORVEL_SYSTEM_FAILURE) {
    complain(api.reason());
    return kUsage;
  }
  return report_slip(lib, *s, status, p);
}

int tax_id(const Library& lib, const std::string& word, const Parsed& p) {
  if (p.words.size() != 1 || !p.svg.empty() || p.utility || !p.values.empty()) {
    complain(word + " takes one number (and --complete, --json)\n" + tax_usage(word));
    return kUsage;
  }
  Api api(lib);
  if (!api.open()) return no_function(api, lib);
  // A number typed without its check digits is checked all the same (and
  // is not valid); --complete computes them.
  const std::string name = "korvel_" + word + (p.complete ? "_complete" : "_check");
  auto fn = api.get<TaxFn>(name.c_str());
  if (!fn) return no_function(api, lib);
  korvel_tax_id id{};
  const int status = fn(api.session(), p.words[0].c_str(), &id);
  std::string problem = api.reason();
  if (auto colon = problem.find(": "); colon != std::string::npos) problem.erase(0, colon + 2);
  std::string text;
  if (p.json) {
    text = "{\n  \"kind\": \"" + word + "\",\n  \"number\": " + json_or_null(id.number) +
           ",\n  \"formatted\": " + json_or_null(id.formatted) + ",\n  \"check_digits\": " +
           json_or_null(id.check_digits) + ",\n  \"valid\": " + (id.valid ? "true" : "false") +
           ",\n  \"problems\": [" + (status == KORVEL_OK ? "" : json_text(problem)) + "]\n}\n";
  } else {
    text = (id.formatted[0] ? std::string(id.formatted) : p.words[0]) +
           (status == KORVEL_OK ? "  valid\n" : "  invalid: " + problem + "\n");
  }
  write_stdout(text, "the report");
  return status == KORVEL_OK ? kValid : kInvalid;
}

}  // namespace

bool is_slip_command(std::string_view word) { return word == "slip" || word == "cpf" || word == "cnpj"; }

int run_slip_command(const Library& lib, const std::vector<std::string>& words,
                     const std::string& svg_file) {
  Parsed p;
  p.svg = svg_file;
  const std::string& word = words[0];
  if (word == "slip") {
    const std::string sub = words.size() > 1 ? words[1] : "";
    if (sub != "build" && sub != "read") {
      complain("slip takes build or read" + (sub.empty() ? std::string() : ", not " + sub) + "\n" + kSlipUsage);
      return kUsage;
    }
    if (std::find(words.begin() + 2, words.end(), "--help") != words.end()) {
      write_stdout(kSlipUsage, "the usage");
      return kValid;
    }
    if (sub == "build") {
      if (!parse(words, 2, {"--bank", "--currency", "--due", "--amount", "--free", "--segment", "--kind",
                            "--value", "--company", "--pix"}, p))
        return kUsage;
      if (p.value("--pix") && p.svg.empty()) {
        complain("--pix draws the PIX code beside the barcode in the --svg picture; give --svg FILE too");
        return kUsage;
      }
      return slip_build(lib, p);
    }
    if (!parse(words, 2, {"--ref", "--pix"}, p)) return kUsage;
    if (p.value("--pix") && p.svg.empty()) {
      complain("--pix draws the PIX code beside the barcode in the --svg picture; give --svg FILE too");
      return kUsage;
    }
    return slip_read(lib, p);
  }
  const bool parsed = parse(words, 1, {}, p);
  if (p.help) {
    write_stdout(tax_usage(word), "the usage");
    return kValid;
  }
  if (!parsed) return kUsage;
  return tax_id(lib, word, p);
}

std::string slip_barcode_warning(const Library& lib, std::string_view digits) {
  if (digits.size() != 44) return "";
  Api api(lib);
  if (!api.open()) return "";
  auto fn = api.get<SlipRead>("korvel_slip_read");
  if (!fn) return "";
  auto s = std::make_unique<korvel_slip>();
  const std::string text(digits);
  // The reference date only places the due date, which no warning needs.
  if (fn(api.session(), text.c_str(), "01/01/2000", s.get()) == KORVEL_OK) return "";
  std::string w = std::string("as a ") + (s->kind == KORVEL_SLIP_UTILITY ? "utility" : "collection") +
                  " slip's barcode, ";
  for (int i = 0; i < s->problem_count; ++i) w += (i ? "; " : "") + std::string(s->problems[i]);
  return w + ": scanners of slips will refuse it";
}

}  // namespace korvel_tool
