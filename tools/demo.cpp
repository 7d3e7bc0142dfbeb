#include "demo.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "codepage.h"
#include "escape.h"
#include "frame/numbers.h"
#include "loader.h"
#include "output.h"
#include "session.h"
#include "svg.h"

namespace korvel_tool {
namespace {

// Calls by name as a host does (NUMPARAM first) and prints each call with
// its answer. A function this library does not export yet is noted, not
// fatal, so the demonstration shows whatever is there.
class Demo {
 public:
  explicit Demo(const Library& lib) : session_(Session::raw(lib)) {}

  void section(const char* title) { printf_stdout("\n%s\n", title); }
  void text(const std::string& line) { printf_stdout("  %s\n", line.c_str()); }

  // The answer, or nullopt (with a line saying why) when there is none.
  // The call, its answer and the note each keep to their column of a line
  // of kWidth characters: a long call puts the answer on the next line, a
  // long answer puts the note below it, and a text longer than its column
  // runs on over lines of its own.
  std::optional<std::string> call(const std::string& name, const std::vector<std::string>& args,
                                  const std::string& note = {}) {
    std::string shown = name + "(";
    for (std::size_t i = 0; i < args.size(); ++i)
      shown += (i ? ", \"" : "\"") + cp1252_to_utf8(args[i]) + "\"";
    shown += ")";
    const Reply& r = session_.call(name, args);
    std::optional<std::string> answer;
    std::string result;
    if (r.kind == Reply::Kind::not_exported) {
      missing_.push_back(r.name);
      result = "-- not in this library yet";
    } else if (r.kind != Reply::Kind::answered) {
      failed_ = true;
      result = "-- " + r.complaint;
    } else if (r.null) {
      result = "(null answer)";
    } else {
      answer = std::string(r.bytes);
      result = cp1252_to_utf8(r.bytes);
    }
    const std::string answer_indent(kAnswerAt, ' '), note_indent(kNoteAt, ' ');
    std::string out = "  " + shown;
    if (width(shown) > kCallWidth) out += "\n" + answer_indent;
    else out = pad(out, kAnswerAt);
    std::vector<std::string> notes;
    if (r.kind == Reply::Kind::answered && !note.empty()) notes = wrap(note, kWidth - kNoteAt);
    if (width(result) > kWidth - kAnswerAt) {
      // Too long for its column: on lines of its own below the call.
      out = out.substr(0, out.find_last_not_of(" \n") + 1);
      for (const auto& line : wrap(result, kWidth - 4)) out += "\n    " + line;
    } else if (width(result) <= kNoteAt - kAnswerAt - 1 && !notes.empty()) {
      out += pad(result, kNoteAt - kAnswerAt) + notes.front();
      notes.erase(notes.begin());
    } else {
      out += result;
    }
    for (const auto& line : notes) out += "\n" + note_indent + line;
    printf_stdout("%s\n", out.c_str());
    return answer;
  }

  // The answer alone, not shown: for answers the demonstration lays out itself.
  std::optional<std::string> fetch(const std::string& name, const std::vector<std::string>& args) {
    const Reply& r = session_.call(name, args);
    if (r.kind == Reply::Kind::not_exported) missing_.push_back(r.name);
    else if (r.kind != Reply::Kind::answered) failed_ = true;
    if (r.kind != Reply::Kind::answered || r.null) return std::nullopt;
    return std::string(r.bytes);
  }

  // The picture of an answer, its check digit checked by the library.
  bool picture(const std::string& path, const std::string& name, const std::string& answer, std::string& error,
               std::string& warning) {
    return write_svg(path, name, answer, error, warning, {}, library_check_digit(session_));
  }

  int finish() {
    if (!missing_.empty()) {
      std::string names;
      for (const auto& n : missing_)
        if (names.find(n) == std::string::npos) names += (names.empty() ? "" : ", ") + n;
      printf_stdout("\nNot in this library yet: %s.\n", names.c_str());
    }
    return failed_ ? 1 : 0;
  }

  // The demonstration's columns: the call, the answer, the note.
  static constexpr std::size_t kWidth = 100, kCallWidth = 40, kAnswerAt = 44, kNoteAt = 61;

  // Characters shown, not bytes: the texts are UTF-8 by now.
  static std::size_t width(const std::string& s) {
    std::size_t shown = 0;
    for (char c : s)
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++shown;
    return shown;
  }

  static std::string pad(std::string s, std::size_t columns) {
    const std::size_t shown = width(s);
    if (shown < columns) s.append(columns - shown, ' ');
    return s;
  }

