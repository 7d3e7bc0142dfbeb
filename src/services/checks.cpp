// The checks of the services family's functions, in name order. A file
// that cannot be opened or written is reported by the services
// themselves, as it happens; these checks tell the rest.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "frame/checks.h"
#include "frame/numbers.h"
#include "frame/platform_file.h"
#include "frame/reason.h"
#include "services/service_util.h"
#include "services/state.h"

namespace korvel {
namespace {

using services::LookupMiss;

// Indexed from zero, so index 0 prints as "first". With five entries, all_within can cover at most
// five arguments; SCOLOGR's row already uses all five, and a larger N would read past the end.
constexpr std::string_view kOrdinal[] = {"first", "second", "third", "fourth", "fifth"};

// An argument read by its first `max` characters: reported when it is longer.
void read_by_first(const Args& a, std::size_t i, std::string_view what, std::size_t max, Verdict& v) {
  if (a[i].size() > max)
    v.outside(Reason() << what << " has " << a[i].size() << " characters and is read by its first "
                       << max);
}

// N and Max are template parameters so that an instance has the plain signature of a check and can
// stand directly in the table, as all_within<5, 31> does for SCOLOGR.
template <std::size_t N, std::size_t Max>
void all_within(const Args& a, Verdict& v) {
  // The loop goes on after a long argument, so one call can report several. An argument of exactly
  // Max characters passes.
  for (std::size_t i = 0; i < N; ++i)
    if (a[i].size() > Max)
      v.outside(Reason() << "the " << kOrdinal[i] << " argument has " << a[i].size()
                         << " characters and is read by its first " << Max);
}

// True for exactly one blank. A null answer, an empty text and a text of two blanks all give
// false, and the null test has to come before strcmp.
bool is_blank_answer(const char* answer) { return answer && std::strcmp(answer, " ") == 0; }

// ---- ANCHBOT, ANCHOR, ANCHTOP ----

constexpr long kBlockLines = 8;

void anchored_before(const Args& a, Verdict& v) { all_within<4, 99>(a, v); }

// Works from the arguments again, not from the block. The line is tested first because anchored
// answers one blank for a line outside the block whatever the values hold, so the semicolons would
// explain nothing there.
void anchored_after(const Args& a, const char* answer, Verdict& v) {
  if (!answer) return;
  long line = read_long(a[4]);
  if (line < 1 || line > kBlockLines) {
    v.refused(Reason() << "the line " << quoted(a[4]) << " is not from 1 to 8; the answer is one blank");
    return;
  }
  for (std::size_t k = 0; k < 4; ++k)
    if (a[k].find(';') == std::string_view::npos) {
      v.refused(Reason() << "the " << kOrdinal[k] << " value " << quoted(a[k])
                         << " has no \";\"; the block is built no further than the values before it");
      return;
    }
}

// Judges the call before it runs: anchor_check splits the three values as anchor does and names
// the first fault it meets. A line above the packed block counts as no fault.
void anchor_before(const Args& a, Verdict& v) {
  all_within<3, 98>(a, v);
  // anchor_check takes raw pointers, so a null argument is replaced by an empty text here. An
  // empty text has no ";" and so comes back as no_semicolon.
  const char* const c[3] = {a.v[0] ? a.v[0] : "", a.v[1] ? a.v[1] : "", a.v[2] ? a.v[2] : ""};
  long l = read_long(a[3]), h = read_long(a[4]);
  services::AnchorCheck check = services::anchor_check(c, l, h);
  Reason r;
  switch (check.fault) {
    case services::AnchorFault::none: return;
    case services::AnchorFault::no_semicolon:
      // For this fault check.value is the number of the value counted from 1, hence the - 1 for
      // both arrays. The other faults carry 0 there, so they must not index with it.
      r << "the " << kOrdinal[check.value - 1] << " value " << quoted(a[check.value - 1])
        << " has no \";\", so its two parts are not defined";
      break;
    case services::AnchorFault::height:
      r << "the height " << h << " is neither negative nor from 1 to 6";
      break;
    case services::AnchorFault::past_parts:
      r << "the line " << l << " is not one of the lines the parts fill from the top";
      break;
    case services::AnchorFault::past_height:
      r << "the line " << l << " is not from 1 to the height " << h;
      break;
    case services::AnchorFault::blank_row:
      r << "the line " << l << " is left blank because non-empty parts come after the first " << h;
      break;
  }
  r << "; the answer is one blank";
  v.outside(r);
}

// ---- GRAVAJRN, GRAVAUDIT ----

constexpr std::size_t kNameMax = 127;
constexpr long kAuditLine = 250;
constexpr std::size_t kKeyMax = 248;

void gravaudit_before(const Args& a, Verdict& v) {
  if (services::audit_open()) return;  // the line length was fixed by the opening call
  long l = read_long(a[1]);
  if (l > kAuditLine)
    v.outside(Reason() << "the line length " << l << " is above " << kAuditLine << "; records hold "
                       << kAuditLine << " characters and the line end");
}

// Speaks only when the call gave no answer and no audit file is open. The tests form one chain, so
// a call gets at most one reason; when none of the three fits, nothing is added here.
void gravaudit_after(const Args& a, const char* answer, Verdict& v) {
  if (answer || services::audit_open()) return;
  std::string_view name = a[2];
  if (read_long(a[1]) < 1)
    v.refused(Reason() << "the line length " << quoted(a[1]) << " is below 1; no audit file is opened");
  else if (name.size() < 3)
    v.refused(Reason() << "the data file name " << quoted(name)
                       << " has fewer than 3 characters to replace by \"aud\"; no audit file is opened");
  else if (name.size() > kNameMax)
    v.refused(Reason() << "the data file name has " << name.size() << " characters, more than " << kNameMax
                       << "; no audit file is opened");
}

void gravajrn_before(const Args& a, Verdict& v) {
  if (a[1].size() > 4)
    v.outside(Reason() << "the logical page " << quoted(a[1])
                       << " has more than the 4 characters of a journal line's page field");
}

// A null answer is the sign of failure. The journal's name is measured as the third argument plus
// 4 characters, so 123 characters still fit (127) and 124 do not (128). A key that is too long is
// reported ahead of a name that is too long.
void gravajrn_after(const Args& a, const char* answer, Verdict& v) {
  if (answer) return;
  if (a[0].size() > kKeyMax)
    v.refused(Reason() << "the key has " << a[0].size() << " characters, more than " << kKeyMax
                       << "; nothing is written");
  else if (a[2].size() + 4 > kNameMax)
    v.refused(Reason() << "the journal's name would have " << a[2].size() + 4 << " characters, more than "
                       << kNameMax << "; nothing is written");
}

// ---- IMPREL ----

constexpr std::size_t kListingName = 119;

void imprel_before(const Args& a, Verdict& v) {
  if (read_long(a[3]) <= 0) return;  // without batches the file's size is not used
  long treg = read_long(a[4]);
  // file_size is given a C string, and a string_view does not promise a terminator, so the name is
  // copied first.
  std::string input(a[0]);
  if (treg < 1)
    v.outside(Reason() << "the record length " << quoted(a[4])
                       << " is below 1, so the last record of the input file is not known");
  else if (!platform::file_size(input.c_str()))
    v.outside(Reason() << "the input file " << quoted(a[0])
                       << " cannot be measured, so its last record is not known");
}

void imprel_after(const Args& a, const char* answer, Verdict& v) {
  // The failure answer here is the empty text, not null; both null and a non-empty answer end the
  // check.
  if (!answer || *answer != '\0') return;
  std::string_view name = a[0];
  // This return also protects the length computed below: name.size() - 4 is unsigned and would
  // wrap to a huge number for a shorter name.
  if (name.size() < 4) {
    v.refused(Reason() << "the input file name " << quoted(name)
                       << " has fewer than 4 characters; no listing is made");
    return;
  }
  long long reg = read_long(a[2]), n = read_long(a[3]);
  // Stays 0 without batches. Otherwise the batch is (reg - 1) / n + 1 and its digits are counted
  // with a minimum of two: record 250 in batches of 100 is batch 3, counted as 2 digits, while
  // record 12001 is batch 121, counted as 3.
  std::size_t number = 0;  // the batch number's digits
  if (n > 0)
    for (long long lote = reg >= 1 ? (reg - 1) / n + 1 : 1; number < 2 || lote > 0; lote /= 10) ++number;
  // Four characters of the input name go, the batch digits and four others come in. A name of 117
  // characters gives 113 + 2 + 4 = 119 with a two-digit batch, which just fits; a three-digit
  // batch makes 120 and is refused.
  std::size_t len = name.size() - 4 + number + 4;
  if (len > kListingName)
    v.refused(Reason() << "the listing's name would have " << len << " characters, more than "
                       << kListingName << "; no listing is made");
}

// ---- LKUPCOLS, LKUPTAB ----

// The reason of a lookup that found no value. When the table file had
// more lines than the table keeps, a miss of the code may be the cut's
// doing, and the reason says so; the miss itself is still a refusal, since
// the answer is the failure answer.
void report_miss(LookupMiss miss, std::string_view code, long r, std::string_view answer_is,
                 long long dropped, Verdict& v) {
  // The reason is put together in three steps: the miss itself, then the note on a cut table where
  // it applies, then the answer given. LookupMiss::none leaves at once, so nothing is refused. `r`
  // is a row in the row messages and a column for unannounced_column.
  Reason reason;
  switch (miss) {
    case LookupMiss::none: return;
    case LookupMiss::no_rows:
      reason << "the table holds no rows (its file was missing, unreadable or empty when it was loaded)";
      break;
    case LookupMiss::no_code:
      reason << "no row of the table holds the code " << quoted(code);
      break;
    case LookupMiss::past_table:
      reason << "the row " << r << " of the code " << quoted(code) << " lies past the end of the table";
      break;
    // The row counts from the code's own row as 1, so r = 3 is reported as "2 rows further on".
    case LookupMiss::other_code:
      reason << "no row of the code " << quoted(code) << " has the code again " << r - 1
             << " rows further on";
      break;
    case LookupMiss::empty_value:
      reason << "the row " << r << " of the code " << quoted(code) << " has an empty value";
      break;
    case LookupMiss::unannounced_column:
      reason << "the column " << r << " is beyond the " << services::lkupcols_columns()
             << " the table's first line announces";
      break;
  }
  // Only misses that a later line of the file could have changed are put down to the cut. An empty
  // value or an unannounced column was established from what the table did keep.
  const bool cut = dropped != 0 && (miss == LookupMiss::no_code || miss == LookupMiss::past_table ||
                                    miss == LookupMiss::other_code);
  // A positive `dropped` is the number of lines left out, a negative one means the rest could not
  // be read and so has no count. With the 700 kept lines named in the table below, 25 dropped
  // lines are reported as a file of 725.
  if (cut && dropped > 0)
    reason << "; the table file has " << services::kRows + dropped << " lines and only its first "
           << services::kRows << " are kept, so the code may be on a later line";
  else if (cut)
    reason << "; the table file could not be read past its first " << services::kRows
           << " lines (all a table keeps), so the code may be on a later line";
  reason << "; the answer is " << answer_is;
  v.refused(reason);
}

// Table codes are cut to 11 characters: a longer code is never found.
void code_within(const Args& a, std::size_t max, Verdict& v) {
  read_by_first(a, 1, "the code", max, v);
  // The upper bound keeps a code from being reported twice. For LKUPTAB, where max is 31, a code
  // of 12 to 31 characters gets this message, and one of 32 or more gets only the one from
  // read_by_first.
  if (a[1].size() > 11 && a[1].size() <= max)
    v.outside(Reason() << "the code has " << a[1].size()
                       << " characters and the table's codes at most 11, so it is never found");
}

void lkuptab_before(const Args& a, Verdict& v) {
  code_within(a, 31, v);
  read_by_first(a, 2, "the row", 31, v);
}

void lkuptab_after(const Args& a, const char* answer, Verdict& v) {
  if (!is_blank_answer(answer)) return;
  // Cut to the same 31 characters that lkuptab_before announces, so that the row judged here is
  // read from the same text. A shorter argument is taken whole.
  long r = read_long(a[2].substr(0, 31));
  if (r < 1)
    v.refused(Reason() << "the row " << quoted(a[2]) << " is below 1; the answer is one blank");
  else
    report_miss(services::lkuptab_miss(a[1], r), a[1], r, "one blank", services::lkuptab_lines_dropped(), v);
}

void lkupcols_before(const Args& a, Verdict& v) { code_within(a, 127, v); }

// Recognises a failure by the answer's text, so the two messages compared here must match the
// service's letter for letter; otherwise the refusal would silently go unreported. An empty answer
// alone is not a refusal: it becomes one only when the lookup says the column was not announced.
void lkupcols_after(const Args& a, const char* answer, Verdict& v) {
  if (!answer) return;
  std::string_view text(answer);
  long r = read_long(a[2].substr(0, 127));
  if (text == "Column range has to be between 1 and 20")
    v.refused(Reason() << "the column " << quoted(a[2]) << " is not from 1 to 20");
  else if (text == "Too many columns")
    v.refused(Reason() << "the first line of the table file gives " << services::lkupcols_columns()
                       << " columns, more than 20; the table stays empty");
  else if (text == " ")
    report_miss(services::lkupcols_miss(a[1], r), a[1], r, "one blank", services::lkupcols_lines_dropped(), v);
  else if (text.empty() && services::lkupcols_miss(a[1], r) == LookupMiss::unannounced_column)
    report_miss(LookupMiss::unannounced_column, a[1], r, "empty", 0, v);
}

// ---- PESQUISA ----

constexpr std::size_t kLineKept = services::kWork - 1;  // the answer, less its terminator

void pesquisa_before(const Args& a, Verdict& v) {
  long r = read_long(a[1]);
  if (r == 0)
    v.outside("the row 0 reads no line; the answer is the line read last");
  else if (r < 0)
    v.outside(Reason() << "the row " << r << " is below 1; the answer is one blank");
}

// A missed row is a refusal, while a cut line is only reported as outside because an answer was
// still given. pesquisa_cut_line is taken as 0 when nothing was cut, so its byte count doubles as
// the condition.
void pesquisa_after(const Args& a, const char* answer, Verdict& v) {
  if (is_blank_answer(answer) && services::pesquisa_missed_row())
    v.refused(Reason() << "the file has fewer lines than the row " << quoted(a[1])
                       << "; the answer is one blank");
  else if (std::uint64_t bytes = services::pesquisa_cut_line())
    v.outside(Reason() << "line " << read_long(a[1]) << " has " << bytes
                       << " bytes, its line end included; the answer holds its first " << kLineKept);
}

// ---- RESEARCH ----

void research_before(const Args& a, Verdict& v) {
  // Slots are 10 characters wide, so slot n starts at (n - 1) * 10. In a 25-character record slot
  // 3 starts at 20 and passes, as 2 is not above 25 / 10 = 2; slot 4 is reported. Slots below 1
  // are handled first, which keeps n - 1 from going negative before the unsigned cast, and
  // dividing the size avoids an overflow in the product.
  long n = read_long(a[0]);
  if (n < 1)
    v.outside(Reason() << "the slot " << quoted(a[0]) << " is below 1; the answer is empty");
  else if (static_cast<unsigned long>(n - 1) > a[1].size() / 10)
    v.outside(Reason() << "the slot " << n << " starts past the end of the " << a[1].size()
                       << "-character record; the answer is empty");
}

// ---- SCOLOGR ----

void scologr_after(const Args& a, const char*, Verdict& v) {
  if (!services::scologr_disabled()) return;
  // On a later call the arguments at hand need not be those that switched the validation off, so
  // no mode is named; only the first call can point at one.
  if (services::scologr_calls() > 1) {
    v.refused("the validation was switched off by a parameter error on its first call; nothing is checked");
    return;
  }
  // Only the first character decides, so "1x" counts as mode 1. The empty test comes first because
  // m[0] may not be read on an empty view.
  auto bad = [](std::string_view m) { return m.empty() || (m[0] != '1' && m[0] != '2'); };
  // The modes are the second and fourth arguments. The fourth is blamed without a test of its own:
  // the validation is known to be off, so if the first mode holds, the other is taken as the
  // cause.
  std::size_t col = bad(a[1].substr(0, 31)) ? 1 : 3;
  v.refused(Reason() << "the mode " << quoted(a[col]) << " of column " << (col == 1 ? 1 : 2)
                     << " is neither \"1\" nor \"2\"; the validation is switched off for the run");
}

// ---- TESTFLD ----

void testfld_before(const Args& a, Verdict& v) {
  // Indexed by argument number. The empty entry keeps the place of the condition, which the loop
  // skips.
  static constexpr std::string_view what[] = {"the field", "", "the first operand", "the second operand"};
  for (std::size_t i : {0, 2, 3}) read_by_first(a, i, what[i], 99, v);
  // The third argument is a length only under condition 1; under the others it is an operand and
  // is not read as a number here. A length of exactly 100 passes.
  if (!a[1].empty() && a[1][0] == '1' && read_long(a[2]) > 100)
    v.outside(Reason() << "the length to compare " << read_long(a[2])
                       << " is above 100; 100 bytes are compared");
}

void testfld_after(const Args& a, const char* answer, Verdict& v) {
  if (!answer) return;
  // Only the first character of the condition counts, so "12" is taken as 1. An empty condition
  // becomes '\0', which lies below '1' and is therefore refused.
  char c = a[1].empty() ? '\0' : a[1][0];
  if (c < '1' || c > '7')
    v.refused(Reason() << "the condition " << quoted(a[1]) << " is not from 1 to 7; the answer is \"0\"");
}

// Each row holds a function's name, its checks before and after the call (nullptr where there is
// none), then two texts with one condition per line: what a call should keep to, and what gets
// refused or answered in failure. The limits are written out again in these texts, so a changed
// constant above needs its text changed too. This is not services::kRows, the line limit used in
// report_miss.
constexpr CheckRow kRows[] = {
    {"ANCHBOT", {anchored_before, anchored_after}, "each value has at most 99 characters",
     "a line outside 1 to 8 answers one blank\n"
     "a value without \";\" stops the building of the block"},
    {"ANCHOR", {anchor_before, nullptr},
     "each value has at most 98 characters\n"
     "each value has a \";\"\n"
     "the height is negative or from 1 to 6\n"
     "the line is one the block fills",
     ""},
    {"ANCHTOP", {anchored_before, anchored_after}, "each value has at most 99 characters",
     "a line outside 1 to 8 answers one blank\n"
     "a value without \";\" stops the building of the block"},
    {"GRAVAJRN", {gravajrn_before, gravajrn_after}, "the logical page has at most 4 characters",
     "a key of more than 248 characters or a name of more than 123 writes nothing"},
    {"GRAVAUDIT", {gravaudit_before, gravaudit_after}, "the line length is at most 250",
     "a line length below 1 or a data file name of fewer than 3 or more than 127 characters opens "
     "no audit file"},
    {"IMPREL", {imprel_before, imprel_after},
     "with batches, the record length is 1 or more and the input file exists",
     "an input file name of fewer than 4 characters or a listing name of more than 119 makes no "
     "listing"},
    {"LKUPCOLS", {lkupcols_before, lkupcols_after},
     "the code has at most 127 characters\n"
     "the code has at most 11 characters\n"
     "the table file has at most 700 lines; only its first 700 are kept, and a code that misses "
     "may be on a later line",
     "a column outside 1 to 20 is refused\n"
     "a first line of more than 20 columns leaves the table empty\n"
     "a code no row holds, or an empty table, answers one blank\n"
     "a column beyond those of the first line answers the empty text"},
    {"LKUPTAB", {lkuptab_before, lkuptab_after},
     "the code has at most 31 characters\n"
     "the code has at most 11 characters\n"
     "the row has at most 31 characters\n"
     "the table file has at most 700 lines; only its first 700 are kept, and a code that misses "
     "may be on a later line",
     "a row below 1, a code no row holds, a row past the table, another code at the row or an empty "
     "value answers one blank"},
    {"PESQUISA", {pesquisa_before, pesquisa_after},
     "the row is 1 or more\n"
     "the line has at most 2047 bytes, its line end included; a longer one answers its first 2047",
     "a file with fewer lines than the row answers one blank"},
    {"RESEARCH", {research_before, nullptr}, "the slot is 1 or more and starts within the record", ""},
    {"SCOLOGR", {all_within<5, 31>, scologr_after}, "each argument has at most 31 characters",
     "a mode other than \"1\" or \"2\" on the first call switches the validation off for the run"},
    {"TESTFLD", {testfld_before, testfld_after},
     "the field and the operands have at most 99 characters\n"
     "the length to compare is at most 100",
     "a condition other than 1 to 7 answers \"0\""},
};
// A row added out of name order stops the build here.
static_assert(rows_in_name_order(kRows));

}  // namespace

// The span only points at the table, which has static storage, so it stays valid after the return.
std::span<const CheckRow> services_checks() { return kRows; }

}  // namespace korvel
