// Month-first date forms, today's date moved by days, the time of day and
// a delay. They lean on the runtime's calendar time (local time and the
// normalisation of a broken-down date) rather than on the calendar of
// calendar.cpp.
#include "dates/clock.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <string_view>

#include "dates/calendar.h"
#include "frame/session.h"
#include "frame/export.h"
#include "frame/numbers.h"
#include "frame/out.h"
#include "frame/platform_time.h"

namespace korvel {
namespace {

constexpr const char* month[12] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};

constexpr std::string_view kInvalidDate = "Invalid Date";

// The years every form can write with four digits (kShiftFirstYear to
// kLastYear). Dates moved outside them are refused rather than printed
// with a wrong or missing year.
constexpr long long kFirstYear = kShiftFirstYear;

// Two-digit year of a four-digit one.
int two_digit_year(int year) { return year % 100; }

// "%2d" of a day of the month.
Out& put_day_blank_padded(Out& out, int day) {
  if (day < 10) out.put(' ');
  return out.append_decimal(day);
}

bool ascii_equal_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto low = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c; };
    if (low(a[i]) != low(b[i])) return false;
  }
  return true;
}

// ---- SHIFTDT ----------------------------------------------------------------

long long shift_arg(const char* arg) {
  return korvel::shift_number(arg_view(arg, kShiftNumberMax));
}

using Ymd = ShiftDate;

// Input form 3: a month name, then the day, then the year; what is
// missing when a part is.
ShiftRead read_named(std::string_view text, Ymd& date) {
  date.m = 0;
  for (int i = 0; i < 12 && date.m == 0; ++i)
    if (ascii_equal_nocase(text.substr(0, 3), std::string_view(month[i], 3))) date.m = i + 1;
  if (date.m == 0) return ShiftRead::no_month_name;

  std::size_t at = 0;
  while (at < text.size() && !is_digit(text[at])) ++at;
  if (at == text.size()) return ShiftRead::no_day;
  date.d = read_long(text.substr(at));
  while (at < text.size() && is_digit(text[at])) ++at;
  // Something must follow the day, and a year must follow that.
  if (at == text.size()) return ShiftRead::nothing_after_day;
  while (at < text.size() && !is_digit(text[at])) ++at;
  if (at == text.size()) return ShiftRead::no_year;
  date.y = read_long(text.substr(at));
  if (date.y < 100) date.y += 2000;
  return ShiftRead::ok;
}

bool read_input(std::string_view text, long long fmtin, Ymd& date) {
  return read_shift_date(text, fmtin, date) == ShiftRead::ok;
}

// The eight output forms: month-first numbers with a separator and a two-
// or four-digit year, or the month's name in full or cut to three letters
// with a blank or a comma before the year.
struct ShiftForm {
  bool named;
  char separator;                // numeric forms
  bool four_digit_year;          // numeric forms
  std::size_t name_len;          // named forms: 0 for the whole name
  std::string_view before_year;  // named forms
};
constexpr ShiftForm kShiftForms[8] = {
    {false, '/', false, 0, ""}, {false, '-', false, 0, ""}, {false, '/', true, 0, ""},
    {false, '-', true, 0, ""},  {true, 0, false, 0, " "},   {true, 0, false, 0, ", "},
    {true, 0, false, 3, " "},   {true, 0, false, 3, ", "},
};

