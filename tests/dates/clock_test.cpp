#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

#include "dates/clock.h"
#include "frame/session.h"
#include "support.h"

using korvel_test::answer;
using korvel_test::Arg;
namespace chr = std::chrono;

namespace {

// Runs each test in a time zone of its own choosing and puts the process's
// zone back afterwards. The zones are rule strings, so no zone files are
// needed: Brazil's old rule moved the clock forward at midnight, so the
// first second of those days does not exist there.
class InZone : public ::testing::Test {
 protected:
  static constexpr const char* kMidnightDst = "BRT3BRST,M10.3.0/0,M2.3.0/0";

  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    zone(kMidnightDst);
  }
  void TearDown() override {
    if (saved_)
      setenv("TZ", saved_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  static void zone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

std::string shift(const char* val, const char* fmtin, const char* fmtout, const char* daysin) {
  const char* got = SHIFTDT(Arg(val), Arg(fmtin), Arg(fmtout), Arg(daysin));
  EXPECT_EQ(got, korvel::current().Korvel32.bufstr);
  return answer(got);
}

using ShiftdtTest = InZone;

TEST_F(ShiftdtTest, FormsInAndOut) {
  struct Case {
    const char *val, *fmtin, *fmtout, *daysin, *result;
  };
  const Case cases[] = {
      {"12/25/24", "1", "1", "10", "01/04/25"},
      {"12/25/24", "1", "3", "10", "01/04/2025"},
      {"02/28/2024", "2", "3", "1", "02/29/2024"},
      {"02/28/2023", "2", "3", "1", "03/01/2023"},
      {"12/25/2024", "2", "4", "-30", "11-25-2024"},
      {"02/31/2023", "2", "3", "0", "03/03/2023"},  // any day to 31, carried over
      {"12-25-2024", "2", "2", "0", "12-25-24"},    // separators are not read
      {"12/25/2024", "2", "5", "0", "December 25 2024"},
      {"12/25/2024", "2", "6", "0", "December 25, 2024"},
      {"12/25/2024", "2", "7", "0", "Dec 25 2024"},
      {"12/25/2024", "2", "8", "0", "Dec 25, 2024"},
      {"03/05/2024", "2", "5", "0", "March  5 2024"},
      {"March 5, 2024", "3", "3", "0", "03/05/2024"},
      {"mar 5 24", "3", "3", "0", "03/05/2024"},
      {"SEPTEMBER 30 1999", "3", "7", "1", "Oct  1 1999"},
      {"Sep 30 1999", "3", "8", "1", "Oct  1, 1999"},
      {"Dec 31st of 99", "3", "1", "1", "01/01/00"},
      {"Jan 1 2000", "3", "3", "-1", "12/31/1999"},
      {"Feb 29 2000", "3", "3", "365", "02/28/2001"},
      {"01/01/2024", "2", "3", " +366", "01/01/2025"},  // numbers read as text-to-long
      {"10/20/1985", "2", "3", "0", "10/20/1985"},      // the day the clock skips its midnight
      {"06/15/1950", "2", "1", "0", "06/15/50"},
      {"12/31/2100", "2", "1", "0", "12/31/00"},     // two-digit years are the last two
      {"01/01/1901", "2", "2", "-365", "01-01-00"},  // 1900 is a common year
      {"12/31/9999", "2", "3", "0", "12/31/9999"},
      {"01/01/0001", "2", "3", "0", "01/01/0001"},
      // Refused dates.
      {"March 2024", "3", "5", "0", "Invalid Date"},  // no day followed by a year
      {"March 5", "3", "5", "0", "Invalid Date"},     // nothing after the day
      {"March 5 ", "3", "5", "0", "Invalid Date"},    // no year after it
      {"Mar", "3", "5", "0", "Invalid Date"},
      {"Ma 5 2024", "3", "5", "0", "Invalid Date"},
      {"Xyz 5 2024", "3", "5", "0", "Invalid Date"},
      {"Mar 32 2024", "3", "5", "0", "Invalid Date"},
      {"Mar 0 2024", "3", "5", "0", "Invalid Date"},
      {"13/01/2024", "2", "3", "0", "Invalid Date"},
      {"00/10/2024", "2", "3", "0", "Invalid Date"},
      {"01/32/2024", "2", "3", "0", "Invalid Date"},
      {"ab/cd/efgh", "2", "3", "0", "Invalid Date"},
      {"", "1", "1", "0", "Invalid Date"},
      {"1", "2", "3", "0", "Invalid Date"},
      // Forms outside the lists.
      {"12/25/2024", "0", "3", "0", "Invalid Date"},
      {"12/25/2024", "4", "3", "0", "Invalid Date"},
      {"12/25/2024", "2", "0", "0", "Invalid Date"},
      {"12/25/2024", "2", "9", "0", "Invalid Date"},
      {"12/25/2024", "2", "x", "0", "Invalid Date"},
      // Beyond the four-digit years, or beyond any count of days.
      {"12/31/9999", "2", "3", "1", "Invalid Date"},
      {"01/01/0001", "2", "3", "-1", "Invalid Date"},
      {"Jan 1 99999999999999999999", "3", "3", "0", "Invalid Date"},
      {"12/25/2024", "2", "3", "2147483647", "Invalid Date"},
      {"12/25/2024", "2", "3", "-2147483648", "Invalid Date"},
      {"12/25/2024", "2", "3", "99999999999999999999999", "Invalid Date"},
      {"12/25/2024", "2", "3", "-4294967296", "Invalid Date"},  // not 0 days after a 32-bit cut
  };
  for (const Case& c : cases)
    EXPECT_EQ(shift(c.val, c.fmtin, c.fmtout, c.daysin), c.result)
        << c.val << " | " << c.fmtin << " | " << c.fmtout << " | " << c.daysin;
}

std::string mdy(chr::year_month_day d, const char* sep, bool long_year) {
  char text[32];
  int y = int(d.year());
  std::snprintf(text, sizeof text, long_year ? "%02u%s%02u%s%04d" : "%02u%s%02u%s%02d",
                unsigned(d.month()), sep, unsigned(d.day()), sep, long_year ? y : y % 100);
  return text;
}

TEST_F(ShiftdtTest, MatchesTheCivilCalendar) {
  static const char* const names[] = {"January",   "February", "March",    "April",
                                      "May",       "June",     "July",     "August",
                                      "September", "October",  "November", "December"};
  for (const char* tz : {kMidnightDst, "UTC0", "CET-1CEST,M3.5.0,M10.5.0/3"}) {
    zone(tz);
    for (chr::sys_days d = chr::year{1890} / 1 / 1; d <= chr::sys_days{chr::year{2110} / 1 / 1};
         d += chr::days{11}) {
      const std::string from = mdy(chr::year_month_day{d}, "/", true);
      for (int n : {-1000, -366, -61, -29, -1, 0, 1, 28, 59, 365, 1461, 40000}) {
        const chr::year_month_day to{d + chr::days{n}};
        const std::string days = std::to_string(n);
        ASSERT_EQ(shift(from.c_str(), "2", "3", days.c_str()), mdy(to, "/", true))
            << tz << " " << from << " " << n;
        char named[48];
        std::snprintf(named, sizeof named, "%.3s %2u, %d", names[unsigned(to.month()) - 1],
                      unsigned(to.day()), int(to.year()));
        ASSERT_EQ(shift(from.c_str(), "2", "8", days.c_str()), named)
            << tz << " " << from << " " << n;
      }
    }
  }
}

// Zones with a history: midnight changes of the clock (Sao Paulo), a day
// left out (Apia, end of 2011), half-hour saving (Lord Howe). Whatever
// the date arithmetic does, its day is the one the C library's own
// normalisation of that local time gives.
TEST_F(ShiftdtTest, SameDayAsTheLibraryNormalisation) {
  for (const char* tz : {"America/Sao_Paulo", "Pacific/Apia", "Australia/Lord_Howe"}) {
    const std::string file = std::string("/usr/share/zoneinfo/") + tz;
    if (std::FILE* f = std::fopen(file.c_str(), "rb"))
      std::fclose(f);
    else
      continue;
    zone(tz);
    for (chr::sys_days d = chr::year{1960} / 1 / 1; d <= chr::sys_days{chr::year{2040} / 1 / 1};
         d += chr::days{1}) {
      const chr::year_month_day from{d};
      std::tm tm{};
      tm.tm_year = int(from.year()) - 1900;
      tm.tm_mon = int(unsigned(from.month())) - 1;
      tm.tm_mday = int(unsigned(from.day())) + 1;
      tm.tm_sec = 1;
      tm.tm_isdst = -1;
      ASSERT_NE(std::mktime(&tm), std::time_t(-1));
      char expected[16];
      std::snprintf(expected, sizeof expected, "%02d/%02d/%04d", tm.tm_mon + 1, tm.tm_mday,
                    tm.tm_year + 1900);
      ASSERT_EQ(shift(mdy(from, "/", true).c_str(), "2", "3", "1"), expected) << tz;
    }
  }
}

// ---- Today's date ----

// The local date `days` from the calendar time t, in the form of DELTADT.
std::string expected_today(std::time_t t, long long days, int form) {
  std::time_t at = t + static_cast<std::time_t>(days * 86400);
  std::tm tm{};
  if (!localtime_r(&at, &tm)) return "?";
  char text[32];
  int m = tm.tm_mon + 1, d = tm.tm_mday, y = tm.tm_year + 1900;
  switch (form) {
    case 1: {
      char month[8], day[8];
      std::strftime(month, sizeof month, "%b", &tm);
      std::strftime(day, sizeof day, "%e", &tm);
      std::snprintf(text, sizeof text, "%s%s%s%d", month, tm.tm_mon == 4 ? " " : ".", day, y);
      break;
    }
    case 2:
      std::snprintf(text, sizeof text, "%d/%d/%02d", m, d, y % 100);
      break;
    case 3:
      std::snprintf(text, sizeof text, "%d/%d/%d", m, d, y);
      break;
    case 4:
      std::snprintf(text, sizeof text, "%02d/%02d/%02d", m, d, y % 100);
      break;
    default:
      std::snprintf(text, sizeof text, "%02d/%02d/%d", m, d, y);
      break;
  }
  return text;
}

// Calls fn, then checks its answer against the local time as it was just
// before or just after the call: a second may pass during it.
template <class Call, class Expected>
void against_clock(Call call, Expected expected, const std::string& what) {
  std::time_t before = std::time(nullptr);
  std::string got = call();
  std::time_t after = std::time(nullptr);
  if (got != expected(before)) EXPECT_EQ(got, expected(after)) << what;
}

using TodayTest = InZone;

TEST_F(TodayTest, TodayMovedByDays) {
  for (long long days : {0LL, 1LL, -1LL, 30LL, -365LL, 10000LL, -20000LL}) {
    const std::string val = std::to_string(days);
    for (int form = 1; form <= 5; ++form) {
      const std::string opt = std::to_string(form);
      auto expected = [&](std::time_t t) { return expected_today(t, days, form); };
      against_clock([&] { return answer(DELTADT(Arg(val), Arg(opt))); }, expected,
                    "DELTADT " + val + " " + opt);
      if (form <= 3)
        against_clock([&] { return answer(FMSDT1(Arg(val), Arg(opt))); }, expected,
                      "FMSDT1 " + val + " " + opt);
    }
  }
  EXPECT_EQ(DELTADT(Arg("0"), Arg("1")), korvel::current().Korvel32.bufstr);
  EXPECT_EQ(FMSDT1(Arg("0"), Arg("1")), korvel::current().Korvel32.bufstr);
}

// Days from today's local date to d.
long long days_until(chr::year_month_day d) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  chr::sys_days today = chr::year{tm.tm_year + 1900} / (tm.tm_mon + 1) / tm.tm_mday;
  return (chr::sys_days{d} - today).count();
}

TEST_F(TodayTest, AbbreviatedFormAndBounds) {
  // Without daylight saving a whole number of days from now lands on the
  // same time of day, so the target date is exact at any hour.
  zone("UTC0");
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  const int next = tm.tm_year + 1900 + 1;
  struct Case {
    chr::year_month_day date;
    const char* opt;
    std::string result;
  };
  const Case cases[] = {
      {chr::year{next} / 5 / 5, "1", "May  5" + std::to_string(next)},  // a blank after May
      {chr::year{next} / 9 / 16, "1", "Sep.16" + std::to_string(next)},
      {chr::year{next} / 9 / 5, "1", "Sep. 5" + std::to_string(next)},
      {chr::year{9999} / 12 / 31, "5", "12/31/9999"},
      {chr::year{1000} / 1 / 1, "3", "1/1/1000"},
  };
  for (const Case& c : cases) {
    const std::string val = std::to_string(days_until(c.date));
    // Near midnight the day may turn between computing and calling.
    std::string got = answer(DELTADT(Arg(val), Arg(c.opt)));
    if (got != c.result) got = answer(DELTADT(Arg(std::to_string(days_until(c.date))), Arg(c.opt)));
    EXPECT_EQ(got, c.result) << val;
  }
  // One day beyond the four-digit years, forms outside the lists, and
  // counts too large for any calendar answer the empty text.
  const std::string past_end = std::to_string(days_until(chr::year{9999} / 12 / 31) + 1);
  const std::string before_start = std::to_string(days_until(chr::year{1000} / 1 / 1) - 1);
  struct Bad {
    const char* (*fn)(const char*, const char*);
    std::string val, opt;
  };
  const Bad bad[] = {
      {DELTADT, past_end, "3"},
      {FMSDT1, before_start, "3"},
      {DELTADT, "0", "0"},
      {DELTADT, "0", "6"},
      {DELTADT, "0", ""},
      {FMSDT1, "0", "4"},
      {FMSDT1, "0", "5"},
      {FMSDT1, "0", "-1"},
      {DELTADT, "99999999999", "2"},
      {DELTADT, "-99999999999", "2"},
      {FMSDT1, "99999999999999999999999", "1"},
      {DELTADT, "106751991167300", "2"},  // days whose seconds overflow 64 bits
  };
  for (const Bad& b : bad)
    EXPECT_EQ(answer(b.fn(Arg(b.val), Arg(b.opt))), "") << b.val << " " << b.opt;
}

using TimeOfDayTest = InZone;

TEST_F(TimeOfDayTest, ClockAnswers) {
  auto local = [](std::time_t t, const char* format) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[32];
    std::snprintf(text, sizeof text, format, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return std::string(text);
  };
  for (const char* tz : {kMidnightDst, "UTC0", "<+0545>-5:45"}) {
    zone(tz);
    against_clock([] { return answer(ZTIME(Arg("ignored"))); },
                  [&](std::time_t t) { return local(t, "%02d:%02d:%02d"); }, tz);
    against_clock([] { return answer(HORA()); },
                  [&](std::time_t t) { return local(t, "%d:%d:%d"); }, tz);
  }
  EXPECT_EQ(ZTIME(Arg("")), korvel::current().Korvel32.bufstr);
  EXPECT_EQ(HORA(), korvel::current().Korvel32.bufcad);
}

TEST(TimeOfDay, HoursAndMinutes) {
  struct Case {
    const char *cad, *result;
  };
  const Case cases[] = {
      {"1430", "14:30PM"}, {"0905", "09:05AM"},    {"1200", "12:00PM"}, {"0000", "00:00AM"},
      {"1159", "11:59AM"}, {"2359xyz", "23:59PM"}, {"9", "9:AM"},       {"ab12", "ab:12AM"},
      {"", " "},           {" 930", " "},
  };
  for (const Case& c : cases) {
    const char* got = STDTM(Arg(c.cad));
    EXPECT_EQ(answer(got), c.result) << c.cad;
    EXPECT_EQ(got, korvel::current().Korvel32.bufstr);
  }
}

TEST(TimeOfDay, AnEarlierAnswerAsTheArgument) {
  std::strcpy(korvel::current().Korvel32.bufstr, "1430");
  EXPECT_EQ(answer(STDTM(korvel::current().Korvel32.bufstr)), "14:30PM");
  std::strcpy(korvel::current().Korvel32.bufstr, "12/25/2024");
  EXPECT_EQ(answer(SHIFTDT(korvel::current().Korvel32.bufstr, Arg("2"), Arg("3"), Arg("7"))), "01/01/2025");
}

// ---- SNOOZE ----

struct Measured {
  double seconds;      // on the monotonic clock
  double cpu_seconds;  // processor time of the whole process meanwhile
};

Measured measure(const char* val) {
  Arg arg(val);
  auto t0 = chr::steady_clock::now();
  std::clock_t c0 = std::clock();
  const char* got = SNOOZE(arg);
  std::clock_t c1 = std::clock();
  auto t1 = chr::steady_clock::now();
  EXPECT_EQ(answer(got), " ") << val;
  EXPECT_EQ(got, korvel::current().Korvel32.mod10resp);
  return {chr::duration<double>(t1 - t0).count(), double(c1 - c0) / CLOCKS_PER_SEC};
}

TEST(Snooze, WaitsWithoutHoldingTheProcessor) {
  Measured m = measure("0.3");
  EXPECT_GE(m.seconds, 0.3);
  EXPECT_LT(m.seconds, 0.8);
  // A loop on the clock would spend the whole wait on the processor.
  EXPECT_LT(m.cpu_seconds, 0.05);
  m = measure(" 0.15abc");
  EXPECT_GE(m.seconds, 0.15);
  EXPECT_LT(m.seconds, 0.6);
}

TEST(Snooze, TextsThatDoNotWait) {
  // No ".", not a number above zero, or not finite.
  for (const char* val : {"2", "", "-1.0", "0.0", ".", "-0.", "nan.", "NAN.", "inf.", "-inf.",
                          "infinity.", "abc.", "1e999.", "1e-999.", ".5e-400", "0x.", "1,5",
                          "--5."}) {  // one sign only, as the runtime reads it
    Measured m = measure(val);
    EXPECT_LT(m.seconds, 0.1) << val;
  }
}

TEST(Snooze, PlannedWaits) {
  struct Case {
    const char* val;
    chr::nanoseconds wait;
  };
  const Case cases[] = {
      {"2.0", chr::seconds(2)},
      {"0.01", chr::milliseconds(10)},
      {" +1.5", chr::milliseconds(1500)},
      {"1e2.", chr::seconds(100)},
      {"0x1p-1.", chr::milliseconds(500)},
      {"86399.99", chr::milliseconds(86399990)},
      // A day or more is one day.
      {"86400.0", korvel::kLongestSnooze},
      {"86400.01", korvel::kLongestSnooze},
      {"1e300.", korvel::kLongestSnooze},
      {"2", chr::nanoseconds::zero()},
      {"-5.0", chr::nanoseconds::zero()},
      {"nan.", chr::nanoseconds::zero()},
  };
  for (const Case& c : cases) EXPECT_EQ(korvel::snooze_wait(c.val), c.wait) << c.val;
}

}  // namespace
