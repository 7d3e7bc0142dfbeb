// Bank-slip fields: the due-date factor, the amount as a digit run, and
// two check digits built from several account fields.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "checkdigits/slip_fields.h"
#include "dates/calendar.h"
#include "frame/session.h"
#include "frame/export.h"
#include "frame/numbers.h"
#include "frame/out.h"
#include "numtext/digitwise.h"

namespace korvel {
namespace checkdigits {

DueDate read_due_date(std::string_view arg) {
  arg = arg.substr(0, 10);
  auto sep = [&](std::size_t i) { return i < arg.size() && (arg[i] == '/' || arg[i] == '.'); };
  DueDate d;
  auto digits = [&](std::size_t at, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k)
      if (at + k >= arg.size() || !is_digit(arg[at + k])) d.digits = false;
  };
  std::size_t i = 0;
  digits(i, 2);
  d.day = two_digits(arg, i);
  i += 2;
  if (sep(i)) ++i;
  digits(i, 2);
  d.month = two_digits(arg, i);
  i += 2;
  if (sep(i)) ++i;
  digits(i, 4);
  for (std::size_t k = 0; k < 4; ++k) d.year = d.year * 10 + digit_at(arg, i + k);
  d.used = i + 4;
  return d;
}

BaseDate read_base_date(std::string_view base) {
  base = base.substr(0, 8);
  return {read_long(field(base, 0, 2)), read_long(field(base, 2, 2)), read_long(field(base, 4, 4))};
}

}  // namespace checkdigits

namespace {

using checkdigits::DueDate;

DueDate read_due_date(const char* p) { return checkdigits::read_due_date(arg_view(p, 10)); }

const char* put_factor(long long factor) {
  return Out(current().Korvel32.valorresp).append_decimal(factor).finish();
}

// valorresp filled with blanks, as every factor call starts.
void blank_valorresp() {
  std::memset(current().Korvel32.valorresp, ' ', sizeof current().Korvel32.valorresp - 1);
  current().Korvel32.valorresp[sizeof current().Korvel32.valorresp - 1] = '\0';
}

const char* blank_answer() { return answer(current().Korvel32.valorresp, " "); }

const char* gfatvenc(const char* p) {
  blank_valorresp();
  DueDate d = read_due_date(p);
  // A month outside the year has no table entry: answer the blank of an
  // invalid date instead of inventing a factor.
  if (d.month < 1 || d.month > 12) return blank_answer();
  long long l = (d.year - 1996) / 4;
  if ((d.year - 1996) % 4 == 0 && l > 0 && (d.month == 1 || d.month == 2)) --l;
  long long factor = (d.day - 7) + (kDaysBeforeMonth[d.month - 1] - 273) + 365 * (d.year - 1997) + l;
  return put_factor(factor);
}

// Multiples of 4 up to y, counted so that negative years work too.
long long fours_up_to(long long y) { return (y >= 0 ? y : y - 3) / 4; }

// Every fourth year is a leap year here.
long long day_of_year(long long day, long long month, long long year) {
  return kDaysBeforeMonth[month - 1] + (year % 4 == 0 && month > 2) + day;
}

}  // namespace

std::optional<long long> checkdigits::factor_days(long bd, long bm, long by, long dd, long dm,
                                                  long dy) {
  if (avaliadata(bd, bm, by) != 0 || avaliadata(dd, dm, dy) != 0 || dy < by) return std::nullopt;
  // Whole years from the base year up to the one before the due year,
  // with a leap day in every year divisible by 4.
  long long years = dy - by;
  long long leaps = fours_up_to(dy - 1LL) - fours_up_to(by - 1LL);
  long long factor = day_of_year(dd, dm, dy) - day_of_year(bd, bm, by) + 365 * years + leaps;
  if (factor < 0) return std::nullopt;
  return factor;
}

