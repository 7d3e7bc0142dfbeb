// Calendar arithmetic on date texts: weekday names, a date plus a few
// days, and Julian dates.
#include "dates/calendar.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "frame/session.h"
#include "frame/export.h"
#include "frame/numbers.h"
#include "frame/out.h"

namespace korvel {

int bisexto(long ano) {
  if ((ano - 1896) % 4 != 0) return 0;
  if (ano % 100 == 0 && ano % 400 != 0) return 0;
  return 1;
}

int avaliadata(long dd, long mm, long aa) {
  if (dd < 1 || dd > 31 || mm < 1 || mm > 12) return -1;
  if ((mm == 4 || mm == 6 || mm == 9 || mm == 11) && dd > 30) return -1;
  if (mm == 2 && dd > 29) return -1;
  if (mm == 2 && dd > 28 && aa % 4 != 0) return -1;
  return 0;
}

AddInput read_add_input(std::string_view arg, std::string_view dias, std::size_t year_len) {
  arg = arg.substr(0, 10);
  return {read_long(field(arg, 0, 2)), read_long(field(arg, 3, 2)),
          read_long(field(arg, 6, year_len)), read_long(dias)};
}

long month_length(long mm, long year) {
  if (mm == 2) return bisexto(year) ? 29 : 28;
  if (mm == 4 || mm == 6 || mm == 9 || mm == 11) return 30;
  return 31;
}

namespace {

// English names, Sunday first, each in a fixed 10-byte slot; DAYWEEK
// answers a pointer into this table itself.
constexpr char tab_local[7][10] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                   "Thursday", "Friday", "Saturday"};

// Portuguese names, Monday first (code page 1252).
constexpr const char* tabsem[7] = {"Segunda-feira", "Ter" "\xE7" "a-feira", "Quarta-feira",
                                   "Quinta-feira",  "Sexta-feira",         "S" "\xE1" "bado",
                                   "Domingo"};

struct mes {
  char sNumMes[3];
  std::int32_t nDias;
};
constexpr mes Meses[12] = {{"01", 31}, {"02", 28}, {"03", 31}, {"04", 30}, {"05", 31}, {"06", 30},
                           {"07", 31}, {"08", 31}, {"09", 30}, {"10", 31}, {"11", 30}, {"12", 31}};

// Longest argument of the fixed date layouts; nothing beyond is looked at.
constexpr std::size_t kLayoutMax = 10;

const char* dayweek(const char* dia) {
  if (dia[0] < '0' || dia[0] > '6') return nullptr;
  return tab_local[dia[0] - '0'];
}

// DSEMANA and DSEMANA2000 differ only in the width of the year field and
// the year it is counted from.
struct WeekdayLayout {
  std::size_t year_len;
  long long year_base;  // subtracted to count the year from 1900
};
constexpr WeekdayLayout kDsemana{2, 0};
constexpr WeekdayLayout kDsemana2000{4, 1900};

const char* dsemana(const char* cad, const WeekdayLayout& layout) {
  std::string_view arg = arg_view(cad, kLayoutMax);
  long long d = two_digits(arg, 0);
  long long m = two_digits(arg, 3);
  long long y = 0;
  for (std::size_t i = 0; i < layout.year_len; ++i) y = y * 10 + digit_at(arg, 6 + i);
  y -= layout.year_base;

  // Days since 31/12/1900 (a Monday), leap years every fourth from 1900.
  // A month outside the table adds nothing rather than reading past it.
  long long n = (y - 1) * 36525 / 100 + (m >= 1 && m <= 12 ? kDaysBeforeMonth[m - 1] : 0) + d;
  if (m > 2 && y % 4 == 0) ++n;
  // Garbage digits can make n negative; keep the index in the table.
  long long wd = ((n % 7) + 7) % 7;
  return answer(current().Korvel32.bufcad, tabsem[wd]);
}

// SOMADATA1 and SOMADATA7 differ in the year field, the output format and
// its length.
struct AddLayout {
  std::size_t year_len;
  const char* format;
  std::size_t out_len;
  bool two_digit_year;  // the year after 99 is 00
};
constexpr AddLayout kSomadata1{2, "%02ld/%02ld/%02ld", 8, true};
constexpr AddLayout kSomadata7{4, "%02ld/%02ld/%04ld", 10, false};

const char* somadata(const char* cadent, const char* dias, const AddLayout& layout) {
  const AddInput in = read_add_input(arg_view(cadent, kLayoutMax), dias, layout.year_len);
  long day = in.day, month = in.month, year = in.year;
  const long add = in.add;

  if (day < 1 || day > 31) return nullptr;
  if (month < 1 || month > 12) return nullptr;
  if (add < 1 || add > 30) return nullptr;

  auto length = [&](long mm) { return month_length(mm, year); };
  if (day > length(month)) return nullptr;

  day += add;
  if (day > length(month)) {
    day -= length(month);
    if (month == 12) {
      month = 1;
      ++year;
      if (layout.two_digit_year && year == 100) year = 0;
    } else {
      ++month;
    }
    // Only late January can overrun February as well.
    if (day > length(month)) {
      day -= length(month);
      ++month;
    }
  }

  char text[48];
  std::snprintf(text, sizeof text, layout.format, day, month, year);
  return answer(current().Korvel32.bufcad, std::string_view(text).substr(0, layout.out_len));
}

const char* jul2normal(const char* datajul) {
  std::string_view arg(datajul);
  if (arg.size() < 5) return nullptr;
  long year = read_long(arg.substr(0, 4));
  long day = read_long(arg.substr(4));

  mes meses[12];
  std::memcpy(meses, Meses, sizeof meses);
  if (bisexto(year)) meses[1].nDias = 29;
  long total = bisexto(year) ? 366 : 365;
  // A day outside the year has no month: refuse it rather than walk off
  // the table.
  if (day < 1 || day > total) return nullptr;

  int month = 11;  // index of December
  while (day <= total) total -= meses[month--].nDias;
  ++month;

  char dd[24];
  std::snprintf(dd, sizeof dd, "%02ld", day - total);
  Out out(current().Korvel32.bufcad);
  out.clear();
  out.append(dd).put('/').append(meses[month].sNumMes).put('/').append(arg.substr(0, 4));
  return out.finish();
}

}  // namespace
}  // namespace korvel

KORVEL_EXPORT const char* KORVEL32_CALL DAYWEEK(const char* dia) { return korvel::dayweek(dia); }
KORVEL_EXPORT const char* KORVEL32_CALL DSEMANA(const char* cad) {
  return korvel::dsemana(cad, korvel::kDsemana);
}
KORVEL_EXPORT const char* KORVEL32_CALL DSEMANA2000(const char* cad) {
  return korvel::dsemana(cad, korvel::kDsemana2000);
}
KORVEL_EXPORT const char* KORVEL32_CALL SOMADATA1(const char* cadent, const char* dias) {
  return korvel::somadata(cadent, dias, korvel::kSomadata1);
}
KORVEL_EXPORT const char* KORVEL32_CALL SOMADATA7(const char* cadent, const char* dias) {
  return korvel::somadata(cadent, dias, korvel::kSomadata7);
}
KORVEL_EXPORT const char* KORVEL32_CALL JUL2NORMAL(const char* datajul) { return korvel::jul2normal(datajul); }
