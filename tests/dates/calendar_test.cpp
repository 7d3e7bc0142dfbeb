/*
 * Tests the weekday names, day addition, Julian date conversion and leap year rules, first with
 * tables of chosen cases and then with sweeps over whole years compared with std::chrono. The dmy
 * helper turns a chrono date into the text the routines take and return. Weekday names from
 * DSEMANA and DSEMANA2000 come back in the session's shared bufcad, so a result must be read
 * before the next call. The tables for adding days and for Julian dates put a marker in that
 * buffer before each call, to show that a refusal leaves it untouched.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "dates/calendar.h"
#include "frame/session.h"
#include "support.h"

using korvel_test::answer;
using korvel_test::Arg;
namespace chr = std::chrono;

namespace {

const char* const kSegunda = "Segunda-feira";
// Accented letters are single Latin-1 bytes. The literal is split after the escape because a hex
// escape takes in every hex digit that follows: unsplit, the 'a' here, or the "bad" of the next
// name, would become part of the number.
const char* const kTerca = "Ter" "\xE7" "a-feira";
const char* const kSabado = "S" "\xE1" "bado";
// Used where a date is garbage and any of the seven names will do.
const std::set<std::string> kWeekdays = {kSegunda,       kTerca,   "Quarta-feira", "Quinta-feira",
                                         "Sexta-feira", kSabado, "Domingo"};

// The short form drops the century, so 1999 and 2099 both end in 99; callers must keep to years
// that the tested routine reads back the same way.
std::string dmy(chr::year_month_day d, bool long_year = true) {
  char text[32];
  std::snprintf(text, sizeof text, long_year ? "%02u/%02u/%04d" : "%02u/%02u/%02d",
                unsigned(d.day()), unsigned(d.month()),
                long_year ? int(d.year()) : int(d.year()) % 100);
  return text;
}

TEST(Calendar, DayweekAnswersSlotsOfItsTable) {
  EXPECT_EQ(answer(DAYWEEK(Arg("0"))), "Sunday");
  EXPECT_EQ(answer(DAYWEEK(Arg("3"))), "Wednesday");
  EXPECT_EQ(answer(DAYWEEK(Arg("6x"))), "Saturday");  // only the first character counts
  // A leading blank or sign is not skipped as atol would skip it. The byte 0xB0 is '0' with its
  // top bit set, which must not pass for a digit.
  for (const char* bad : {"", "7", "/", "-1", " 1", "\xB0"})
    EXPECT_EQ(DAYWEEK(Arg(bad)), nullptr) << bad;
  // Fixed 10-byte slots in a constant table, not a result buffer.
  EXPECT_EQ(DAYWEEK(Arg("1")) - DAYWEEK(Arg("0")), 10);
  // Slot 6 begins 6 * 10 = 60 bytes after slot 0, so the spacing holds up to the last name.
  EXPECT_EQ(DAYWEEK(Arg("6")) - DAYWEEK(Arg("0")), 60);
  EXPECT_NE(DAYWEEK(Arg("1")), korvel::current().Korvel32.bufcad);
}

TEST(Calendar, WeekdayNames) {
  struct Case {
    // A pointer to the routine lets one table cover both the two-digit and the four-digit year
    // forms.
    const char* (*fn)(const char*);
    const char* date;
    const char* name;
  };
  const Case cases[] = {
      {DSEMANA, "21/12/99", kTerca},       {DSEMANA, "21.12.99", kTerca},
      {DSEMANA, "21-12-99", kTerca},       {DSEMANA, "01/01/01", kTerca},
      {DSEMANA2000, "21/12/1999", kTerca}, {DSEMANA2000, "01/01/2000", kSabado},
      {DSEMANA2000, "29/02/2000", kTerca}, {DSEMANA2000, "31/12/2099", "Quinta-feira"},
      {DSEMANA, "01/01/00", kSegunda},  // year 00 counts back to 01/01/1900, a Monday
  };
  for (const Case& c : cases) {
    EXPECT_EQ(answer(c.fn(Arg(c.date))), c.name) << c.date;
    // This compares addresses, not text: the answer is the shared buffer itself, and the next call
    // writes over it.
    EXPECT_EQ(c.fn(Arg(c.date)), korvel::current().Korvel32.bufcad);
  }
}

TEST(Calendar, WeekdayOfShortOrGarbageDatesStaysInTheTable) {
  // Nothing is validated: negative day numbers and missing characters
  // still name a weekday.
  for (const char* cad : {"", "2", "21/12", "\x80\x80/\x80\x80/\x80\x80", "99/99/99",
                          "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", "00/00/00"}) {
    // Only membership is required, so the weekday given for a meaningless date stays free to
    // change.
    EXPECT_TRUE(kWeekdays.count(answer(DSEMANA(Arg(cad))))) << cad;
    EXPECT_TRUE(kWeekdays.count(answer(DSEMANA2000(Arg(cad))))) << cad;
  }
  // Years 0000 and 9999 lie far outside the 1901 to 2099 sweep below, which checks exact names.
  EXPECT_TRUE(kWeekdays.count(answer(DSEMANA2000(Arg("01/01/0000")))));
  EXPECT_TRUE(kWeekdays.count(answer(DSEMANA2000(Arg("31/12/9999")))));
}

// From 1901 to 2099 every fourth year is a leap year without exception; 1900 and 2100 are not, and
// lie just outside the sweep.
TEST(Calendar, WeekdaysMatchTheCivilCalendar) {
  for (chr::sys_days d = chr::year{1901} / 1 / 1; d <= chr::sys_days{chr::year{2099} / 12 / 31};
       d += chr::days{1}) {
    chr::year_month_day ymd{d};
    static const char* const by_iso[] = {kSegunda,      kTerca,  "Quarta-feira", "Quinta-feira",
                                         "Sexta-feira", kSabado, "Domingo"};
    // iso_encoding numbers Monday 1 to Sunday 7, so subtracting 1 gives the index in by_iso, which
    // must therefore start on Monday.
    std::string expected = by_iso[chr::weekday{d}.iso_encoding() - 1];
    ASSERT_EQ(answer(DSEMANA2000(Arg(dmy(ymd)))), expected) << dmy(ymd);
    // Two-digit years are read as 19yy. Going on to 2000 would send "01/01/00", answered as the
    // Monday of 1900, where the calendar expects a Saturday.
    if (ymd.year() <= chr::year{1999})
      ASSERT_EQ(answer(DSEMANA(Arg(dmy(ymd, false)))), expected) << dmy(ymd, false);
  }
}

// Thirty days can pass two month ends: 31/01/99 plus 30 is day 61, less 31 for January and 28 for
// February, which leaves 02/03/99. A null result in the table stands for a refusal.
TEST(Calendar, AddDays) {
  struct Case {
    const char* (*fn)(const char*, const char*);
    const char* date;
    const char* dias;
    const char* result;
  };
  const Case cases[] = {
      {SOMADATA1, "28/02/96", "1", "29/02/96"},
      {SOMADATA1, "15/06/99", "20", "05/07/99"},
      {SOMADATA1, "31/12/99", "1", "01/01/00"},
      {SOMADATA1, "31/01/99", "30", "02/03/99"},
      {SOMADATA1, "29/02/00", "1", "01/03/00"},  // 00 is a leap year here
      {SOMADATA1, "30/01/96", "30", "29/02/96"},
      {SOMADATA1, "21.12-99", " 5", "26/12/99"},  // separators untested, dias read as atol
      {SOMADATA7, "28/02/1900", "1", "01/03/1900"},
      {SOMADATA7, "31/12/1999", "1", "01/01/2000"},
      {SOMADATA7, "29/02/2000", "1", "01/03/2000"},
      {SOMADATA7, "28/02/2100", "1", "01/03/2100"},
      {SOMADATA7, "31/12/9999", "1", "01/01/1000"},  // year 10000 cut to the 10 characters
      // Refused: day, month, dias, or a day beyond its month.
      {SOMADATA1, "15/06/99", "0", nullptr},
      {SOMADATA1, "15/06/99", "31", nullptr},
      {SOMADATA1, "15/06/99", "", nullptr},
      {SOMADATA1, "15/06/99", "99999999999999999999999", nullptr},
      {SOMADATA1, "30/02/96", "1", nullptr},
      {SOMADATA1, "29/02/99", "1", nullptr},
      {SOMADATA1, "31/04/99", "1", nullptr},
      {SOMADATA1, "00/01/99", "1", nullptr},
      {SOMADATA1, "32/01/99", "1", nullptr},
      {SOMADATA1, "01/13/99", "1", nullptr},
      {SOMADATA1, "", "1", nullptr},
      {SOMADATA1, "15", "1", nullptr},
      {SOMADATA7, "29/02/1900", "1", nullptr},
      {SOMADATA7, "29/02/2100", "1", nullptr},
  };
  for (const Case& c : cases) {
    // The marker is written again for each case, since an accepted case may have left its date
    // there.
    std::strcpy(korvel::current().Korvel32.bufcad, "untouched");
    const char* got = c.fn(Arg(c.date), Arg(c.dias));
    EXPECT_EQ(answer(got), c.result ? c.result : "<null>") << c.date << " + " << c.dias;
    if (!c.result) EXPECT_STREQ(korvel::current().Korvel32.bufcad, "untouched") << c.date;
  }
}

TEST(Calendar, AddDaysMatchesTheCivilCalendar) {
  // These years cover both kinds of century (1900 and 2100 without 29 February, 2000 with it), an
  // ordinary leap year, and the step from 1999 to 2000.
  for (int y : {1900, 1999, 2000, 2024, 2100}) {
    for (chr::sys_days d = chr::year{y} / 1 / 1; d <= chr::sys_days{chr::year{y} / 12 / 31};
         d += chr::days{1}) {
      // The whole accepted range of days is tried on every date, 1827 * 30 = 54810 additions. The
      // last dates run into the next year, as 31/12/2024 plus 30 gives 30/01/2025.
      for (int n = 1; n <= 30; ++n) {
        std::string expected = dmy(chr::year_month_day{d + chr::days{n}});
        ASSERT_EQ(answer(SOMADATA7(Arg(dmy(chr::year_month_day{d})), Arg(std::to_string(n)))),
                  expected);
      }
    }
  }
}

// The first four characters are the year and the rest is the day number, with or without leading
// zeros. The year is copied as it stands, so "abcd032" gives day 32, the first of February, of
// "abcd". The upper limit follows the year: 366 is taken for 2024 and refused for 2023.
TEST(Calendar, JulianDates) {
  struct Case {
    const char* julian;
    const char* result;
  };
  const Case cases[] = {
      {"2024060", "29/02/2024"}, {"2023060", "01/03/2023"}, {"20241", "01/01/2024"},
      {"2024366", "31/12/2024"}, {"2023365", "31/12/2023"}, {"1900060", "01/03/1900"},
      {"2000060", "29/02/2000"}, {"2024-01", "<null>"},     {"abcd032", "01/02/abcd"},
      // Refused: too short, or a day that is not in the year.
      {"2024", "<null>"},        {"", "<null>"},            {"2023366", "<null>"},
      {"2024367", "<null>"},     {"2024000", "<null>"},     {"2024x", "<null>"},
      {"202499999999999999999999", "<null>"},
  };
  for (const Case& c : cases) {
    std::strcpy(korvel::current().Korvel32.bufcad, "untouched");
    EXPECT_EQ(answer(JUL2NORMAL(Arg(c.julian))), c.result) << c.julian;
    // The std::string makes this a comparison of text; two plain char pointers would compare by
    // address.
    if (std::string(c.result) == "<null>")
      EXPECT_STREQ(korvel::current().Korvel32.bufcad, "untouched") << c.julian;
  }
}

TEST(Calendar, JulianDatesMatchTheCivilCalendar) {
  for (int y : {1900, 2000, 2023, 2024, 2100}) {
    // n is the day of the year and must advance together with d, starting again at 1 for each
    // year.
    int n = 1;
    for (chr::sys_days d = chr::year{y} / 1 / 1; d <= chr::sys_days{chr::year{y} / 12 / 31};
         d += chr::days{1}, ++n) {
      char julian[16];
      std::snprintf(julian, sizeof julian, "%04d%03d", y, n);
      ASSERT_EQ(answer(JUL2NORMAL(Arg(julian))), dmy(chr::year_month_day{d})) << julian;
    }
  }
}

// The two functions disagree on century years and cannot stand in for each other: 1900 is no leap
// year to bisexto, yet avaliadata accepts 29/02/1900.
TEST(Calendar, LeapYearRules) {
  // bisexto is Gregorian; two-digit years pass through, so 00 is a leap year.
  for (long y : {0L, 4L, 96L, 1996L, 2000L, 2400L}) EXPECT_EQ(korvel::bisexto(y), 1) << y;
  for (long y : {1L, 99L, 1900L, 2100L, 2023L}) EXPECT_EQ(korvel::bisexto(y), 0) << y;
  // avaliadata takes every fourth year, century years included.
  struct Date {
    long d, m, y;
    int result;
  };
  // avaliadata returns 0 for a date it accepts and -1 for one it refuses. Each limit is tried on
  // its wrong side: day 0 and 32, month 0 and 13, 31 April.
  const Date dates[] = {{29, 2, 1900, 0},  {29, 2, 2100, 0},  {29, 2, 1999, -1}, {30, 2, 2000, -1},
                        {31, 4, 2000, -1}, {30, 4, 2000, 0},  {31, 12, 2000, 0}, {0, 1, 2000, -1},
                        {32, 1, 2000, -1}, {1, 0, 2000, -1},  {1, 13, 2000, -1}, {28, 2, 1999, 0}};
  for (const Date& c : dates)
    EXPECT_EQ(korvel::avaliadata(c.d, c.m, c.y), c.result) << c.d << "/" << c.m << "/" << c.y;
}

}  // namespace