namespace {

const char* gfatvenc2(const char* p2, const char* p) {
  const checkdigits::BaseDate base = checkdigits::read_base_date(arg_view(p2, 8));
  const long bd = base.day, bm = base.month, by = base.year;
  blank_valorresp();
  if (avaliadata(bd, bm, by) != 0) return blank_answer();
  DueDate due = read_due_date(p);
  // Two- and four-digit fields: they fit a long on every platform.
  std::optional<long long> factor =
      checkdigits::factor_days(bd, bm, by, static_cast<long>(due.day), static_cast<long>(due.month),
                               static_cast<long>(due.year));
  if (!factor) return blank_answer();
  return put_factor(*factor);
}

// The 14-digit amount of a 13-character edited amount (whole part right
// aligned in 0-9, separator at 10, cents at 11-12).
void amount_digits(std::string_view arg, char (&text)[15]) {
  arg = arg.substr(0, 13);
  auto at = [&](std::size_t i) { return i < arg.size() ? arg[i] : '\0'; };
  std::memset(text, '0', 14);
  text[14] = '\0';
  text[13] = at(12);
  text[12] = at(11);
  text[11] = at(9);
  for (int from = 8, to = 10; from >= 0; --from, --to) {
    char c = at(static_cast<std::size_t>(from));
    if (c == ' ') break;
    text[to] = c;
  }
}

const char* wgeravb(const char* cad) {
  char text[15];
  amount_digits(arg_view(cad, 13), text);
  return answer(current().Korvel32.valorresp, text);
}

const char* wgeravd(const char* cad) {
  char text[15];
  amount_digits(arg_view(cad, 13), text);
  std::string_view digits(text);
  digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
  Out out(current().Korvel32.valorresp);
  out.clear();
  return out.append(digits).finish();
}

// A field copied into a 32-byte local, cut at 31 characters; the rest of
// the array stays zero.
struct Local {
  char s[32] = {};
  explicit Local(const char* arg) {
    std::size_t n = bounded_len(arg, sizeof s - 1);
    std::memcpy(s, arg, n);
  }
};

constexpr std::size_t kWidth = 11;

// Decimal addition of two texts made exactly 11 characters wide (left
// padded with '0', or cut to their first 11 characters); the carry out of
// the leftmost position is dropped. Non-digits take part by their codes.
struct Sum11 {
  char s[kWidth + 1] = {};
};

Sum11 add11(std::string_view a, std::string_view b) {
  Sum11 r;
  numtext::digitwise(a, b, kWidth, numtext::DigitOp::add, r.s);
  return r;
}

// Euclidean remainder, so garbage fields still give 0 to m - 1.
long long mod(long long v, long long m) { return ((v % m) + m) % m; }

const char* digpre(const char* sss, const char* trans, const char* cuenta, const char* folio) {
  Local a(sss), b(trans), c(cuenta), d(folio);
  Sum11 s1 = add11(a.s, b.s);
  Sum11 s2 = add11(c.s, d.s);
  Sum11 s = add11(s1.s, s2.s);
  // A non-digit sum can hold a terminator; each piece then ends there.
  long st = read_long(arg_view(s.s, 2));
  long s4 = read_long(arg_view(s.s + 2, kWidth - 2));
  long long t = mod(mod(s4, 9) + st, 9);
  const char digit = static_cast<char>('0' + (9 - t));
  return answer(current().Korvel32.dig, std::string_view(&digit, 1));
}

const char* digint(const char* s1, const char* s2) {
  Local banco(s1), cuenta(s2);
  char field14[14];
  std::memcpy(field14, banco.s, 3);
  std::memcpy(field14 + 3, cuenta.s, 11);
  constexpr int weights[3] = {3, 7, 1};
  long long total = 0;
  for (std::size_t i = 0; i < sizeof field14; ++i) {
    long long dv = sbyte(field14[i]) - 48;
    int w = weights[i % 3];
    total += w == 1 ? dv : mod(w * dv, 10);
  }
  long long v = 10 - mod(total, 10);
  if (v == 10) v = 0;
  const char digit = static_cast<char>('0' + v);
  return answer(current().Korvel32.mod10resp, std::string_view(&digit, 1));
}

}  // namespace

void checkdigits::amount_field(std::string_view cad, char (&digits)[15]) { amount_digits(cad, digits); }

}  // namespace korvel

KORVEL_EXPORT const char* KORVEL32_CALL GFATVENC(const char* p) { return korvel::gfatvenc(p); }
KORVEL_EXPORT const char* KORVEL32_CALL GFATVENC2(const char* p2, const char* p) {
  return korvel::gfatvenc2(p2, p);
}
KORVEL_EXPORT const char* KORVEL32_CALL WGERAVB(const char* cad) { return korvel::wgeravb(cad); }
KORVEL_EXPORT const char* KORVEL32_CALL WGERAVD(const char* cad) { return korvel::wgeravd(cad); }
KORVEL_EXPORT const char* KORVEL32_CALL DIGPRE(const char* sss, const char* trans, const char* cuenta,
                                 const char* folio) {
  return korvel::digpre(sss, trans, cuenta, folio);
}
KORVEL_EXPORT const char* KORVEL32_CALL DIGINT(const char* s1, const char* s2) { return korvel::digint(s1, s2); }
