/*
 * Runs tables of arguments through expect_checks to pin down the status and reason given for the
 * calendar, written-out date, date form and clock routines. In these tables kNull goes with input
 * for which no result comes back, kRefused with a fixed answer such as a blank or an error text,
 * and kOutside with input that breaks the layout or range though the routine may still answer. The
 * expected text is a piece of the reason. The last test calls a single check directly, without
 * going through expect_checks.
 */
#include <string>
#include <vector>

#include "support/checks_table.h"

using namespace korvel_test;

namespace {

// The checks are stricter than the routines: DSEMANA names a weekday for any text, yet year 00, 31
// February and "2l", which holds a letter and not a one, are reported. For SOMADATA1 and SOMADATA7
// a value out of range is kNull, while "1x" is only kOutside because it still reads as 1. The
// limit for February follows the year: 29/02/00 passes in the short form, 29/02/1900 has only 28
// days to fit in.
TEST(DateChecks, Calendar) {
  expect_checks({
      {"DAYWEEK", {"0"}, kOk, ""},
      {"DAYWEEK", {"7"}, kNull, "the weekday '7' is not a digit from 0 (Sunday) to 6"},
      {"DAYWEEK", {""}, kNull, "the weekday is empty"},
      {"DAYWEEK", {"01"}, kOutside, "only the first is read"},
      {"DSEMANA", {"21/12/99"}, kOk, ""},
      {"DSEMANA", {"21-12-99"}, kOk, ""},
      {"DSEMANA", {"21/12/00"}, kOutside, "not a valid DD/MM/YY date of the years 01 to 99"},
      {"DSEMANA", {"31/02/99"}, kOutside, "\"31/02/99\" is not a valid"},
      {"DSEMANA", {"2l/12/99"}, kOutside, "is not a valid"},
      {"DSEMANA2000", {"29/02/2000"}, kOk, ""},
      {"DSEMANA2000", {"01/01/2100"}, kOutside, "of the years 1901 to 2099"},
      {"DSEMANA2000", {"29/02/1999"}, kOutside, "is not a valid"},
      {"SOMADATA1", {"28/02/96", "1"}, kOk, ""},
      {"SOMADATA1", {"29/02/00", "1"}, kOk, ""},
      {"SOMADATA1", {"28/02/96", "0"}, kNull, "the days to add, 0, are outside 1 to 30; no date"},
      {"SOMADATA1", {"30/02/96", "1"}, kNull, "the day 30 is beyond the 29 days of its month"},
      {"SOMADATA1", {"32/01/96", "1"}, kNull, "the day 32 is outside 1 to 31"},
      {"SOMADATA1", {"01/13/96", "1"}, kNull, "the month 13 is outside 1 to 12"},
      {"SOMADATA1", {"1/02/96", "1"}, kOutside, "\"1/02/96\" is not in the layout DD/MM/YY"},
      {"SOMADATA1", {"28/02/96", "1x"}, kOutside, "the days to add, \"1x\", are not digits; they read as 1"},
      {"SOMADATA7", {"31/12/1999", "1"}, kOk, ""},
      {"SOMADATA7", {"29/02/1900", "1"}, kNull, "the day 29 is beyond the 28 days"},
      {"SOMADATA7", {"31/12/9999", "1"}, kOutside, "passes the year 9999"},
      {"JUL2NORMAL", {"2024060"}, kOk, ""},
      {"JUL2NORMAL", {"20241"}, kOk, ""},
      {"JUL2NORMAL", {"2024"}, kNull, "the Julian date has 4 characters; it needs at least 5"},
      {"JUL2NORMAL", {"2023366"}, kNull, "the day of the year 366 is outside 1 to 365 of the year 2023"},
      {"JUL2NORMAL", {"202406a"}, kOutside, "is not digits YYYYDDD"},
  });
}

// Month 13 has a different status in each routine according to how much of the answer is lost.
// DTEXTENSO writes a blank for the month only, so it is kOutside; for MESEXTENSO the blank is the
// whole answer, so it is kRefused. DTEXTENSO also accepts month 00. MOISLONG reads a number as far
// as it goes, so " 3x" passes as 3.
TEST(DateChecks, Words) {
  expect_checks({
      {"DTEXTENSO", {"05031999", "1"}, kOk, ""},
      {"DTEXTENSO", {"01001999", "2"}, kOk, ""},
      {"DTEXTENSO", {"05131999", "1"}, kOutside, "the month 13 is outside 00 to 12; it is written as a blank"},
      {"DTEXTENSO", {"31022024", "3"}, kOutside, "\"31022024\" is not a valid date"},
      {"DTEXTENSO", {"0503199", "1"}, kOutside, "is not eight digits DDMMYYYY"},
      {"MESEXTENSO", {"03", "1"}, kOk, ""},
      {"MESEXTENSO", {"13", "1"}, kRefused, "reads as 13, outside 1 to 12; the answer is a blank"},
      {"MESEXTENSO", {"ab", "1"}, kRefused, "reads as 0"},
      {"MOISLONG", {"8"}, kOk, ""},
      {"MOISLONG", {" 3x"}, kOk, ""},
      {"MOISLONG", {"13"}, kRefused, "the month \"13\" is not a number from 1 to 12"},
      {"MOISLONG", {""}, kRefused, "\"Invalide:\""},
  });
}

// SHIFTDT takes the date, its input form, the output form and the days to add. The padded date is
// 13 + 120 = 133 characters, with the real date well inside the 127 that are read, so only the
// length is reported. In "March 2024" the number is taken as the day, which leaves nothing for the
// year. Month 13 is refused, while 31 February is only kOutside. STDTM wants four digits: "930" is
// kOutside, but a leading blank is refused outright. SNOOZE needs a '.' in its seconds, so "2"
// would not wait at all.
TEST(DateChecks, FormsAndClock) {
  expect_checks({
      {"SHIFTDT", {"12/25/24", "1", "1", "10"}, kOk, ""},
      {"SHIFTDT", {"12/25/2024", "2", "4", "-30"}, kOk, ""},
      {"SHIFTDT", {"March 5, 2024", "3", "3", "0"}, kOk, ""},
      {"SHIFTDT", {"March 5, 2024" + std::string(120, ' '), "3", "3", "0"}, kOutside,
       "the date has 133 characters; only the first 127 are read"},
      {"SHIFTDT", {"March 2024", "3", "1", "0"}, kRefused, "has nothing after its day; the answer is \"Invalid Date\""},
      {"SHIFTDT", {"March 5", "3", "1", "0"}, kRefused, "has nothing after its day"},
      {"SHIFTDT", {"Foo 5 2024", "3", "1", "0"}, kRefused, "does not begin with a month's name"},
      {"SHIFTDT", {"12/25/24", "4", "1", "0"}, kRefused, "the input form 4 is not 1 to 3"},
      {"SHIFTDT", {"12/25/24", "1", "9", "0"}, kRefused, "the output form 9 is not 1 to 8"},
      {"SHIFTDT", {"13/25/24", "1", "1", "0"}, kRefused, "the month 13 is outside 1 to 12"},
      {"SHIFTDT", {"12/25/9999", "2", "3", "10"}, kRefused, "falls outside the years 1 to 9999"},
      {"SHIFTDT", {"02/31/2023", "2", "3", "0"}, kOutside, "the day 31 is beyond the 28 days of its month"},
      {"SHIFTDT", {"12/25/24", "2", "3", "0"}, kOutside, "is not in the layout MM/DD/YYYY"},
      {"SHIFTDT", {"12/25/2024", "2", "3", "x"}, kOutside, "the days to add, \"x\", are not a whole number"},
      {"DELTADT", {"0", "2"}, kOk, ""},
      {"DELTADT", {"-3", "5"}, kOk, ""},
      {"DELTADT", {"0", "6"}, kRefused, "the form \"6\" is not one of 1 to 5; the answer is empty"},
      {"DELTADT", {"999999999", "2"}, kRefused, "falls outside the years 1000 to 9999"},
      {"DELTADT", {"abc", "2"}, kOutside, "the days to add, \"abc\", are not a whole number; they read as 0"},
      {"DELTADT", {"000000000001", "2"}, kOutside, "has 12 characters"},
      {"FMSDT1", {"0", "3"}, kOk, ""},
      {"FMSDT1", {"0", "4"}, kRefused, "is not one of 1 to 3"},
      {"STDTM", {"1430"}, kOk, ""},
      {"STDTM", {""}, kRefused, "the time is empty or begins with a blank"},
      {"STDTM", {" 930"}, kRefused, "begins with a blank"},
      {"STDTM", {"2560"}, kOutside, "the time \"2560\" is not a time of day HHMM"},
      {"STDTM", {"930"}, kOutside, "is not a time of day"},
      {"STDTM", {"143000000000"}, kOutside, "the time has 12 characters"},
      {"SNOOZE", {"0.01"}, kOk, ""},
      {"SNOOZE", {"2"}, kOutside, "the seconds \"2\" hold no '.'; there is no wait"},
      {"SNOOZE", {"-1.0"}, kOutside, "are not a number above 0"},
  });
}

// A wait of a day is not made in a test: the check alone.
TEST(DateChecks, SnoozeOfADayIsCut) {
  // The row is looked up by the routine's name, and its check can then be run without the routine.
  const korvel::CheckRow* row = korvel::find_checks("SNOOZE");
  // This has to be an ASSERT: the test must stop here, because row is dereferenced below.
  ASSERT_NE(row, nullptr);
  // A day has 86400 seconds, so 90000.0 is over the limit. It keeps the '.', without which the
  // reason would be the missing point.
  const char* args[] = {"90000.0"};
  korvel::Verdict v;
  // Only the check made before the call runs here. It receives the argument list with its count of
  // 1 and leaves status and reason in v; nothing sleeps.
  row->checks.before({args, 1}, v);
  EXPECT_EQ(static_cast<int>(v.status()), kOutside);
  // find returns npos when the piece is absent. The full reason is printed on failure, to show
  // what was said instead.
  EXPECT_NE(v.reason().find("is a day or more; it is cut to one day"), std::string::npos) << v.reason();
}

}  // namespace