const char* shiftdt(const char* val, const char* fmtin, const char* fmtout, const char* daysin) {
  long long in_form = shift_arg(fmtin);
  long long out_form = shift_arg(fmtout);
  std::string_view input_date = arg_view(val, kShiftDateMax);
  long long days = shift_arg(daysin);

  Ymd date{};
  if (!read_input(input_date, in_form, date) || date.m < 1 || date.m > 12 || date.d < 1 ||
      date.d > 31 || out_form < 1 || out_form > 8)
    return answer(current().Korvel32.bufstr, kInvalidDate);
  // The broken-down fields are ints: a year or a day count beyond them is
  // outside the calendar.
  if (date.y - 1900 < INT_MIN || date.y - 1900 > INT_MAX || days < INT_MIN || days > INT_MAX - 31)
    return answer(current().Korvel32.bufstr, kInvalidDate);

  std::tm tm{};
  tm.tm_year = static_cast<int>(date.y - 1900);
  tm.tm_mon = static_cast<int>(date.m - 1);
  tm.tm_mday = static_cast<int>(date.d + days);
  tm.tm_sec = 1;
  tm.tm_isdst = -1;
  if (!platform::normalise_local(tm)) return answer(current().Korvel32.bufstr, kInvalidDate);
  long long year = 1900LL + tm.tm_year;
  if (year < kFirstYear || year > kLastYear || tm.tm_mon < 0 || tm.tm_mon > 11)
    return answer(current().Korvel32.bufstr, kInvalidDate);

  const ShiftForm& form = kShiftForms[out_form - 1];
  const int y = static_cast<int>(year);
  char auxout[128];
  Out out(auxout);
  if (form.named) {
    std::string_view name = month[tm.tm_mon];
    if (form.name_len) name = name.substr(0, form.name_len);
    out.append(name).put(' ');
    put_day_blank_padded(out, tm.tm_mday).append(form.before_year).append_decimal(y);
  } else {
    out.append_padded(tm.tm_mon + 1, 2).put(form.separator);
    out.append_padded(tm.tm_mday, 2).put(form.separator);
    if (form.four_digit_year)
      out.append_padded(y, 4);
    else
      out.append_padded(two_digit_year(y), 2);
  }
  return answer(current().Korvel32.bufstr, std::string_view(auxout, out.size()));
}

// ---- DELTADT and FMSDT1 -------------------------------------------------------

// The two differ only in how many of the forms they know.
struct TodayForms {
  long long last;
};
constexpr TodayForms kDeltadt{5};
constexpr TodayForms kFmsdt1{3};


// Today's local date moved by val days, with its standard rendering.
bool today_plus(const char* val, std::tm& tm, char (&auxstr)[platform::kRenderingSize]) {
  long long days = read_long(val);
  // Beyond a few million days no four-digit year is left to reach, and
  // the product below cannot overflow.
  constexpr long long kMaxDays = 4000000;
  if (days < -kMaxDays || days > kMaxDays) return false;
  long long t = platform::now() + days * 86400;
  if (!platform::local_time(t, tm)) return false;
  long long year = 1900LL + tm.tm_year;
  if (year < kFirstRenderedYear || year > kLastYear) return false;
  return platform::render(tm, auxstr) == 25;
}

const char* today_form(const char* val, const char* opt, const TodayForms& forms) {
  long long form = read_long(opt);
  std::tm tm{};
  char auxstr[platform::kRenderingSize];
  if (form < 1 || form > forms.last || !today_plus(val, tm, auxstr))
    return answer(current().Korvel32.bufstr, "");
  const std::string_view text(auxstr, 25);
  const std::string_view abbreviation = text.substr(4, 3), day = text.substr(8, 2),
                         year = text.substr(20, 4);
  const int mm = tm.tm_mon + 1, dd = tm.tm_mday;
  const int yy = two_digit_year(static_cast<int>(1900LL + tm.tm_year));

  char c2[12];
  Out out(c2);
  switch (form) {
    case 1:
      out.append(abbreviation).put(ascii_equal_nocase(abbreviation, "may") ? ' ' : '.');
      out.put(day[0] == '0' ? ' ' : day[0]).put(day[1]).append(year);
      break;
    case 2:
    case 3:
      out.append_decimal(mm).put('/').append_decimal(dd).put('/');
      if (form == 2)
        out.append_padded(yy, 2);
      else
        out.append(year);
      break;
    default:  // 4 and 5
      out.append_padded(mm, 2).put('/');
      out.append_padded(dd, 2).put('/');
      if (form == 4)
        out.append_padded(yy, 2);
      else
        out.append(year);
      break;
  }
  return answer(current().Korvel32.bufstr, std::string_view(c2, out.size()));
}

// ---- The time of day ------------------------------------------------------------

