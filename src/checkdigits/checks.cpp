// The checks of the checkdigits family's functions, in name order.
#include <array>
#include <string>

#include "checkdigits/slip_fields.h"
#include "checkdigits/weighted.h"
#include "dates/calendar.h"
#include "frame/checks.h"
#include "frame/numbers.h"
#include "frame/reason.h"

namespace korvel {
namespace {

using namespace reasons;
namespace cd = checkdigits;
constexpr auto npos = std::string_view::npos;

// ---- The one-pass members ----

// Which characters a member's digit comes from, told from its reading:
// a non-digit where reading stops early, or counts by its code; the
// characters past its limit or its local copy.
// The clean case, told at once: digits only, within the limit and the copy.
inline bool read_whole(std::string_view arg, const cd::Reading& r) {
  // A bound or limit of 0 means there is no such cap. Direction and stop rule need no test here:
  // with digits alone and nothing cut off, they change nothing about which characters are read.
  return (r.bound == 0 || arg.size() <= r.bound) && (r.limit == 0 || arg.size() <= r.limit) &&
         all_digits(arg);
}

// The caps are applied in the order the reading meets them: first the bound, then the limit, and a
// non-digit is looked for only in what remains. One call can therefore add up to three findings,
// and a letter beyond either cap is not mentioned.
void reading_bounds(std::string_view arg, const cd::Reading& r, Verdict& v) {
  if (read_whole(arg, r)) return;
  if (r.bound != 0 && arg.size() > r.bound) {
    v.outside("the argument has " + count(arg.size()) + "; only the first " +
              std::to_string(r.bound) + " are read");
    // From here on the argument is the shortened one, so the limit and the positions below are
    // measured on the characters that fit the bound.
    arg = arg.substr(0, r.bound);
  }
  // A limit is not an early return like a clean argument: the part that is read still has to be
  // searched for non-digits, so the cut is only remembered here and reported last.
  const bool cut = r.limit != 0 && arg.size() > r.limit;
  const std::string_view read = cut ? arg.substr(0, r.limit) : arg;
  // Without a stop test a non-digit does not end the reading, so direction is irrelevant and the
  // first one found is enough to report.
  if (r.stop == cd::Stop::no_test) {
    const std::size_t at = first_non_digit(read);
    if (at != npos)
      v.outside(character(at) + " (" + shown(read[at]) +
                ") is not a digit; it counts by its code and the answer need not be a digit");
  } else if (r.dir == cd::Direction::right) {
    // Coming from the right, the last non-digit is the first one met. For "12A345" the index is 2,
    // and 6 - 2 - 1 = 3 characters after it still count.
    const std::size_t at = last_non_digit(read);
    if (at != npos)
      v.outside(character(at) + " (" + shown(read[at]) +
                ") is not a digit; reading from the right stops there, so the digit is computed from the " +
                count(read.size() - at - 1) + " after it");
  } else {
    // Coming from the left, the index of the first non-digit is also the number of characters
    // before it: 2 for "12A345".
    const std::size_t at = first_non_digit(read);
    if (at != npos)
      v.outside(character(at) + " (" + shown(read[at]) +
                ") is not a digit; reading from the left stops there, so the digit is computed from the " +
                count(at) + " before it");
  }
  // Added even when a non-digit was reported above, since both facts can hold for the same
  // argument.
  if (cut)
    v.outside("the argument has " + count(arg.size()) + " and only the first " +
              std::to_string(r.limit) + " are read");
}

// The names of the one-pass members with checks, indexed by the
// template below, which finds each member's reading once.
constexpr std::array<std::string_view, 19> kMembers = {
    "MOD10EVEN", "MOD10ODD", "MOD11",    "WBB11A",    "WBRA11",    "WDVM11",   "WDVM11CEN",
    "WDVM11CR",  "WDVM11ED", "WDVM11HS", "WDVM11P",   "WDVM11SAN", "WMOD10",   "WMOD10173",
    "WMOD10D13", "WMOD10PS", "WMOD11",   "WMOD7319",  "WMODCEP"};

// Turns a name into its index in kMembers while compiling, so the rows can name a member and the
// template can still take a number.
consteval std::size_t member(std::string_view name) {
  for (std::size_t i = 0; i < kMembers.size(); ++i)
    if (kMembers[i] == name) return i;
  // Reaching a throw ends constant evaluation with an error, so a misspelt name in the rows stops
  // the build instead of failing in a call.
  throw "not a one-pass member";
}

// Each index makes its own function, and so its own static reading. That gives every one-pass
// member a plain function pointer for its row without a lookup by name in each call.
template <std::size_t I>
void member_before(const Args& a, Verdict& v) {
  // Looked up on the first call and kept for later ones. The result is dereferenced without a
  // test, so a name added to kMembers must also be one that reading_of knows.
  static const cd::Reading reading = *cd::reading_of(kMembers[I]);
  const std::string_view arg = a[0];
  // Digits within the caps end here without entering reading_bounds. That function repeats the
  // test for the checks that call it directly.
  if (!read_whole(arg, reading)) reading_bounds(arg, reading, v);
}

// These shared texts are fixed, while the check takes its direction from the member's Reading. If
// a member's reading changes, the text in its row has to be changed by hand.
constexpr std::string_view kStopsRight =
    "the argument is digits: reading from the right stops at a non-digit";
constexpr std::string_view kStopsLeft =
    "the argument is digits: reading from the left stops at a non-digit";

// ---- Digit runs of fixed layouts ----

// The argument of a function that reads digits from the right like
// WMOD10, within the length its work array holds.
void digits_from_right(std::string_view arg, std::size_t bound, Verdict& v) {
  // The braces fill a Reading in order: direction, limit, stop rule, bound. The limit of 0 leaves
  // the bound as the only cap.
  reading_bounds(arg, {cd::Direction::right, 0, cd::Stop::non_digit, bound}, v);
}

// Shared by WMOD10BNSP and WMOD10DV1; the 510 is repeated in the text of both rows and must agree
// with it.
void control_number_before(const Args& a, Verdict& v) { digits_from_right(a[0], 510, v); }

void micrchkdgt_before(const Args& a, Verdict& v) {
  // The no_test rule makes a non-digit a character that counts by its code, not one that ends the
  // sum, so the finding is worded differently from that of the other right-hand readings.
  reading_bounds(a[0], {cd::Direction::right, 0, cd::Stop::no_test, cd::kMicrMax}, v);
}

void wdvmt_before(const Args& a, Verdict& v) {
  const std::string_view arg = a[0];
  const std::size_t at = first_non_digit(arg);
  if (at == npos) return;
  // The index counts from 0, so an even index is an odd position. In "12X4" the X has index 2, the
  // third position, where the sum stops; in "1X34" it has index 1 and counts by its code. Only the
  // first non-digit is reported.
  if (at % 2 == 0)
    v.outside(character(at) + " (" + shown(arg[at]) +
              ") is not a digit; the sum of the odd positions stops there");
  else
    v.outside(character(at) + " (" + shown(arg[at]) + ") is not a digit; it counts by its code");
}

// Four digits or capital letters, six digits, and up to three characters
// that are ignored.
void wdvmaiip_before(const Args& a, Verdict& v) {
  const std::string_view arg = a[0];
  // This case must return: the loop and the substring below take ten characters for granted. An
  // argument that is too long goes on, because its first ten are still worth checking.
  if (arg.size() < 10) {
    v.outside("the argument has " + count(arg.size()) +
              "; the layout is four letters or digits and six digits");
    return;
  }
  if (arg.size() > 13)
    v.outside("the argument has " + count(arg.size()) + "; at most 13 are accepted");
  // Each of the four is judged by itself, so several findings may come from here. Small letters
  // are reported too.
  for (std::size_t i = 0; i < 4; ++i) {
    const char c = arg[i];
    if (!is_digit(c) && !(c >= 'A' && c <= 'Z'))
      v.outside(character(i) + " (" + shown(c) +
                ") is neither a digit nor a capital letter; it counts as 'Z'");
  }
  // The search runs on the six digits alone, so its index needs 4 added to fit the whole argument.
  // In "AB12345X78" the X is at 3 in "345X78" and at 7 in the argument.
  const std::size_t at = last_non_digit(arg.substr(4, 6));
  if (at != npos)
    v.outside(character(at + 4) + " (" + shown(arg[at + 4]) +
              ") is not a digit; reading from the right stops there");
}

// A whole number of up to 13 significant digits: beyond that the
// floating-point quotient no longer tells the remainder by 11.
constexpr std::size_t kExactDigits = 13;

void wdvm11c9_before(const Args& a, Verdict& v) {
  const std::string_view arg = a[0];
  const std::size_t at = first_non_digit(arg);
  // A non-digit changes how the whole number is read, so counting its digits afterwards would mean
  // nothing.
  if (at != npos) {
    v.outside("the argument is not a whole number of digits (" + character(at) + " is " +
              shown(arg[at]) + "); it is read as a floating-point number and the answer need not be its remainder by 11");
    return;
  }
  // Leading zeros do not change the number and are not counted: "000" followed by 14 other digits
  // has 14 significant ones and is reported, while 20 zeros have none.
  const std::size_t lead = arg.find_first_not_of('0');
  const std::size_t significant = lead == npos ? 0 : arg.size() - lead;
  if (significant > kExactDigits)
    v.outside("the number has " + count(significant, "digit") + "; beyond " +
              std::to_string(kExactDigits) +
              " the division in floating point may not give its remainder by 11");
}

void wmod97_before(const Args& a, Verdict& v) {
  const std::string_view arg = a[0];
  // A wrong length or an unreadable first window is refused after the call.
  if (arg.size() != 31 || !scan_int(arg.substr(0, 3))) return;
  // Reached only when neither refusal is expected, so this finding does not come on top of one
  // from wmod97_after.
  const std::size_t at = first_non_digit(arg);
  if (at != npos)
    v.outside(character(at) + " (" + shown(arg[at]) +
              ") is not a digit; the key is not that of a 31-digit number");
}

void wmod97_after(const Args& a, const char* answer, Verdict& v) {
  if (!answer) return;
  const std::string_view got = answer;
  if (got == "??")
    v.refused("the argument has " + count(a[0].size()) + ", not 31; the answer is \"??\"");
  else if (got == "!!")
    v.refused("the first three characters " + in_quotes(a[0].substr(0, 3)) +
              " do not begin with a number; the answer is \"!!\"");
}

// ---- The due-date factor ----

std::string due_text(std::string_view p) { return "the due date " + in_quotes(p); }

// A due date's layout and date, unless the call refuses it.
void due_date_bounds(std::string_view p, Verdict& v) {
  // A bad date and trailing characters are alternatives: what follows the year is mentioned only
  // when the date itself holds. A result of 0 from avaliadata is taken as a valid date.
  const cd::DueDate d = cd::read_due_date(p);
  if (!d.digits || avaliadata(static_cast<long>(d.day), static_cast<long>(d.month),
                              static_cast<long>(d.year)) != 0)
    v.outside(due_text(p) +
              " is not a valid DD/MM/YYYY date; the factor is computed from its characters as they stand");
  else if (p.size() > d.used)
    v.outside(due_text(p) + " has characters after its year; they are ignored");
}

// The factor is a four-digit field of the slip: 1000 to 9999.
void factor_width(const char* answer, Verdict& v) {
  if (!answer) return;
  // An answer that does not read as a number is left without a finding, as is a null one.
  const auto factor = scan_long(answer);
  if (!factor || (*factor >= 1000 && *factor <= 9999)) return;
  const std::string f = std::to_string(*factor);
  // Negative factors are also below 1000, so they must be caught first; otherwise -5 would be
  // described as a factor with too few digits. After that, 999 is short and 10000 is long.
  if (*factor < 0)
    v.outside("the due date is before the base date; the factor " + f + " is negative");
  else if (*factor < 1000)
    v.outside("the factor " + f +
              " has fewer than the four digits of the slip's field (1000 to 9999); the barcode comes out short");
  else
    v.outside("the factor " + f +
              " has more than the four digits of the slip's field (1000 to 9999); the barcode comes out long");
}

void gfatvenc_before(const Args& a, Verdict& v) {
  const cd::DueDate d = cd::read_due_date(a[0]);
  // Only the month leads to a refusal in GFATVENC. A date such as 31/02 passes this line and is
  // reported by due_date_bounds as outside the rules.
  if (d.month < 1 || d.month > 12) return;  // refused after the call
  due_date_bounds(a[0], v);
}

void gfatvenc_after(const Args& a, const char* answer, Verdict& v) {
  // A single space is the refusal. It returns at once because there is no factor whose width could
  // be judged.
  if (answer && std::string_view(answer) == " ") {
    v.refused(due_text(a[0]) + " has no month 1 to 12; the answer is a blank");
    return;
  }
  factor_width(answer, v);
}

bool base_valid(std::string_view p2) {
  const cd::BaseDate b = cd::read_base_date(p2);
  return avaliadata(b.day, b.month, b.year) == 0;
}

// Tests the calendar values only, not the digits flag. A due date can pass here and still be
// reported by due_date_bounds for characters that are not digits.
bool due_valid(std::string_view p) {
  const cd::DueDate d = cd::read_due_date(p);
  return avaliadata(static_cast<long>(d.day), static_cast<long>(d.month),
                    static_cast<long>(d.year)) == 0;
}

void gfatvenc2_before(const Args& a, Verdict& v) {
  if (!base_valid(a[0]) || !due_valid(a[1])) return;  // refused after the call
  // The date is already known to be valid here, so this concerns only its spelling: fields that
  // make a real date can still come from text that is not eight digits.
  if (a[0].size() != 8 || !all_digits(a[0]))
    v.outside("the base date " + in_quotes(a[0]) +
              " is not eight digits DDMMYYYY; its fields are read as they stand");
  due_date_bounds(a[1], v);
}

void gfatvenc2_after(const Args& a, const char* answer, Verdict& v) {
  // The same blank stands for three refusals, so the cause is found by elimination: base date
  // first, then due date. If both are valid, what remains is a due date before the base date.
  if (answer && std::string_view(answer) == " ") {
    if (!base_valid(a[0]))
      v.refused("the base date " + in_quotes(a[0]) + " is not a valid date; the answer is a blank");
    else if (!due_valid(a[1]))
      v.refused(due_text(a[1]) + " is not a valid date; the answer is a blank");
    else
      v.refused(due_text(a[1]) + " is before the base date; the answer is a blank");
    return;
  }
  factor_width(answer, v);
}

// ---- The edited amount ----

void amount_before(const Args& a, Verdict& v) {
  const std::string_view cad = a[0];
  // A wrong length shifts every field, and the fixed indexes below would not all exist in a
  // shorter text, so nothing more is checked.
  if (cad.size() != cd::kAmountWidth) {
    v.outside("the amount has " + count(cad.size()) +
              "; its layout has 13 (the whole part right-aligned in 10, the separator, two decimals)");
    return;
  }
  // Tells the blanks that pad the left side from a blank among the digits. In "  12 34567.89" the
  // first two are padding; the one at index 4 follows a digit, so the copy loses the 12.
  bool seen_digit = false;
  for (std::size_t i = 0; i < cd::kAmountUnits; ++i) {
    const char c = cad[i];
    if (c == ' ' && seen_digit) {
      v.outside("the blank at " + character(i) +
                " inside the whole part ends the copy; the digits to its left are lost");
      return;
    }
    if (c != ' ' && !is_digit(c)) {
      v.outside(character(i) + " (" + shown(c) + ") of the whole part is not a digit; it is copied as it stands");
      return;
    }
    // Only blanks and digits get this far, so a character that is not a blank is a digit.
    seen_digit = seen_digit || c != ' ';
  }
  // The units digit and both decimals must be digits even when the rest of the whole part is
  // blank, as in "         0.50". With a width of 13 the decimals are at indexes 11 and 12.
  for (std::size_t i : {cd::kAmountUnits, cd::kAmountWidth - 2, cd::kAmountWidth - 1})
    if (!is_digit(cad[i])) {
      v.outside(character(i) + " (" + shown(cad[i]) + ") is not a digit; it is copied as it stands");
      return;
    }
  // Any character other than a digit is accepted as the separator, since it is skipped and not
  // copied. A digit there suggests that the amount is laid out differently.
  if (is_digit(cad[cd::kAmountSeparator]))
    v.outside("character 11 is a digit where the decimal separator stands; it is skipped");
}

void wgeravd_after(const Args&, const char* answer, Verdict& v) {
  // Null and empty differ: null gives no finding, an empty text is the answer for zero. WGERAVB
  // shares the check before the call but has no such refusal.
  if (answer && *answer == '\0') v.refused("the amount is zero; the answer is empty");
}

// ---- Fields of fixed widths ----

// A numeric field of `width` digits: `exact` when shorter is outside too.
void digit_field(std::string_view name, std::string_view s, std::size_t width, bool exact,
                 std::string_view what, Verdict& v) {
  const std::string n(name);
  // The parameter `what` finishes this sentence, "are added" or "are used", so it has to be a verb
  // phrase that fits after the number.
  if (s.size() > width)
    v.outside(n + " has " + count(s.size()) + "; only its first " + std::to_string(width) + " " +
              std::string(what));
  else if (exact && s.size() < width)
    v.outside(n + " has " + count(s.size()) + "; the layout takes " + count(width, "digit"));
  // Only the part within the width is searched, because later characters take no part. A field
  // that is too long can still get this second finding.
  const std::size_t at = first_non_digit(s.substr(0, width));
  if (at != npos)
    v.outside(n + " holds a non-digit (" + shown(s[at]) + ", " + character(at) +
              "); it takes part by its code");
}

void digpre_before(const Args& a, Verdict& v) {
  constexpr std::string_view names[] = {"sss", "trans", "cuenta", "folio"};
  // The names follow the order of the arguments, so the index picks both. Shorter fields are
  // accepted here, unlike the two in digint_before.
  for (std::size_t i = 0; i < 4; ++i) digit_field(names[i], a[i], 11, false, "are added", v);
}

void digint_before(const Args& a, Verdict& v) {
  digit_field("the bank number", a[0], 3, true, "are used", v);
  digit_field("the account number", a[1], 11, true, "are used", v);
}

// Each row holds the name, the checks before and after the call, the rules, the refusals and, for
// one-pass members, their items. Rules and refusals are separated by line breaks within one text.
// A null second check goes with an empty refusal text, except where the check after the call is
// needed to judge the answer.
constexpr CheckRow rows[] = {
    {"DIGINT", {digint_before, nullptr},
     "the bank number is 3 digits\nthe account number is 11 digits", ""},
    {"DIGPRE", {digpre_before, nullptr}, "each field is at most 11 digits", ""},
    {"GFATVENC", {gfatvenc_before, gfatvenc_after},
     "the due date is a valid DD/MM/YYYY date (separators '/' or '.' optional)\n"
     "the factor has four digits, 1000 to 9999",
     "a month outside 1 to 12: the answer is a blank"},
    {"GFATVENC2", {gfatvenc2_before, gfatvenc2_after},
     "the base date is eight digits DDMMYYYY\n"
     "the due date is a valid DD/MM/YYYY date (separators '/' or '.' optional)\n"
     "the factor has four digits, 1000 to 9999",
     "an invalid base or due date, or a due date before the base date: the answer is a blank"},
    {"MICRCHKDGT", {micrchkdgt_before, nullptr}, "the argument is at most 99 digits", ""},
    {"MOD10EVEN", {member_before<member("MOD10EVEN")>, nullptr}, kStopsRight, "",
     cd::member_items<cd::one_pass("MOD10EVEN")>},
    {"MOD10ODD", {member_before<member("MOD10ODD")>, nullptr},
     "the argument is at most 49 digits; a non-digit counts by its code", "",
     cd::member_items<cd::one_pass("MOD10ODD")>},
    {"MOD11", {member_before<member("MOD11")>, nullptr}, kStopsRight, "",
     cd::member_items<cd::one_pass("MOD11")>},
    {"WBB11A", {member_before<member("WBB11A")>, nullptr}, kStopsRight, "",
     cd::member_items<cd::one_pass("WBB11A")>},
    {"WBRA11", {member_before<member("WBRA11")>, nullptr}, kStopsRight, "",
     cd::member_items<cd::one_pass("WBRA11")>},
    {"WDVM11", {member_before<member("WDVM11")>, nullptr}, kStopsRight, "",
     cd::member_items<cd::one_pass("WDVM11")>},
    {"WDVM11C9", {wdvm11c9_before, nullptr}, "the argument is a whole number of at most 13 digits",
     ""},
    {"WDVM11CEN", {member_before<member("WDVM11CEN")>, nullptr}, kStopsRight, "",
     cd::member_items<cd::one_pass("WDVM11CEN")>},
    {"WDVM11CR", {member_before<member("WDVM11CR")>, nullptr}, kStopsLeft, "",
     cd::member_items<cd::one_pass("WDVM11CR")>},
    {"WDVM11ED", {member_before<member("WDVM11ED")>, nullptr},
     "the argument is at most 8 digits: reading from the left stops at a non-digit", "",
     cd::member_items<cd::one_pass("WDVM11ED")>},
    {"WDVM11HS", {member_before<member("WDVM11HS")>, nullptr}, kStopsRight, "",
     cd::member_items<cd::one_pass("WDVM11HS")>},
    {"WDVM11P", {member_before<member("WDVM11P")>, nullptr}, kStopsRight, "",
     cd::member_items<cd::one_pass("WDVM11P")>},
    {"WDVM11SAN", {member_before<member("WDVM11SAN")>, nullptr}, kStopsRight, "",
     cd::member_items<cd::one_pass("WDVM11SAN")>},
    {"WDVMAIIP", {wdvmaiip_before, nullptr},
     "four digits or capital letters, then six digits (up to 13 characters)", ""},
    {"WDVMT", {wdvmt_before, nullptr}, "the argument is digits", ""},
    {"WGERAVB", {amount_before, nullptr},
     "the amount is 13 characters: the whole part right-aligned with leading blanks, the units "
     "digit, the separator, two decimals",
     ""},
    {"WGERAVD", {amount_before, wgeravd_after},
     "the amount is 13 characters: the whole part right-aligned with leading blanks, the units "
     "digit, the separator, two decimals",
     "a zero amount: the answer is empty"},
    {"WMOD10", {member_before<member("WMOD10")>, nullptr}, kStopsRight, "",
     cd::member_items<cd::one_pass("WMOD10")>},
    {"WMOD10173", {member_before<member("WMOD10173")>, nullptr}, kStopsLeft, "",
     cd::member_items<cd::one_pass("WMOD10173")>},
    {"WMOD10BNSP", {control_number_before, nullptr},
     "the argument is at most 510 digits: reading from the right stops at a non-digit", ""},
    {"WMOD10D13", {member_before<member("WMOD10D13")>, nullptr}, kStopsRight, "",
     cd::member_items<cd::one_pass("WMOD10D13")>},
    {"WMOD10DV1", {control_number_before, nullptr},
     "the argument is at most 510 digits: reading from the right stops at a non-digit", ""},
    {"WMOD10PS", {member_before<member("WMOD10PS")>, nullptr},
     "the argument is at most 7 digits: reading from the left stops at a non-digit", "",
     cd::member_items<cd::one_pass("WMOD10PS")>},
    {"WMOD11", {member_before<member("WMOD11")>, nullptr}, kStopsRight, "",
     cd::member_items<cd::one_pass("WMOD11")>},
    {"WMOD7319", {member_before<member("WMOD7319")>, nullptr}, kStopsLeft, "",
     cd::member_items<cd::one_pass("WMOD7319")>},
    {"WMOD97", {wmod97_before, wmod97_after}, "the argument is 31 digits",
     "a length other than 31: the answer is \"??\"\n"
     "first three characters that do not begin with a number: the answer is \"!!\""},
    {"WMODCEP", {member_before<member("WMODCEP")>, nullptr}, kStopsRight, "",
     cd::member_items<cd::one_pass("WMODCEP")>},
};

// A new row must go in its place by name, or the build stops here; WDVM11C9, for example, stands
// between WDVM11 and WDVM11CEN.
static_assert(rows_in_name_order(rows));

}  // namespace

// The span refers to the constant table itself, which lasts as long as the program, so callers may
// keep it.
std::span<const CheckRow> checkdigits_checks() { return rows; }

}  // namespace korvel