  // `s` in lines of at most `columns` characters, broken at a blank where
  // there is one (the blank goes), else inside a word.
  static std::vector<std::string> wrap(const std::string& s, std::size_t columns) {
    std::vector<std::string> lines;
    std::string rest = s;
    while (width(rest) > columns) {
      // The byte where the first `columns` characters end.
      std::size_t end = 0, shown = 0;
      while (end < rest.size() && shown < columns) {
        ++end;
        while (end < rest.size() && (static_cast<unsigned char>(rest[end]) & 0xC0) == 0x80) ++end;
        ++shown;
      }
      const std::size_t blank = rest.rfind(' ', end);
      if (blank != std::string::npos && blank > 0) {
        lines.push_back(rest.substr(0, blank));
        rest = rest.substr(blank + 1);
      } else {
        lines.push_back(rest.substr(0, end));
        rest = rest.substr(end);
      }
    }
    lines.push_back(rest);
    return lines;
  }

 private:
  Session session_;
  std::vector<std::string> missing_;
  bool failed_ = false;
};

bool all_digits(const std::string& s, std::size_t n) {
  return s.size() == n && std::all_of(s.begin(), s.end(), korvel::is_digit);
}

void catalogue(Demo& d) {
  d.section("Catalogue: a host asks NUMPARAM how many arguments a name takes");
  d.call("NUMPARAM", {"wmod10"});
  d.call("NUMPARAM", {"gfatvenc2"});
  d.call("NUMPARAM", {"extensomoeda"});
  d.call("NUMPARAM", {"nosuchname"}, "(not in the catalogue)");
}

void check_digits(Demo& d) {
  d.section("Check digits");
  d.call("WMOD10", {"7992739871"}, "modulus 10, weights 2,1");
  d.call("MOD10EVEN", {"123456789"}, "modulus 10, weights 1,2");
  d.call("WMOD11", {"123456789"}, "modulus 11, 10 gives X");
  d.call("WMOD10D13", {"400638133393"}, "EAN-13 check digit");
  d.call("WDVMT", {"03600029145"}, "UPC-A check digit");
}

void letter_case(Demo& d) {
  d.section("Letter case of names (code page 1252)");
  d.call("MAIMIN", {"JOSE DA SILVA"});
  d.call("MAIMIN", {"\xC1LVARO DE SOUZA"});
  d.call("MAIMIN", {"MARIA DAS DORES DOS SANTOS"});
  d.call("UPLOW", {"ANNA MCFARLOW"});
  d.call("UPLOW", {"O'KEEVAN-LOWE"});
  d.call("MINMAI", {"a\xE7\xFA" "car"});
}

void calendar(Demo& d) {
  d.section("Calendar");
  d.call("DSEMANA2000", {"16/03/2026"}, "weekday of the due date");
  d.call("SOMADATA7", {"16/03/2026", "20"}, "twenty days later");
  d.call("JUL2NORMAL", {"2024060"}, "day 60 of a leap year");
  d.call("DAYWEEK", {"9"}, "no such weekday");
}

// Today's date as a host prints it on a letter: in Portuguese and French
// words, and a month-first due date 30 days ahead.
void dates_in_words(Demo& d) {
  d.section("Today's date in words, and 30 days ahead");
  auto today = d.call("DELTADT", {"0", "5"}, "today, MM/DD/YYYY");
  if (!today) {
    d.text("(the dates in words start from DELTADT)");
    return;
  }
  if (today->size() != 10) {
    d.text("-- a date of unexpected width; the dates in words stop here");
    return;
  }
  const std::string mm = today->substr(0, 2), dd = today->substr(3, 2), yyyy = today->substr(6, 4);
  d.call("DTEXTENSO", {dd + mm + yyyy, "1"}, "in Portuguese");
  d.call("DTEXTENSO", {dd + mm + yyyy, "2"}, "upper case");
  auto mois = d.call("MOISLONG", {mm}, "(code page 850 bytes)");
  if (mois) {
    const std::string day = dd[0] == '0' ? dd.substr(1) : dd;
    d.text("in French     " + day + " " + cp850_to_utf8(*mois) + " " + yyyy);
  }
  d.call("SHIFTDT", {*today, "2", "6", "30"}, "30 days ahead");
  // Form 1 runs month, day and year together, as documented: "Feb." " 1" "2027".
  d.call("DELTADT", {"30", "1"}, "the same in form 1: month, \".\", the day in two places, the year, run together");
}

// A bank slip of bank 001 worked from its data to the barcode and the
// typed line, each field by the library. Answers the 44 barcode digits,
// or an empty text when a field is missing.
std::string bank_slip(Demo& d) {
  const std::string bank = "001", currency = "9";
  const std::string due = "16/03/2026";
  const std::string edited_amount = "      1234,56";  // 13 characters
  // Free field of 25 digits: six zeros, agreement 2345678, our number
  // 0000012345, wallet 17.
  const std::string free_field = "0000002345678000001234517";

  d.section("Bank slip: bank 001, due 16/03/2026, R$ 1.234,56");
  d.text("free field    " + free_field + " (agreement 2345678, our number 0000012345, wallet 17)");
  auto factor = d.call("GFATVENC2", {"29052022", due}, "due-date factor, days since 29/05/2022");
  d.call("GFATVENC", {due}, "the count since 07/10/1997 has outgrown four digits");
  auto amount14 = d.call("WGERAVB", {edited_amount}, "the amount in 14 digits");

  bool factor_ok = factor && all_digits(*factor, 4);
  bool amount_ok = amount14 && all_digits(*amount14, 14);
  if ((factor && !factor_ok) || (amount14 && !amount_ok)) {
    d.text("-- a field of unexpected width; the slip stops here");
    return {};
  }
  if (!factor_ok || !amount_ok) {
    d.text("(the barcode needs the factor and the amount)");
    return {};
  }
  const std::string amount = amount14->substr(4);
  d.text("amount field  " + amount + " (its last ten digits)");

  const std::string head = bank + currency;
  const std::string other43 = head + *factor + amount + free_field;
  auto dv = d.call("WBRA11", {other43}, "the barcode's check digit");
  auto dv1 = d.call("WMOD10", {head + free_field.substr(0, 5)}, "typed line, field 1");
  auto dv2 = d.call("WMOD10", {free_field.substr(5, 10)}, "typed line, field 2");
  auto dv3 = d.call("WMOD10", {free_field.substr(15, 10)}, "typed line, field 3");
  if (!dv || !dv1 || !dv2 || !dv3) {
    d.text("(the barcode and the typed line need WBRA11 and WMOD10)");
    return {};
  }
  const std::string barcode = head + *dv + *factor + amount + free_field;
  const std::string field1 = head + free_field.substr(0, 5) + *dv1;
  const std::string field2 = free_field.substr(5, 10) + *dv2;
  const std::string field3 = free_field.substr(15, 10) + *dv3;
  auto dotted = [](const std::string& f) { return f.substr(0, 5) + "." + f.substr(5); };
  d.text("barcode       " + barcode);
  d.text("typed line    " + dotted(field1) + " " + dotted(field2) + " " + dotted(field3) + " " +
         *dv + " " + *factor + amount);
  return barcode;
}

// Barcode font texts, their bytes, and pictures of the bars they draw.
void barcodes(Demo& d, const std::string& slip) {
  d.section("Barcode font texts (bytes in hexadecimal) and their pictures");
  std::error_code ec;
  const auto dir = std::filesystem::temp_directory_path(ec) / "korvel-demo";
  std::filesystem::create_directories(dir, ec);
  struct Symbol {
    std::string name;
    std::vector<std::string> args;
    std::string note, file;
  };
  std::vector<Symbol> symbols;
  if (!slip.empty()) symbols.push_back({"I2OF5", {slip, "44"}, "the bank slip's barcode", "slip-itf.svg"});
  symbols.push_back({"EAN13", {"590123412345"}, "check digit added", "ean13.svg"});
  symbols.push_back({"BARC128TT", {"AB12345678cd", "0", "0"}, "a digit run inside stays in set B", "code128.svg"});
  std::vector<std::string> written;
  for (const auto& s : symbols) {
    auto answer = d.call(s.name, s.args, s.note);
    if (!answer) continue;
    // Sixteen bytes a line, in the answer's column.
    const auto bytes = Demo::wrap(hex_bytes(*answer), 16 * 3 - 1);
    for (std::size_t i = 0; i < bytes.size(); ++i)
      d.text(std::string(Demo::kAnswerAt - 2, ' ') + (i ? "      " : "bytes ") + bytes[i]);
    std::string error, warning;
    const std::string path = (dir / s.file).string();
    if (ec || !d.picture(path, s.name, *answer, error, warning))
      d.text(std::string(Demo::kAnswerAt - 2, ' ') + "-- no picture: " + (ec ? ec.message() : error));
    else
      written.push_back(path);
  }
  if (!written.empty()) {
    d.text("pictures written:");
    for (const auto& w : written) d.text("  " + w);
  }
}

// The amounts and numbers a slip and a cheque print, through edit masks,
// and the name and state fields of the payer.
void masks_and_text(Demo& d) {
  d.section("Edit masks and text fields");
  d.call("MASCARA", {"123456", "ZZZ.ZZ9,99"}, "the slip's amount");
  d.call("MASCARADIR", {"123456", "ZZZ.ZZ9,99"}, "the same at the mask's full width");
  d.call("MASCARA", {"123456", "***.**9,99"}, "a cheque amount, check-protected");
  d.call("MASCARA", {"12345678909", "9(3).9(3).9(3)-9(2)"}, "a tax number");
  d.call("MAIMIN", {"MARIA JOSE DOS SANTOS"}, "the payer in name style");
  d.call("LOSNOM", {"MARIA JOSE DOS SANTOS"}, "the given name");
  d.call("NOVL", {"SP"}, "the number of the state code");
}

// A branch code translated through a small table file, and an address
// block whose empty parts are packed away.
void services(Demo& d) {
  d.section("Services: a code looked up in a table file, an anchored address block");
  std::filesystem::path dir = loader::make_temp_dir("korvel-demo");
  if (dir.empty()) {
    d.text("-- no temporary folder for the table file");
    return;
  }
  std::string table = (dir / "branches.txt").string();
  std::ofstream(table, std::ios::binary) << "\"01\",\"NORTE\"\r\n\"02\",\"SUL\"\r\n\"03\",\"CENTRO-OESTE\"\r\n";
  d.text("table file    \"01\",\"NORTE\" / \"02\",\"SUL\" / \"03\",\"CENTRO-OESTE\"");
  d.call("LKUPTAB", {table, "02", "1"}, "the value of code 02");
  d.call("LKUPTAB", {table, "09", "1"}, "(a blank: no such code)");
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);