bool local_now(std::tm& tm) { return platform::local_time(platform::now(), tm); }

const char* ztime() {
  std::tm tm{};
  Out out(current().Korvel32.bufstr);
  if (local_now(tm)) {
    out.append_padded(tm.tm_hour, 2).put(':');
    out.append_padded(tm.tm_min, 2).put(':');
    out.append_padded(tm.tm_sec, 2);
  }
  return out.finish();
}

const char* hora() {
  std::tm tm{};
  Out out(current().Korvel32.bufcad);
  out.clear();
  if (local_now(tm))
    out.append_decimal(tm.tm_hour)
        .put(':')
        .append_decimal(tm.tm_min)
        .put(':')
        .append_decimal(tm.tm_sec);
  return out.finish();
}

// HHMM as hours and minutes with AM or PM by the hour alone: 1430 gives
// 14:30PM.
const char* stdtm(const char* cad) {
  // Copied first: cad may be an earlier answer in bufstr.
  char hhmm[5];
  std::string_view arg(hhmm, Out(hhmm).append(arg_view(cad, 4)).size());
  if (arg.empty() || arg[0] == ' ') return answer(current().Korvel32.bufstr, " ");
  std::string_view h = field(arg, 0, 2);
  Out out(current().Korvel32.bufstr);
  out.append(h).put(':').append(field(arg, 2, 2)).append(read_long(h) < 12 ? "AM" : "PM");
  return out.finish();
}

// ---- SNOOZE ---------------------------------------------------------------------

}  // namespace

long long shift_number(std::string_view arg) { return read_long(arg.substr(0, kShiftNumberMax)); }

ShiftRead read_shift_date(std::string_view text, long long fmtin, ShiftDate& date) {
  switch (fmtin) {
    case 1:
      date = {2000 + read_long(field(text, 6, 2)), read_long(field(text, 0, 2)),
              read_long(field(text, 3, 2))};
      return ShiftRead::ok;
    case 2:
      date = {read_long(field(text, 6, 4)), read_long(field(text, 0, 2)),
              read_long(field(text, 3, 2))};
      return ShiftRead::ok;
    case 3:
      return read_named(text, date);
    default:
      return ShiftRead::no_form;
  }
}

std::chrono::nanoseconds snooze_wait(std::string_view val) {
  if (val.find('.') == std::string_view::npos) return std::chrono::nanoseconds::zero();
  double seconds = read_double(val);
  // Not a finite number above zero (one beyond double's range included):
  // no wait.
  if (!(seconds > 0) || !std::isfinite(seconds)) return std::chrono::nanoseconds::zero();
  if (seconds >= static_cast<double>(kLongestSnooze.count())) return kLongestSnooze;
  return std::chrono::nanoseconds(std::llround(seconds * 1e9));
}

namespace {

const char* snooze(const char* val) {
  platform::sleep_monotonic(snooze_wait(arg_view(val, 49)));
  return answer(current().Korvel32.mod10resp, " ");
}

}  // namespace
}  // namespace korvel

KORVEL_EXPORT const char* KORVEL32_CALL SHIFTDT(const char* val, const char* fmtin,
                                                const char* fmtout, const char* daysin) {
  return korvel::shiftdt(val, fmtin, fmtout, daysin);
}
KORVEL_EXPORT const char* KORVEL32_CALL DELTADT(const char* val, const char* opt) {
  return korvel::today_form(val, opt, korvel::kDeltadt);
}
KORVEL_EXPORT const char* KORVEL32_CALL FMSDT1(const char* val, const char* opt) {
  return korvel::today_form(val, opt, korvel::kFmsdt1);
}
KORVEL_EXPORT const char* KORVEL32_CALL ZTIME(const char*) { return korvel::ztime(); }
KORVEL_EXPORT const char* KORVEL32_CALL HORA() { return korvel::hora(); }
KORVEL_EXPORT const char* KORVEL32_CALL STDTM(const char* cad) { return korvel::stdtm(cad); }
KORVEL_EXPORT const char* KORVEL32_CALL SNOOZE(const char* val) { return korvel::snooze(val); }
