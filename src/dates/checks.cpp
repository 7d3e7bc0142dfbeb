// The checks of the dates family's functions, in name order.
#include <chrono>
#include <string>

#include "dates/calendar.h"
#include "dates/clock.h"
#include "frame/checks.h"
#include "frame/civil_days.h"
#include "frame/numbers.h"
#include "frame/reason.h"

namespace korvel {
namespace {

using namespace reasons;
constexpr auto npos = std::string_view::npos;

// The digits of a fixed layout: every position but the separators'.
bool layout_digits(std::string_view s, std::size_t len, std::initializer_list<std::size_t> seps) {
  // The length is tested first, so every index in the loop exists. The separators' own characters
  // are not compared: 12-05-24 passes as 12/05/24 does, because the date readers take their fields
  // by position.
  if (s.size() != len) return false;
  for (std::size_t i = 0; i < len; ++i) {
    bool sep = false;
    for (std::size_t p : seps) sep = sep || p == i;
    if (!sep && !is_digit(s[i])) return false;
  }
  return true;
}

// A whole number as the text-to-long conversion reads it, and nothing after.
bool whole_number(std::string_view s) {
  bool negative;
  const std::size_t i = skip_space_and_sign(s, negative);
  // At least one digit must follow the spaces and sign, so a lone "-" fails, and so does "5x". The
  // sign itself is accepted here; callers that allow no sign use all_digits instead.
  return i < s.size() && all_digits(s.substr(i));
}

// Adds a note when s is longer than max; a text of exactly max characters passes. It only notes
// the excess, so a caller that goes on to judge the text has to cut it itself.
void at_most(std::string_view what, std::string_view s, std::size_t max, Verdict& v) {
  if (s.size() > max)
    v.outside(std::string(what) + " has " + count(s.size()) + "; only the first " +
              std::to_string(max) + " are read");
}

// ---- Calendar arithmetic ----

void dayweek_before(const Args& a, Verdict& v) {
  const std::string_view dia = a[0];
  // Only a usable first digit with more text behind it is noted here: "34" still answers
  // Wednesday, from the 3. An empty or unusable first character gives a null answer, which
  // dayweek_after explains, so no call is told twice.
  if (!dia.empty() && dia[0] >= '0' && dia[0] <= '6' && dia.size() > 1)
    v.outside("the weekday " + in_quotes(dia) + " has " + count(dia.size()) + "; only the first is read");
}

void dayweek_after(const Args& a, const char* answer, Verdict& v) {
  if (answer) return;
  const std::string_view dia = a[0];
  // The empty case is decided before dia[0] is read, since an empty view has no first character to
  // show.
  v.report(Status::null_answer, (dia.empty() ? std::string("the weekday is empty")
                                             : "the weekday " + shown(dia[0]) + " is not a digit") +
                                    " from 0 (Sunday) to 6 (Saturday); no text");
}

// One body serves both weekday functions: false for the 8-character date with a two-digit year,
// true for the 10-character date with a four-digit year.
template <bool FourDigitYear>
void dsemana_before(const Args& a, Verdict& v) {
  const std::string_view cad = a[0];
  const std::size_t len = FourDigitYear ? 10 : 8;
  bool ok = layout_digits(cad, len, {2, 5});
  if (ok) {
    // These fields are read only once the layout has passed, so each substr lies inside the text
    // and holds digits alone.
    const long d = read_long(cad.substr(0, 2)), m = read_long(cad.substr(3, 2));
    long y = read_long(cad.substr(6));
    // A two-digit year counts from 1900, so 24 becomes 1924. Year 00 stays 0 and then fails the
    // lower bound of 1901: dsemana takes every fourth year as a leap year, which does not hold for
    // 1900.
    if (!FourDigitYear) y = y == 0 ? 0 : 1900 + y;
    // From 1901 to 2099 every year divisible by 4 is a leap year, so the rule in dsemana and
    // avaliadata agrees with the Gregorian calendar. The range cannot be widened to 2100 without
    // changing both.
    ok = y >= 1901 && y <= (FourDigitYear ? 2099 : 1999) && avaliadata(d, m, y) == 0;
  }
  if (!ok)
    v.outside("the date " + in_quotes(cad) + " is not a valid " +
              (FourDigitYear ? "DD/MM/YYYY date of the years 1901 to 2099"
                             : "DD/MM/YY date of the years 01 to 99") +
              "; the weekday is computed from its digits as they stand");
}

// Why SOMADATA1 or SOMADATA7 answer no date, in the order they test; ""
// when they answer one.
template <std::size_t YearLen>
std::string somadata_refusal(const Args& a) {
  // The fields come through the same reader as somadata's, so the values judged and quoted here
  // are the ones it worked with. A change to the tests in somadata has to be repeated here in the
  // same order.
  const AddInput in = read_add_input(a[0], a[1], YearLen);
  if (in.day < 1 || in.day > 31) return "the day " + std::to_string(in.day) + " is outside 1 to 31";
  if (in.month < 1 || in.month > 12)
    return "the month " + std::to_string(in.month) + " is outside 1 to 12";
  if (in.add < 1 || in.add > 30)
    return "the days to add, " + std::to_string(in.add) + ", are outside 1 to 30";
  // The length depends on the year as read, two digits or four. For 31/04/24 it is 30 and the day
  // is refused; 29/02/00 passes, since bisexto takes year 0 as a leap year.
  const long length = month_length(in.month, in.year);
  if (in.day > length)
    return "the day " + std::to_string(in.day) + " is beyond the " + std::to_string(length) +
           " days of its month";
  return "";
}

template <std::size_t YearLen>
void somadata_before(const Args& a, Verdict& v) {
  if (!somadata_refusal<YearLen>(a).empty()) return;  // told after the call
  const std::string_view cad = a[0];
  // At most one of these two notes is given: the days to add are looked at only when the date's
  // layout is right.
  if (!layout_digits(cad, 6 + YearLen, {2, 5}))
    v.outside("the date " + in_quotes(cad) + " is not in the layout " +
              (YearLen == 2 ? "DD/MM/YY" : "DD/MM/YYYY") + "; its fields are read as they stand");
  else if (!all_digits(a[1]))
    v.outside("the days to add, " + in_quotes(a[1]) + ", are not digits; they read as " +
              std::to_string(read_long(a[1])));
  // With at most 30 days to add, only a December date can leave the year. For 25/12/9999 plus 7,
  // day 32 becomes 01/01/10000, which the 10-character output cuts to 01/01/1000.
  if (YearLen == 4) {
    const AddInput in = read_add_input(cad, a[1], YearLen);
    if (in.year == 9999 && in.month == 12 && in.day + in.add > 31)
      v.outside("the date passes the year 9999; the year is cut to four digits");
  }
}

template <std::size_t YearLen>
void somadata_after(const Args& a, const char* answer, Verdict& v) {
  // somadata returns null under the same four tests that somadata_refusal repeats, so a null
  // answer has a reason to put before "; no date".
  if (!answer) v.report(Status::null_answer, somadata_refusal<YearLen>(a) + "; no date");
}

void jul2normal_before(const Args& a, Verdict& v) {
  const std::string_view d = a[0];
  if (d.size() < 5) return;  // refused after the call
  // The width of the day field is not checked: 20245 passes and is read as day 5 of 2024, giving
  // 05/01/2024.
  if (!all_digits(d))
    v.outside("the Julian date " + in_quotes(d) + " is not digits YYYYDDD; its fields are read as they stand");
}

void jul2normal_after(const Args& a, const char* answer, Verdict& v) {
  if (answer) return;
  const std::string_view d = a[0];
  // A null answer has two causes. The short text is handled first, because the fields below need
  // characters on both sides of position 4; after it, only a day outside the year is left, so that
  // is reported without another test.
  if (d.size() < 5) {
    v.report(Status::null_answer, "the Julian date has " + count(d.size()) +
                                      "; it needs at least 5 (the year and the day of the year); no date");
    return;
  }
  const long year = read_long(d.substr(0, 4));
  // The upper limit follows bisexto as in jul2normal: 2023366 is told "1 to 365", while 2024366
  // gets a date.
  v.report(Status::null_answer, "the day of the year " + std::to_string(read_long(d.substr(4))) +
                                    " is outside 1 to " + std::to_string(bisexto(year) ? 366 : 365) +
                                    " of the year " + std::to_string(year) + "; no date");
}

// ---- Dates in words ----

void dtextenso_before(const Args& a, Verdict& v) {
  const std::string_view cad = a[0];
  // Without eight digits the positions below mean nothing, so this note stands alone and the
  // function returns.
  if (cad.size() != 8 || !all_digits(cad)) {
    v.outside("the date " + in_quotes(cad) + " is not eight digits DDMMYYYY; its fields are written as they stand");
    return;
  }
  const long d = read_long(cad.substr(0, 2)), m = read_long(cad.substr(2, 2)),
             y = read_long(cad.substr(4));
  // Month 00 falls through both tests on purpose, so its day and year are not judged. Months 1 to
  // 12 go to avaliadata, which would return -1 for month 0.
  if (m > 12)
    v.outside("the month " + std::to_string(m) + " is outside 00 to 12; it is written as a blank");
  else if (m >= 1 && avaliadata(d, m, y) != 0)
    v.outside("the date " + in_quotes(cad) + " is not a valid date; it is written as it stands");
}

void mesextenso_after(const Args& a, const char* answer, Verdict& v) {
  // This refusal comes back as a single blank instead of null, so it is recognised by its text.
  // The number is read again from the argument to show what the month was taken as.
  if (answer && std::string_view(answer) == " ")
    v.refused("the month " + in_quotes(a[0]) + " reads as " + std::to_string(read_long(a[0])) +
              ", outside 1 to 12; the answer is a blank");
}

void moislong_after(const Args& a, const char* answer, Verdict& v) {
  // Only the prefix is compared, since part of the argument follows it in the answer.
  if (answer && std::string_view(answer).starts_with("Invalide:"))
    v.refused("the month " + in_quotes(a[0]) +
              " is not a number from 1 to 12; the answer is \"Invalide:\" and its first 7 characters");
}

// ---- Date formats, clock and delays ----

std::string shift_refusal(const Args& a) {
  // Names the first thing that stops SHIFTDT from reading its arguments, or returns "" when
  // nothing does. Both shiftdt checks call it, which keeps the note before the call and the reason
  // after it from contradicting each other.
  const long long in_form = shift_number(a[1]), out_form = shift_number(a[2]);
  ShiftDate date;
  // Each outcome except ok returns from inside the switch, so the month and day tests below see a
  // date that was fully read.
  switch (read_shift_date(a[0].substr(0, kShiftDateMax), in_form, date)) {
    case ShiftRead::no_form:
      return "the input form " + std::to_string(in_form) + " is not 1 to 3";
    case ShiftRead::no_month_name:
      return "the date " + in_quotes(a[0]) + " does not begin with a month's name";
    case ShiftRead::no_day:
      return "the date " + in_quotes(a[0]) + " holds no day";
    case ShiftRead::nothing_after_day:
      return "the date " + in_quotes(a[0]) + " has nothing after its day";
    case ShiftRead::no_year:
      return "the date " + in_quotes(a[0]) + " holds no year after its day";
    case ShiftRead::ok:
      break;
  }
  if (date.m < 1 || date.m > 12) return "the month " + std::to_string(date.m) + " is outside 1 to 12";
  // The day is held to 31 whatever the month. A day such as 31 April is no refusal; shiftdt_before
  // notes it as carrying over.
  if (date.d < 1 || date.d > 31) return "the day " + std::to_string(date.d) + " is outside 1 to 31";
  if (out_form < 1 || out_form > 8)
    return "the output form " + std::to_string(out_form) + " is not 1 to 8";
  return "";
}

// The moved date of a date SHIFTDT reads, in the proleptic Gregorian
// calendar of its normalisation; the year 0 for one too far to tell.
platform::Civil moved(const ShiftDate& d, long long days) {
  constexpr long long kFar = 1000000000;
  // Both operands are bounded before any arithmetic, so the day count stays near 10 to the 12th at
  // most and cannot overflow a long long.
  if (d.y < -kFar || d.y > kFar || days < -kFar || days > kFar) return {0, 1, 1};
  // Counting from the first of the month lets a day past the month's end carry: 31 April with 0
  // days added is 1 April plus 30, which is 1 May. The month must already be 1 to 12.
  return platform::civil_from_days(platform::days_from_civil(d.y, d.m, 1) + d.d - 1 + days);
}

void shiftdt_before(const Args& a, Verdict& v) {
  // The length notes come before the refusal test, so they are given even for a call that is then
  // refused.
  at_most("the date", a[0], kShiftDateMax, v);
  at_most("the input form", a[1], kShiftNumberMax, v);
  at_most("the output form", a[2], kShiftNumberMax, v);
  at_most("the days to add", a[3], kShiftNumberMax, v);
  if (!shift_refusal(a).empty()) return;  // told after the call
  const long long in_form = shift_number(a[1]);
  ShiftDate date;
  // The result can be ignored: an empty shift_refusal means this same read has already succeeded.
  read_shift_date(a[0].substr(0, kShiftDateMax), in_form, date);
  const long long days = shift_number(a[3]);
  const platform::Civil to = moved(date, days);
  if (to.y < kShiftFirstYear || to.y > kLastYear) return;  // refused after the call
  // Forms 1 and 2 have fixed layouts of 8 and 10 characters; form 3 is left out because it has no
  // digit positions to check.
  if (in_form != 3 && !layout_digits(a[0], in_form == 1 ? 8 : 10, {2, 5}))
    v.outside("the date " + in_quotes(a[0]) + " is not in the layout " +
              (in_form == 1 ? "MM/DD/YY" : "MM/DD/YYYY") + "; its fields are read as they stand");
  // The month's length is the distance from its first day to the first of the next month. For
  // December, 12 % 12 + 1 gives January and the comparison adds 1 to the year; for February 2024
  // the result is 29.
  const long long length = platform::days_from_civil(date.y + (date.m == 12), date.m % 12 + 1, 1) -
                           platform::days_from_civil(date.y, date.m, 1);
  if (date.d > length)
    v.outside("the day " + std::to_string(date.d) + " is beyond the " + std::to_string(length) +
              " days of its month; it carries into the next");
  // The text is cut to the length that is read before it is judged. A sign is fine here, so -5
  // passes without a note.
  if (!whole_number(a[3].substr(0, kShiftNumberMax)))
    v.outside("the days to add, " + in_quotes(a[3]) + ", are not a whole number; they read as " +
              std::to_string(days));
}

void shiftdt_after(const Args& a, const char* answer, Verdict& v) {
  if (!answer || std::string_view(answer) != "Invalid Date") return;
  std::string why = shift_refusal(a);
  // With every argument readable, the moved date's range is the one cause left.
  if (why.empty()) why = "the moved date falls outside the years 1 to 9999";
  v.refused(why + "; the answer is \"Invalid Date\"");
}

// Shared by DELTADT and FMSDT1. The form gets only its length checked here; its value is judged in
// today_after, where the two functions differ.
void today_before(const Args& a, Verdict& v) {
  constexpr std::size_t kMax = 11;
  at_most("the days to add", a[0], kMax, v);
  at_most("the form", a[1], kMax, v);
  if (!whole_number(a[0]))
    v.outside("the days to add, " + in_quotes(a[0]) + ", are not a whole number; they read as " +
              std::to_string(read_long(a[0])));
}

template <long long LastForm>
void today_after(const Args& a, const char* answer, Verdict& v) {
  // An empty text is the refusal; a null or non-empty answer has nothing to explain.
  if (!answer || *answer != '\0') return;
  const long form = read_long(a[1]);
  // The form is tested first, so a valid form with an empty answer can be put down to the date's
  // range. LastForm is 5 for DELTADT and 3 for FMSDT1.
  if (form < 1 || form > LastForm)
    v.refused("the form " + in_quotes(a[1]) + " is not one of 1 to " + std::to_string(LastForm) +
              "; the answer is empty");
  else
    v.refused("today plus " + std::to_string(read_long(a[0])) + " days falls outside the years " +
              std::to_string(kFirstRenderedYear) + " to " + std::to_string(kLastYear) +
              "; the answer is empty");
}

// Used before and after the call so that both agree on what counts as refused. The empty test must
// stay first, since it guards cad[0].
bool stdtm_refuses(std::string_view cad) { return cad.empty() || cad[0] == ' '; }

void stdtm_before(const Args& a, Verdict& v) {
  const std::string_view cad = a[0];
  if (stdtm_refuses(cad)) return;  // refused after the call
  at_most("the time", cad, 11, v);
  const std::string_view hhmm = cad.substr(0, 4);
  // The size test comes first and short-circuits, so both halves hold two digits when they are
  // read. 2359 passes; 2400 and 1260 are noted. Characters after the fourth are not judged.
  if (hhmm.size() != 4 || !all_digits(hhmm) || read_long(hhmm.substr(0, 2)) > 23 ||
      read_long(hhmm.substr(2)) > 59)
    v.outside("the time " + in_quotes(hhmm) + " is not a time of day HHMM; it is written as it stands");
}

void stdtm_after(const Args& a, const char* answer, Verdict& v) {
  // The blank alone is not enough: the argument must also be one that is refused, so this reason
  // is not given for a blank with another cause.
  if (answer && std::string_view(answer) == " " && stdtm_refuses(a[0]))
    v.refused("the time is empty or begins with a blank; the answer is a blank");
}

void snooze_before(const Args& a, Verdict& v) {
  constexpr std::size_t kMax = 49;
  // Everything below judges the cut text, so a '.' after the 49th character counts as missing.
  const std::string_view val = a[0].substr(0, kMax);
  at_most("the seconds", a[0], kMax, v);
  if (val.find('.') == npos) {
    v.outside("the seconds " + in_quotes(val) + " hold no '.'; there is no wait");
    return;
  }
  // The point is required before the conversion is tried, so "5" is noted as no wait while "5.0"
  // gets this far. A wait of exactly the longest length is noted too.
  const auto wait = snooze_wait(val);
  if (wait == std::chrono::nanoseconds::zero())
    v.outside("the seconds " + in_quotes(val) + " are not a number above 0; there is no wait");
  else if (wait >= kLongestSnooze)
    v.outside("the wait of " + in_quotes(val) + " seconds is a day or more; it is cut to one day");
}

constexpr std::string_view kTodayBounds =
    "the days to add are a whole number; each argument is at most 11 characters";

// Each row holds a name, the checks before and after the call (nullptr where there is none), the
// conditions on the arguments, and what a refusal answers. The texts repeat limits from the
// checks, such as the 5 of today_after<5>, so change both together. A line break inside a text
// separates conditions.
constexpr CheckRow rows[] = {
    {"DAYWEEK", {dayweek_before, dayweek_after}, "the weekday is one digit, 0 to 6",
     "a first character other than 0 to 6: no text (a null answer)"},
    {"DELTADT", {today_before, today_after<5>}, kTodayBounds,
     "a form other than 1 to 5, or a date beyond the years 1000 to 9999: the answer is empty"},
    {"DSEMANA", {dsemana_before<false>, nullptr},
     "the date is a valid DD/MM/YY date of the years 01 to 99", ""},
    {"DSEMANA2000", {dsemana_before<true>, nullptr},
     "the date is a valid DD/MM/YYYY date of the years 1901 to 2099", ""},
    {"DTEXTENSO", {dtextenso_before, nullptr},
     "the date is eight digits DDMMYYYY, a valid date or the month 00", ""},
    {"FMSDT1", {today_before, today_after<3>}, kTodayBounds,
     "a form other than 1 to 3, or a date beyond the years 1000 to 9999: the answer is empty"},
    {"JUL2NORMAL", {jul2normal_before, jul2normal_after}, "the Julian date is digits YYYYDDD",
     "fewer than 5 characters, or a day outside the year: no date (a null answer)"},
    {"MESEXTENSO", {nullptr, mesextenso_after}, "",
     "a month outside 1 to 12: the answer is a blank"},
    {"MOISLONG", {nullptr, moislong_after}, "",
     "a month that is not a number from 1 to 12: the answer is \"Invalide:\" and the argument"},
    {"SHIFTDT", {shiftdt_before, shiftdt_after},
     "the date is at most 127 characters and the numbers at most 31\n"
     "input forms 1 and 2 have the layouts MM/DD/YY and MM/DD/YYYY\n"
     "the day is within its month\n"
     "the days to add are a whole number",
     "a form out of range, a date that cannot be read, a month or day out of range, or a moved "
     "date beyond the years 1 to 9999: the answer is \"Invalid Date\""},
    {"SNOOZE", {snooze_before, nullptr},
     "the seconds are a number above 0 with a '.', below one day, at most 49 characters", ""},
    {"SOMADATA1", {somadata_before<2>, somadata_after<2>},
     "the date has the layout DD/MM/YY; the days to add are digits",
     "a day, month or number of days out of range, or a day beyond its month: no date (a null answer)"},
    {"SOMADATA7", {somadata_before<4>, somadata_after<4>},
     "the date has the layout DD/MM/YYYY; the days to add are digits\n"
     "the date stays within the year 9999",
     "a day, month or number of days out of range, or a day beyond its month: no date (a null answer)"},
    {"STDTM", {stdtm_before, stdtm_after},
     "the time is HHMM, a time of day, in at most 11 characters",
     "an empty time or one that begins with a blank: the answer is a blank"},
};

// A row added out of name order stops the build here.
static_assert(rows_in_name_order(rows));

}  // namespace

// The span only points at rows, which has static storage, so it stays valid for the whole run.
std::span<const CheckRow> dates_checks() { return rows; }

}  // namespace korvel