  const std::vector<std::string> parts = {"LOJA 5;RUA B 10", ";", "CENTRO;", "CIDADE;UF"};
  d.text("ANCHTOP and ANCHBOT of \"LOJA 5;RUA B 10\", \";\", \"CENTRO;\", \"CIDADE;UF\", lines 1 to 8:");
  for (int ln = 1; ln <= 8; ++ln) {
    std::vector<std::string> args = parts;
    args.push_back(std::to_string(ln));
    auto top = d.fetch("ANCHTOP", args);
    auto bottom = d.fetch("ANCHBOT", args);
    if (!top || !bottom) {
      d.text("(the block needs ANCHTOP and ANCHBOT)");
      return;
    }
    d.text("  " + std::to_string(ln) + "  |" + Demo::pad(cp1252_to_utf8(*top), 12) + "|  |" +
           Demo::pad(cp1252_to_utf8(*bottom), 12) + "|");
  }
}

// The slip's amount as the slip writes it out, in reais and centavos, and
// a cheque of the same amount in dollars.
void amounts_in_words(Demo& d) {
  d.section("Amounts in words: the slip's R$ 1.234,56 and a cheque of $1,234.56");
  d.call("EXTENSOMOEDA", {"1.234,56", "real", "reais", "centavo", "centavos"});
  d.call("EXTENSOMOEDA", {"100000000", "real", "reais", "centavo", "centavos"}, "(\"de\" after a million)");
  d.call("NUM2WORD", {"1234.56"});
}

}  // namespace

int run_demo(const Library& lib) {
  printf_stdout("Korvel32 demonstration, calling %s by name\n", lib.path().c_str());
  Demo d(lib);
  catalogue(d);
  check_digits(d);
  letter_case(d);
  calendar(d);
  dates_in_words(d);
  const std::string slip = bank_slip(d);
  amounts_in_words(d);
  barcodes(d, slip);
  masks_and_text(d);
  services(d);
  const int status = d.finish();
  const std::string command = loader::self_path();
  printf_stdout("\nThe command:  %s\nThe library:  %s\n", command.empty() ? "korvel" : command.c_str(),
                lib.path().c_str());
  printf_stdout("Try next:     korvel help DELTADT (a function and its examples), korvel help (the families),\n"
                "              korvel MASCARA 123456 ZZZ.ZZ9,99, korvel --help (batches, pictures, slips)\n");
  return status;
}

}  // namespace korvel_tool
