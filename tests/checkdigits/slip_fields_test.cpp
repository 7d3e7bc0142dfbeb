#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "frame/session.h"
#include "support.h"

using korvel_test::answer;
using korvel_test::Arg;
namespace chr = std::chrono;

namespace {

std::string dmy(chr::sys_days d) {
  chr::year_month_day ymd{d};
  char text[32];
  std::snprintf(text, sizeof text, "%02u/%02u/%04d", unsigned(ymd.day()), unsigned(ymd.month()),
                int(ymd.year()));
  return text;
}

constexpr chr::sys_days day(int y, unsigned m, unsigned d) {
  return chr::year{y} / chr::month{m} / chr::day{d};
}

TEST(Slip, DueDateFactor) {
  struct Case {
    const char* date;
    const char* factor;
  };
  const Case cases[] = {
      {"07/10/1997", "0"},     {"06/10/1997", "-1"},    {"03/07/2000", "1000"},
      {"03.07.2000", "1000"},  {"03072000", "1000"},    {"03/072000", "1000"},
      {"01/03/2004", "2337"},  {"21/02/2025", "9999"},  {"22/02/2025", "10000"},
      {"31/12/2099", "37340"},
      // The formula, not the day count, before March 1996: one more here.
      {"29/02/1996", "-585"},
      // A month with no table entry gives the blank of an invalid date.
      {"01/13/2000", " "},     {"01/00/2000", " "},     {"", " "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(answer(GFATVENC(Arg(c.date))), c.factor) << c.date;
    EXPECT_EQ(GFATVENC(Arg(c.date)), korvel::current().Korvel32.valorresp);
  }
}

TEST(Slip, DueDateFactorFromABaseDate) {
  struct Case {
    const char* base;
    const char* date;
    const char* factor;
  };
  const Case cases[] = {
      {"07101997", "01/03/2004", "2337"},
      {"07101997", "07.10.1997", "0"},
      {" 7101997", "08101997", "1"},  // the base date pieces are read as atol reads them
      {"29052022", "22/02/2025", "1000"},
      {"29052022", "29/05/2022", "0"},
      {"29052022", "29/02/2024", "641"},
      {"01011900", "29/02/1900", "59"},  // every fourth year is a leap year here
      // Each cycle of 9000 days restarts at 1000 from its own base date.
      {"29052022", "13/10/2049", "9999"},
      {"18012047", "14/10/2049", "1000"},
      {"18012047", "04/06/2074", "9999"},
      {"09092071", "05/06/2074", "1000"},
      {"09092071", "24/01/2099", "9999"},
      {"30042096", "25/01/2099", "1000"},
      // Invalid dates and due dates before the base date.
      {"29052022", "28/05/2022", " "},
      {"29052022", "31/12/2021", " "},
      {"31022022", "22/02/2025", " "},
      {"29052022", "29/02/2025", " "},
      {"29052022", "31/04/2025", " "},
      {"29052022", "01/13/2025", " "},
      {"", "22/02/2025", " "},
      {"2905", "", " "},
      {"29052022", "", " "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(answer(GFATVENC2(Arg(c.base), Arg(c.date))), c.factor) << c.base << " " << c.date;
  }
}

TEST(Slip, FactorsCountDaysOfTheCivilCalendar) {
  const chr::sys_days base = day(1997, 10, 7);
  // The cycles of the four-digit factor: each rollover date and the base
  // date it is counted from.
  struct Cycle {
    chr::sys_days rollover;
    const char* base;
  };
  const Cycle cycles[] = {{day(2025, 2, 22), "29052022"},
                          {day(2049, 10, 14), "18012047"},
                          {day(2074, 6, 5), "09092071"},
                          {day(2099, 1, 25), "30042096"}};
  std::size_t k = 0;
  for (chr::sys_days d = day(1996, 3, 1); d <= day(2099, 12, 31); d += chr::days{1}) {
    std::string date = dmy(d);
    std::string count = std::to_string((d - base).count());
    ASSERT_EQ(answer(GFATVENC(Arg(date))), count) << date;
    if (d >= base) ASSERT_EQ(answer(GFATVENC2(Arg("07101997"), Arg(date))), count) << date;
    if (k + 1 < std::size(cycles) && d >= cycles[k + 1].rollover) ++k;
    if (d >= cycles[0].rollover) {
      std::string factor = std::to_string(1000 + (d - cycles[k].rollover).count());
      ASSERT_EQ(answer(GFATVENC2(Arg(cycles[k].base), Arg(date))), factor) << date;
    }
  }
}

TEST(Slip, FactorOfGarbageDigitsFitsItsBuffer) {
  // Every character is taken as its code minus 48, so years far outside
  // four digits occur.
  for (const char* date : {"01/01/\x7F\x7F\x7F\x7F", "01/01/\x80\x80\x80\x80", "\x80\x80/01/1997",
                           "\x7F\x7F/12/\x7F\x7F\x7F\x7F", "0", "07/10", "\x80\x80\x80\x80"}) {
    std::string f = answer(GFATVENC(Arg(date)));
    EXPECT_LE(f.size(), 14u) << date;
    std::string f2 = answer(GFATVENC2(Arg("01010000"), Arg(date)));
    EXPECT_LE(f2.size(), 14u) << date;
  }
  EXPECT_EQ(answer(GFATVENC(Arg("01/01/\x80\x80\x80\x80"))), "-72149207");
  EXPECT_EQ(answer(GFATVENC2(Arg("0101-999"), Arg("01/01/\x7F\x7F\x7F\x7F"))), "32422512");
}

TEST(Slip, AmountDigits) {
  struct Case {
    const char* amount;
    const char* with_zeros;
    const char* digits;
  };
  const Case cases[] = {
      {"       123,45", "00000000012345", "12345"},
      {"         0,00", "00000000000000", ""},
      {"    1 2345,67", "00000000234567", "234567"},  // copying stops at the blank
      {"1234567890,12", "00123456789012", "123456789012"},
      {"         5.01", "00000000000501", "501"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(answer(WGERAVB(Arg(c.amount))), c.with_zeros) << c.amount;
    EXPECT_EQ(answer(WGERAVD(Arg(c.amount))), c.digits) << c.amount;
    EXPECT_EQ(WGERAVD(Arg(c.amount)), korvel::current().Korvel32.valorresp);
  }
  // Shorter amounts read as ended where they end.
  for (const char* amount : {"", "5", "123,45", "        12,3"}) {
    EXPECT_LE(answer(WGERAVB(Arg(amount))).size(), 14u) << amount;
    EXPECT_LE(answer(WGERAVD(Arg(amount))).size(), 14u) << amount;
  }
}

TEST(Slip, DigpreIsTheSumModuloNine) {
  struct Case {
    const char *sss, *trans, *cuenta, *folio, *digit;
  };
  const Case cases[] = {
      {"1", "2", "3", "4", "8"},
      {"", "", "", "", "9"},
      {"12345678901", "98765432109", "11111111111", "22222222222", "3"},
      {"99999999999", "1", "", "", "9"},  // the carry out of 11 digits is dropped
      {"123456789012345678901234567890123456789", "0", "0", "0", "8"},  // first 11 count
  };
  for (const Case& c : cases)
    EXPECT_EQ(answer(DIGPRE(Arg(c.sss), Arg(c.trans), Arg(c.cuenta), Arg(c.folio))), c.digit)
        << c.sss << " " << c.trans << " " << c.cuenta << " " << c.folio;
  // Non-digits take part by their codes, yet the answer stays one digit.
  for (const char* junk : {"\xFF\x80", "zz", "-", "\x01", "//////////////", " -9"}) {
    std::string d = answer(DIGPRE(Arg(junk), Arg(junk), Arg("1"), Arg(junk)));
    ASSERT_EQ(d.size(), 1u) << junk;
    EXPECT_TRUE(d[0] >= '1' && d[0] <= '9') << junk;
  }
}

TEST(Slip, DigintWeights371) {
  struct Case {
    const char *banco, *cuenta, *digit;
  };
  const Case cases[] = {{"000", "00000000000", "0"},
                        {"001", "00000000001", "2"},
                        {"104", "98765432100", "2"},
                        {"999", "99999999999", "4"},
                        {"9990000", "99999999999123", "4"}};  // only 3 + 11 characters count
  for (const Case& c : cases)
    EXPECT_EQ(answer(DIGINT(Arg(c.banco), Arg(c.cuenta))), c.digit) << c.banco << " " << c.cuenta;
  for (const char* junk : {"", "1", "\xFF\xFF\xFF", "abcdefghijklmnop"}) {
    std::string d = answer(DIGINT(Arg(junk), Arg(junk)));
    ASSERT_EQ(d.size(), 1u) << junk;
    EXPECT_TRUE(d[0] >= '0' && d[0] <= '9') << junk;
    EXPECT_EQ(DIGINT(Arg(junk), Arg(junk)), korvel::current().Korvel32.mod10resp);
  }
}

}  // namespace
