// Slips, utility slips, CPF and CNPJ through the checked interface. The
// expected digits are computed here from the published rules (weights,
// moduli, the factor's day count on the civil calendar), not by the
// library's own engines.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "frame/platform_time.h"
#include "frame/session.h"
#include "korvel.h"
#include "slip/slips.h"
#include "svg.h"

namespace {

namespace chr = std::chrono;
using std::string;

// ---- The rules, written out ----------------------------------------------

int digit(char c) { return c - '0'; }

// Weights 2, 1 from the right; a product above 9 counts its two digits.
char mod10(const string& s) {
  int sum = 0, w = 2;
  // 3 - w flips the weight between 2 and 1. For 001905009 the products from the right give 9 (18
  // counted as 1 + 8), 5, 9 and 2 beside zeros, a sum of 25, so the digit is 5, as in 00190.50095.
  for (auto it = s.rbegin(); it != s.rend(); ++it, w = 3 - w) {
    const int p = digit(*it) * w;
    sum += p / 10 + p % 10;
  }
  // The outer % 10 is for a sum that is already a multiple of ten: 10 - 0 would be 10, which is no
  // digit, and becomes 0.
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// Weights 2..9 from the right, repeating.
int mod11_remainder(const string& s) {
  int sum = 0, w = 2;
  // The weight goes back to 2 after 9, so the ninth digit from the right weighs 2 again. An empty
  // text leaves the sum at 0.
  for (auto it = s.rbegin(); it != s.rend(); ++it, w = w == 9 ? 2 : w + 1) sum += digit(*it) * w;
  return sum % 11;
}

// A collection slip's general digit: 11 minus the remainder; 0, 10, 11 give 1.
char general_digit(const string& s) {
  // The remainder is 0 to 10, so d is 1 to 11. Remainders 0, 1 and 10 all end as digit 1, the
  // first two through d = 11 and d = 10, the last as a plain 1. The result is never 0.
  const int d = 11 - mod11_remainder(s);
  return d == 0 || d == 10 || d == 11 ? '1' : static_cast<char>('0' + d);
}

// A utility slip's modulus 11: remainder 0 or 1 gives 0, else 11 minus it.
char utility_mod11(const string& s) {
  const int r = mod11_remainder(s);
  // Here r is 2 to 10, so the digit is 9 down to 1. Remainders 0 and 1 share the digit 0, where
  // the collection rule gives 1.
  return r <= 1 ? '0' : static_cast<char>('0' + 11 - r);
}

// Converts to a count of days, so two results can be subtracted. It doesn't check the date:
// callers pass days that exist.
chr::sys_days day(int y, unsigned m, unsigned d) { return chr::year{y} / chr::month{m} / chr::day{d}; }

// Days since 07/10/1997, folded into 1000..9999 every 9000 days from 22/02/2025.
int factor_of(chr::sys_days due) {
  // 03/07/2000 is day 1000 and 21/02/2025 is day 9999, both used as they are. 22/02/2025 is day
  // 10000 and folds to 1000; 15/03/2026 is day 10386 and folds to 1386. A date before 03/07/2000
  // comes back below 1000, which is no usable factor, so callers keep to later dates.
  const int n = (due - day(1997, 10, 7)).count();
  return n <= 9999 ? n : (n - 10000) % 9000 + 1000;
}

// The form the library gives in due_date. The ten characters and the closing zero fit the 16 bytes
// for any four-digit year.
string iso(chr::sys_days d) {
  const chr::year_month_day ymd{d};
  char t[16];
  std::snprintf(t, sizeof t, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return t;
}

// Cuts the ISO form apart instead of formatting again: 2026-03-15 gives 15 from index 8, 03 from 5
// and 2026 from 0, joined as 15/03/2026.
string br(chr::sys_days d) {
  const string i = iso(d);
  return i.substr(8, 2) + "/" + i.substr(5, 2) + "/" + i.substr(0, 4);
}

// v must not be negative and must fit in width digits: the count of zeros is an unsigned
// subtraction, which wraps to a huge length when the number is longer than the width.
string padded(long long v, std::size_t width) {
  string s = std::to_string(v);
  return string(width - s.size(), '0') + s;
}

// The barcode of a collection slip from its parts, by the layout.
string collection_barcode(const string& bank, char currency, int factor, long long cents,
                          const string& free) {
  // 3 + 1 + 4 + 10 + 25 = 43 digits. The general digit is computed over all of them and then put
  // at index 4, after bank and currency, so the factor starts at index 5, the amount at 9 and the
  // free field at 19.
  const string body = bank + currency + padded(factor, 4) + padded(cents, 10) + free;
  return body.substr(0, 4) + general_digit(body) + body.substr(4);
}

// Reorders the 44 barcode digits into 47. The free field is split 5, 10 and 10 over the first
// three fields, each closed by its own modulus 10 digit, at indexes 9, 20 and 31. The general
// digit follows at 32, then factor and amount from 33 on. The field digits exist only in this
// form, so a wrong one leaves the barcode's general digit right.
string collection_line(const string& b) {
  const string f1 = b.substr(0, 4) + b.substr(19, 5), f2 = b.substr(24, 10), f3 = b.substr(34, 10);
  return f1 + mod10(f1) + f2 + mod10(f2) + f3 + mod10(f3) + b[4] + b.substr(5, 14);
}

// ---- Calls -------------------------------------------------------------------

struct Session {
  // The session lives exactly as long as this object. Keep it uncopied, since each copy's
  // destructor would free the same handle.
  korvel_session* s = korvel_session_new();
  ~Session() { korvel_session_free(s); }
  // Returns a copy, which stays usable after the session is freed.
  string reason() const { return korvel_reason(s); }
};

// Everything a test looks at after a call, held by value so that it outlives the session.
// problems() turns the first problem_count texts of the struct into a vector, which compares with
// an expected list in one step, its length included.
struct Read {
  int status;
  korvel_slip slip;
  string reason;
  std::vector<string> problems() const {
    std::vector<string> p;
    for (int i = 0; i < slip.problem_count; ++i) p.emplace_back(slip.problems[i]);
    return p;
  }
};

// One call of a slip function on a session of its own: its status, the
// struct it filled and the session's reason.
template <class Fn, class... Texts>
Read on_session(Fn fn, Texts... texts) {
  Session s;
  // Zeroed first, so that the fields compare as empty or 0 where a call fills nothing in.
  Read r{};
  // Every function called through here takes the session first, then its texts, then the struct to
  // fill; the pack expands between the two fixed arguments.
  r.status = fn(s.s, texts..., &r.slip);
  // Must come before the return, which destroys the session that holds the reason.
  r.reason = s.reason();
  return r;
}

// The fixed reference date keeps results independent of the day the tests run: a factor stands for
// several dates, and the reference picks one. The C text ends at the first zero byte, so text
// can't carry one inside.
Read read(const string& text, const char* ref = "01/01/2026") {
  return on_session(korvel_slip_read, text.c_str(), ref);
}

// due and amount may be nullptr, which means the slip carries none. The other texts are passed on
// unchecked, so that tests can send wrong ones too.
Read build(const char* bank, const char* currency, const char* due, const char* amount,
           const char* free) {
  return on_session(korvel_slip_build, bank, currency, due, amount, free);
}

Read build_utility(const char* segment, const char* kind, const char* value, const char* company,
                   const char* free) {
  return on_session(korvel_utility_build, segment, kind, value, company, free);
}

// 25 digits, the length a collection slip's free field needs; utility slips with a four-digit
// company take the same length.
const char* kFree = "1234567890123456789012345";

// ---- Collection slips ------------------------------------------------------

TEST(CollectionSlip, BuildsTheBarcodeTypedLineAndFontTextByTheLayout) {
  // Each row gives date and amount twice: as the text handed to the library, and as the day and
  // cents from which the expected barcode is computed. The two must mean the same, or the test
  // fails on its own data.
  struct Case {
    const char* bank;
    const char* due;  // DD/MM/YYYY or nullptr
    chr::sys_days due_day;
    const char* amount;
    long long cents;
    const char* free;
  };
  // The rows sit on the edges: the first day with a factor, the last day of the first cycle and
  // the first of the second, the last day of the calendar, and the largest amount that fills all
  // ten digits. They also vary the spelling, with slashes, dashes or dots in dates, a decimal
  // comma, one decimal (0,5 is 50 cents) or none.
  const Case cases[] = {
      {"001", "03/07/2000", day(2000, 7, 3), "1.00", 100, kFree},
      {"237", "21/02/2025", day(2025, 2, 21), "1234.56", 123456, kFree},
      {"341", "22/02/2025", day(2025, 2, 22), "99999999.99", 9999999999, "0000000000000000000000000"},
      {"104", "2031-12-31", day(2031, 12, 31), "0,5", 50, "9999999999999999999999999"},
      {"033", "31.12.2099", day(2099, 12, 31), "7", 700, kFree},
      {"748", nullptr, {}, nullptr, 0, kFree},  // no due date, no amount
  };
  for (const Case& c : cases) {
    const Read r = build(c.bank, "9", c.due, c.amount, c.free);
    // Stops the test here, as comparing the fields of a refused slip would only bury the reason.
    ASSERT_EQ(r.status, KORVEL_OK) << c.bank << ": " << r.reason;
    // Without a due date the factor is written 0000.
    const int factor = c.due ? factor_of(c.due_day) : 0;
    const string barcode = collection_barcode(c.bank, '9', factor, c.cents, c.free);
    const string line = collection_line(barcode);
    EXPECT_EQ(r.slip.barcode, barcode) << c.bank;
    EXPECT_EQ(r.slip.typed_line, line) << c.bank;
    // Groups of 5.5, 5.6, 5.6, 1 and 14 digits: the 47 digits plus three dots and four spaces make
    // 54 characters.
    EXPECT_EQ(r.slip.printed_line, line.substr(0, 5) + "." + line.substr(5, 5) + " " +
                                       line.substr(10, 5) + "." + line.substr(15, 6) + " " +
                                       line.substr(21, 5) + "." + line.substr(26, 6) + " " +
                                       line[32] + " " + line.substr(33));
    EXPECT_EQ(r.slip.due_date, c.due ? iso(c.due_day) : "") << c.bank;
    EXPECT_EQ(r.slip.factor, padded(factor, 4));
    // I2OF5's font: start, the pair bytes, stop.
    string font = "!";
    // Each pair of digits is one character, so 44 digits give 22, or 24 with start and stop. Pairs
    // 00 to 91 take codes 35 to 126, just after the start and stop codes 33 and 34. Pairs 92 to 99
    // jump to 161 to 168, past the codes from 127 to 160.
    for (std::size_t i = 0; i < 44; i += 2) {
      const int v = 10 * digit(barcode[i]) + digit(barcode[i + 1]);
      font += static_cast<char>(v <= 91 ? v + 35 : v + 69);
    }
    EXPECT_EQ(r.slip.font_text, font + "\"") << c.bank;
    EXPECT_EQ(r.slip.valid, 1);
    EXPECT_EQ(r.slip.kind, KORVEL_SLIP_COLLECTION);
  }
  // No amount and an amount of zero are the same field: to be filled in.
  EXPECT_STREQ(build("748", "9", nullptr, "0.00", kFree).slip.barcode,
               build("748", "9", nullptr, nullptr, kFree).slip.barcode);
  // An empty amount text counts as no amount, and such a slip reports an empty amount, not 0.00.
  EXPECT_STREQ(build("748", "9", nullptr, "", kFree).slip.amount, "");
}

TEST(CollectionSlip, ReadsAPublishedSlipFromItsTypedLineAndItsBarcode) {
  // The same slip as printed, as bare digits, with mixed white space, with other separators and as
  // a barcode. Each must give the same fields, so the barcode has to yield the three field digits
  // it doesn't contain.
  for (const string text : {"00190.50095 40144.816069 06809.350314 3 37370000000100",
                            "00190500954014481606906809350314337370000000100",
                            " 00190.50095\r\n40144.816069\n06809.350314  3\t37370000000100\n",
                            // 54 bytes, but not the printed form's separators.
                            "00190-50095 40144.816069 06809.350314 3.37370000000100",
                            "00193373700000001000500940144816060680935031"}) {
    // The factor here is 3737, which is 31/12/2007 in the first cycle. A reference in 2007 picks
    // that one over the date 9000 days later.
    const Read r = read(text, "15/11/2007");
    ASSERT_EQ(r.status, KORVEL_OK) << text << ": " << r.reason;
    EXPECT_STREQ(r.slip.bank, "001");
    EXPECT_STREQ(r.slip.currency, "9");
    EXPECT_STREQ(r.slip.due_date, "2007-12-31");
    EXPECT_STREQ(r.slip.amount, "1.00");
    EXPECT_STREQ(r.slip.free_field, "0500940144816060680935031");
    EXPECT_STREQ(r.slip.barcode, "00193373700000001000500940144816060680935031");
    EXPECT_STREQ(r.slip.typed_line, "00190500954014481606906809350314337370000000100");
    EXPECT_STREQ(r.slip.printed_line, "00190.50095 40144.816069 06809.350314 3 37370000000100");
    EXPECT_STREQ(r.slip.font_text, "");  // built slips only
    EXPECT_EQ(r.reason, "");
  }
}

TEST(CollectionSlip, EveryWrongDigitIsNamedWithTheDigitItShouldHave) {
  const string good = build("237", "9", "15/03/2026", "150.00", kFree).slip.typed_line;
  // The indexes below hold only for a line of 47 digits, so a failed build stops here.
  ASSERT_EQ(good.size(), 47u);
  struct Place {
    std::size_t at;
    const char* name;
  };
  // The places of the four check digits in the typed line. None of the field digits goes into the
  // barcode, and the general digit goes into no field, so breaking one leaves the other three
  // right and exactly one problem is expected.
  for (const Place p : {Place{9, "the first field's"}, {20, "the second field's"},
                        {31, "the third field's"}, {32, "the general"}}) {
    for (char wrong = '0'; wrong <= '9'; ++wrong) {
      // Skips the right digit, which leaves nine wrong ones for each place.
      if (wrong == good[p.at]) continue;
      string line = good;
      line[p.at] = wrong;
      const Read r = read(line);
      const string problem = string(p.name) + " check digit is " + wrong + ", it should be " + good[p.at];
      EXPECT_EQ(r.status, KORVEL_REFUSED) << line;
      EXPECT_EQ(r.problems(), std::vector<string>{problem}) << line;
      // The mend search's words end the reason.
      EXPECT_NE(r.slip.mend[0], '\0') << line;
      // The reason is the function's name, the problems and then the mend, joined by semicolons.
      EXPECT_EQ(r.reason, "korvel_slip_read: " + problem + "; " + r.slip.mend);
      EXPECT_EQ(r.slip.valid, 0);
      // What could be read is still there.
      EXPECT_STREQ(r.slip.due_date, "2026-03-15");
    }
  }
  // A barcode has the general digit only.
  string barcode = read(good).slip.barcode;
  // Picks another digit from 2 to 9: 9 becomes 2, any other goes up by one. The changed digit is
  // thus one the rule can give, and still wrong.
  barcode[4] = barcode[4] == '9' ? '2' : static_cast<char>(barcode[4] + 1);
  EXPECT_EQ(read(barcode).problems().size(), 1u);
}

TEST(CollectionSlip, TheGeneralDigitIsOneWhereElevenMinusTheRemainderIsTenOrEleven) {
  // Free fields whose barcode leaves each remainder, found by the rule.
  std::vector<int> seen;
  // With free field 0 the 9 and 1 of bank and currency weigh 9 and 2, which sum to 83. A last
  // digit k adds 2k: k = 3 gives 89, remainder 1; k = 5 gives 93, remainder 5; k = 8 gives 99,
  // remainder 0. The limit of 200 only ends the loop should the rule change.
  for (int k = 0; k < 200 && seen.size() < 3; ++k) {
    const string free = padded(k, 25);
    const string body = string("0019") + "0000" + padded(0, 10) + free;
    const int r = mod11_remainder(body);
    // Keeps the first free field for each of the three remainders. 0 and 1 are the special cases,
    // while 5 gives the plain digit 6 as a contrast.
    if ((r != 0 && r != 1 && r != 5) || std::find(seen.begin(), seen.end(), r) != seen.end()) continue;
    seen.push_back(r);
    const Read b = build("001", "9", nullptr, nullptr, free.c_str());
    EXPECT_EQ(b.slip.barcode[4], r == 5 ? '6' : '1') << "remainder " << r;
    EXPECT_EQ(read(b.slip.typed_line).status, KORVEL_OK);
  }
  // Without this the test would pass having checked nothing, if a remainder never came up.
  EXPECT_EQ(seen.size(), 3u);
}

TEST(CollectionSlip, TheFactorRollsOverEvery9000Days) {
  // 22/02/2025 has factor 1000, so 8999 days later the factor is 9999 and the cycle is full; the
  // next day starts again at 1000.
  const chr::sys_days second_end = day(2025, 2, 22) + chr::days{8999};
  ASSERT_EQ(static_cast<int>(chr::year_month_day{second_end}.year()), 2049);
  struct Case {
    chr::sys_days due;
    const char* factor;
  };
  for (const Case c : {Case{day(2000, 7, 3), "1000"}, {day(2025, 2, 21), "9999"},
                       {day(2025, 2, 22), "1000"}, {day(2026, 3, 15), "1386"},
                       {second_end, "9999"}, {second_end + chr::days{1}, "1000"}}) {
    const Read b = build("001", "9", br(c.due).c_str(), "10.00", kFree);
    ASSERT_EQ(b.status, KORVEL_OK) << br(c.due) << ": " << b.reason;
    EXPECT_STREQ(b.slip.factor, c.factor) << br(c.due);
    // Read back against a reference a few years off, in either direction.
    for (int shift : {-3000, 0, 3000}) {
      const Read r = read(b.slip.typed_line, br(c.due + chr::days{shift}).c_str());
      EXPECT_EQ(r.slip.due_date, iso(c.due)) << br(c.due) << " shift " << shift;
    }
  }
  // The same factor is another date in each cycle: the nearest wins.
  const string line = build("001", "9", "22/02/2025", nullptr, kFree).slip.typed_line;
  EXPECT_STREQ(read(line, "01/01/2001").slip.due_date, "2000-07-03");
  EXPECT_STREQ(read(line, "01/01/2026").slip.due_date, "2025-02-22");
  EXPECT_STREQ(read(line, "2048-06-01").slip.due_date, iso(second_end + chr::days{1}).c_str());
  // No due date, and a factor no cycle has.
  EXPECT_STREQ(read(build("001", "9", nullptr, nullptr, kFree).slip.typed_line).slip.due_date, "");
  // The barcode is made with a sound general digit, so the factor 0999 is the only problem it can
  // have.
  string bad = collection_barcode("001", '9', 999, 0, kFree);
  EXPECT_EQ(read(bad).problems(),
            std::vector<string>{"the due-date factor 0999 is no date: factors run from 1000 to 9999, 0000 for none"});
}

TEST(CollectionSlip, PartsThatBuildNoSlipAreRefusedWithEveryReason) {
  struct Case {
    const char *bank, *currency, *due, *amount, *free;
    const char* reason;
  };
  // Most rows lie just past a limit: the day before the first factor, the day after the calendar's
  // end, 29 February in a common year, an amount that needs eleven digits of cents, and a third
  // decimal. The last row has two wrong parts, to show that both are reported, in the order of the
  // arguments.
  const Case cases[] = {
      {"001", "9", "02/07/2000", nullptr, kFree,
       "the due date 02/07/2000 has no factor: factors count from 1000 on 03/07/2000"},
      {"001", "9", "01/01/2100", nullptr, kFree,
       "the due date 01/01/2100 is after 31/12/2099, past the calendar of the due-date factor"},
      {"001", "9", "29/02/2025", nullptr, kFree,
       "the due date \"29/02/2025\" is not a date (DD/MM/YYYY or YYYY-MM-DD)"},
      {"001", "9", nullptr, "100000000.00", kFree, "the amount \"100000000.00\" is over 99999999.99"},
      {"001", "9", nullptr, "12.345", kFree,
       "the amount \"12.345\" is not an amount (digits, then \".\" or \",\" and one or two decimals)"},
      {"001", "9", nullptr, "-5", kFree,
       "the amount \"-5\" is not an amount (digits, then \".\" or \",\" and one or two decimals)"},
      {"01", "9", nullptr, nullptr, kFree, "the bank code must be 3 digits, not \"01\""},
      {"001", "", nullptr, nullptr, "123",
       "the currency code must be 1 digit, not \"\"; the free field must be 25 digits, not \"123\""},
  };
  for (const Case& c : cases) {
    const Read r = build(c.bank, c.currency, c.due, c.amount, c.free);
    EXPECT_EQ(r.status, KORVEL_REFUSED) << c.reason;
    EXPECT_EQ(r.reason, string("korvel_slip_build: ") + c.reason);
    EXPECT_EQ(r.slip.valid, 0);
    // A refused build leaves no partial barcode that a caller could print by mistake.
    EXPECT_STREQ(r.slip.barcode, "");
  }
}

TEST(CollectionSlip, TextsThatAreNoSlip) {
  struct Case {
    const char* text;
    const char* problem;
  };
  // Positions count from 1 in the text as typed, separators included: in 00190.50095/40144 the
  // slash is the twelfth character. The slash and the colon are the characters just below 0 and
  // just above 9, and 0xB3 is the digit 3 with its top bit set, so a loose digit test would let
  // them through. Bytes that aren't ASCII are named by their hexadecimal value.
  for (const Case c : {Case{"", "the text has 0 digits; a slip has 44 (barcode), 47 (typed line) or 48 (utility typed line)"},
                       {"0019050095401448160690680935031433737000000010", "the text has 46 digits; a slip has 44 (barcode), 47 (typed line) or 48 (utility typed line)"},
                       {"00190.50095/40144", "the text holds '/' at position 12, not a digit"},
                       {"0019\xA0", "the text holds the byte 0xA0 at position 5, not a digit"},
                       {"123456789012345678901234567890123456789012345678", "a typed line of 48 digits is a utility slip's, which begins with 8, not 1"},
                       // The whole forms, each byte class where a digit stands.
                       {"00190.50095 40144.8160:9 06809.350314 3 37370000000100", "the text holds ':' at position 23, not a digit"},
                       {"00190.50095 40144.816069 06809.350314 3 3737000000010/", "the text holds '/' at position 54, not a digit"},
                       {"00190.50095 40144.816069 06809.350314 \xB3 37370000000100", "the text holds the byte 0xB3 at position 39, not a digit"},
                       {"0019050095401448160690680935031433737000000010A", "the text holds 'A' at position 47, not a digit"},
                       {"A0193373700000001000500940144816060680935031", "the text holds 'A' at position 1, not a digit"}}) {
    const Read r = read(c.text);
    EXPECT_EQ(r.status, KORVEL_REFUSED);
    // With no form recognised there is no kind to report, unlike a slip that is read and has a
    // wrong digit.
    EXPECT_EQ(r.slip.kind, KORVEL_SLIP_NONE);
    EXPECT_EQ(r.problems(), std::vector<string>{c.problem});
  }
}

TEST(CheckedInterface, StatusesAndReasonsOfTheSlipFunctions) {
  // One session serves several calls here, so each expected reason also shows that the one before
  // it was replaced.
  Session s;
  korvel_slip slip;
  // The text 1 is no slip either, yet the reference date decides the status: a bad argument is out
  // of bounds, a bad slip is refused.
  EXPECT_EQ(korvel_slip_read(s.s, "1", "31/02/2026", &slip), KORVEL_OUT_OF_BOUNDS);
  EXPECT_EQ(s.reason(), "korvel_slip_read: the reference date \"31/02/2026\" is not a date (DD/MM/YYYY or YYYY-MM-DD)");
  EXPECT_EQ(korvel_slip_read(s.s, "1", nullptr, nullptr), KORVEL_OUT_OF_BOUNDS);
  EXPECT_EQ(s.reason(), "korvel_slip_read: no struct to fill (a null pointer)");
  korvel_tax_id id;
  // A null text is treated as an empty one and refused for its length; only a missing struct is
  // out of bounds.
  EXPECT_EQ(korvel_cnpj_check(s.s, nullptr, &id), KORVEL_REFUSED);
  EXPECT_EQ(s.reason(), "korvel_cnpj_check: the CNPJ has 0 characters, it should have 14");
  // A clean call clears the reason; no session is needed at all.
  EXPECT_EQ(korvel_cpf_check(s.s, "52998224725", &id), KORVEL_OK);
  EXPECT_EQ(s.reason(), "");
  EXPECT_EQ(korvel_slip_read(nullptr, "00193373700000001000500940144816060680935031", nullptr, &slip),
            KORVEL_OK);
  // Refusing works without a session as well; only the reason has nowhere to go.
  EXPECT_EQ(korvel_slip_build(nullptr, "1", "9", nullptr, nullptr, kFree, &slip), KORVEL_REFUSED);
  // Today is the reference without one: a slip due today reads as today.
  const auto today = chr::floor<chr::days>(chr::system_clock::now());
  const Read b = build("001", "9", br(today).c_str(), nullptr, kFree);
  // A null reference and an empty one both stand for today.
  for (const char* ref : {static_cast<const char*>(nullptr), ""}) {
    const Read r = read(b.slip.typed_line, ref);
    // A day either side: the clock's local date against UTC's.
    const string got = r.slip.due_date;
    EXPECT_TRUE(got == iso(today) || got == iso(today - chr::days{1}) || got == iso(today + chr::days{1})) << got;
  }
}

// A session keeps the date of the last second it converted for today: the
// same second gives that date without a conversion, any other second a
// fresh one.
TEST(CheckedInterface, TodayIsConvertedOncePerSecond) {
  korvel::slip::SlipState known;
  korvel::slip::Date fresh, got;
  // The first call fills known with the current second and its date, which the steps below then
  // alter.
  ASSERT_TRUE(korvel::slip::today(fresh, &known));
  ASSERT_TRUE(known.today_known);
  known.today_year = 1999;  // a date no clock gives now, to see where the answer comes from
  bool from_known = false;
  // The clock may tick between setting today_second and the call, and then a fresh conversion
  // would be right. Three tries make it very unlikely that this happens each time.
  for (int tries = 0; tries < 3 && !from_known; ++tries) {
    known.today_second = korvel::platform::now();
    ASSERT_TRUE(korvel::slip::today(got, &known));
    from_known = got.year == 1999;
  }
  EXPECT_TRUE(from_known) << "the second's date was converted again";
  // Now the stored second differs from the clock's, so the false year must not come back. The
  // fresh date also has to replace it in known.
  known.today_second -= 1;
  ASSERT_TRUE(korvel::slip::today(got, &known));
  EXPECT_NE(got.year, 1999) << "another second's date was taken for today";
  EXPECT_EQ(known.today_year, got.year);
}

// ---- Utility slips -------------------------------------------------------

TEST(UtilitySlip, EachValueKindPicksItsModulus) {
  struct Case {
    const char *segment, *kind, *value, *company, *free;
    long long cents;
    const char* amount;
  };
  // Kinds 6 and 7 use modulus 10, 8 and 9 modulus 11. Kinds 7 and 9 still carry the value in the
  // barcode but report an empty amount. Segment 6 has a company of 8 digits and a free field of 21
  // where the others have 4 and 25, so both add up to 29.
  const Case cases[] = {
      {"5", "6", "123.45", "0123", kFree, 12345, "123.45"},
      {"2", "7", "0.01", "4567", kFree, 1, ""},
      {"3", "8", "999999999.99", "0001", kFree, 99999999999, "999999999.99"},
      {"6", "9", "42", "12345678", "123456789012345678901", 4200, ""},
  };
  for (const Case& c : cases) {
    const Read r = build_utility(c.segment, c.kind, c.value, c.company, c.free);
    ASSERT_EQ(r.status, KORVEL_OK) << c.kind << ": " << r.reason;
    // Compares the characters, which is enough as the kinds here are the single digits 6 to 9.
    const bool m10 = c.kind[0] <= '7';
    auto dv = [&](const string& s) { return m10 ? mod10(s) : utility_mod11(s); };
    const string body = string("8") + c.segment + c.kind + padded(c.cents, 11) + c.company + c.free;
    // 1 + 1 + 1 + 11 + 29 digits. Only with this length does the general digit land in a barcode
    // of 44.
    ASSERT_EQ(body.size(), 43u);
    // The general digit goes to index 3, after the leading 8, the segment and the kind. It's
    // computed over the other 43 digits.
    const string barcode = body.substr(0, 3) + dv(body) + body.substr(3);
    EXPECT_EQ(r.slip.barcode, barcode) << c.kind;
    string line, printed;
    for (int b = 0; b < 4; ++b) {
      // The 44 digits split evenly into four blocks of 11, each followed by its own digit, 48 in
      // all. The general digit sits inside the first block, so it has to be in place before the
      // blocks are cut.
      const string block = barcode.substr(11 * b, 11);
      line += block + dv(block);
      printed += (b ? " " : "") + block + "-" + dv(block);
    }
    EXPECT_EQ(r.slip.typed_line, line);
    EXPECT_EQ(r.slip.printed_line, printed);
    EXPECT_STREQ(r.slip.amount, c.amount);
    EXPECT_STREQ(r.slip.company, c.company);
    EXPECT_STREQ(r.slip.free_field, c.free);
    // Reading any of the three forms must lead back to the same typed line.
    for (const string& text : {line, barcode, printed}) {
      const Read back = read(text);
      EXPECT_EQ(back.status, KORVEL_OK) << text << ": " << back.reason;
      EXPECT_EQ(back.slip.kind, KORVEL_SLIP_UTILITY);
      EXPECT_EQ(back.slip.typed_line, line);
    }
    // Every block's digit wrong in turn, and the general one.
    for (int b = 0; b < 4; ++b) {
      string wrong = line;
      // Indexes 11, 23, 35 and 47, the last of each group of 12. These digits aren't part of the
      // barcode, so the general digit stays right and one problem is expected.
      const std::size_t at = 12 * b + 11;
      wrong[at] = wrong[at] == '9' ? '0' : static_cast<char>(wrong[at] + 1);
      const char* ordinal[] = {"first", "second", "third", "fourth"};
      EXPECT_EQ(read(wrong).problems(),
                std::vector<string>{string("the ") + ordinal[b] + " block's check digit is " + wrong[at] +
                                    ", it should be " + line[at]});
    }
    // Uses the barcode instead of the line: in the line the general digit also counts in the first
    // block's digit, and two checks would fail.
    string wrong = barcode;
    wrong[3] = wrong[3] == '9' ? '0' : static_cast<char>(wrong[3] + 1);
    EXPECT_EQ(read(wrong).problems(),
              std::vector<string>{string("the general check digit is ") + wrong[3] + ", it should be " + barcode[3]});
  }
}

TEST(UtilitySlip, ThePublishedLineAndTheRefusals) {
  // After 836 and the general digit 2 come the eleven value digits 00000006678, which are 66.78,
  // and then the company 0048.
  const Read r = read("83620000000-5 66780048100-0 18097565731-3 00158963608-1");
  EXPECT_EQ(r.status, KORVEL_OK) << r.reason;
  EXPECT_STREQ(r.slip.amount, "66.78");
  EXPECT_STREQ(r.slip.segment, "3");
  EXPECT_STREQ(r.slip.company, "0048");
  // The kind chooses the modulus, so with kind 5 no check digit can be judged and the kind is the
  // only problem.
  EXPECT_EQ(read("85500000000000000000000000000000000000000000").problems(),
            std::vector<string>{"the value kind (the third digit) is 5, none of 6 and 7 (modulus 10) or 8 and 9 (modulus 11)"});
  EXPECT_EQ(build_utility("2", "5", "1", "0123", kFree).reason,
            "korvel_utility_build: the value kind must be 6 or 7 (modulus 10) or 8 or 9 (modulus 11), not \"5\"");
  // The lengths of company and free field depend on the segment: for segment 6 the parts that suit
  // every other segment are both wrong.
  EXPECT_EQ(build_utility("6", "8", "1", "0123", kFree).reason,
            "korvel_utility_build: the CNPJ prefix must be 8 digits, not \"0123\"; the free field must be 21 digits, not \"" +
                string(kFree) + "\"");
  EXPECT_EQ(build_utility("9", "8", "1000000000.00", "0123", kFree).reason,
            "korvel_utility_build: the amount \"1000000000.00\" is over 999999999.99");
}

// ---- What cannot be a slip -------------------------------------------------

TEST(Slips, WhatCannotBeIsRefusedWhenBuiltAndAProblemWhenRead) {
  // A bank code beginning with 8 would make a barcode that reads as a
  // utility slip; segments 0 and 8 are unpublished.
  struct Built {
    Read r;
    const char* reason;
  };
  const Built built[] = {
      {build("841", "9", nullptr, "1.00", kFree),
       "korvel_slip_build: the bank code \"841\" begins with 8, which marks a utility slip's barcode: no bank's code does"},
      {build("800", "9", nullptr, nullptr, kFree),
       "korvel_slip_build: the bank code \"800\" begins with 8, which marks a utility slip's barcode: no bank's code does"},
      {build_utility("0", "6", "1.00", "0123", kFree),
       "korvel_utility_build: the segment must be one of the published 1 to 7 and 9, not \"0\""},
      {build_utility("8", "8", "1.00", "0123", kFree),
       "korvel_utility_build: the segment must be one of the published 1 to 7 and 9, not \"8\""},
  };
  for (const Built& b : built) {
    EXPECT_EQ(b.r.status, KORVEL_REFUSED) << b.reason;
    EXPECT_EQ(b.r.reason, b.reason);
    EXPECT_STREQ(b.r.slip.barcode, "");
  }
  // Segments 1 to 7 and 9 build.
  for (const char* segment : {"1", "2", "3", "4", "5", "6", "7", "9"}) {
    // Segment 6 names the company by 8 digits, which leaves 21 for the free field.
    const char* company = segment[0] == '6' ? "12345678" : "0123";
    const char* free = segment[0] == '6' ? "123456789012345678901" : kFree;
    EXPECT_EQ(build_utility(segment, "6", "1.00", company, free).status, KORVEL_OK) << segment;
  }
  // Read: the same slips made by the layout, every check digit sound.
  auto utility = [](char segment) {
    const string body = string("8") + segment + "6" + padded(100, 11) + "0123" + kFree;
    const string barcode = body.substr(0, 3) + mod10(body) + body.substr(3);
    string line;
    for (int b = 0; b < 4; ++b) line += barcode.substr(11 * b, 11) + mod10(barcode.substr(11 * b, 11));
    return std::pair{barcode, line};
  };
  for (const char segment : {'0', '8'}) {
    const auto [barcode, line] = utility(segment);
    for (const string& text : {barcode, line}) {
      const Read r = read(text);
      EXPECT_EQ(r.status, KORVEL_REFUSED) << text;
      EXPECT_EQ(r.slip.kind, KORVEL_SLIP_UTILITY);
      EXPECT_EQ(r.problems(), std::vector<string>{string("the segment (the second digit) is ") + segment +
                                                  ", none of the published 1 to 7 and 9"});
    }
  }
  // The same helper with a published segment reads cleanly, so the refusals above come from the
  // segment and not from a mistake in the helper.
  EXPECT_EQ(read(utility('9').second).status, KORVEL_OK);
  // Given as a typed line on purpose: 47 digits can only be a collection slip, while 44 digits
  // beginning with 8 are taken for a utility barcode.
  const string eight = collection_line(collection_barcode("841", '9', 1000, 100, kFree));
  EXPECT_EQ(read(eight).problems(),
            std::vector<string>{"the bank code 841 begins with 8, which marks a utility slip's barcode: no bank's code does"});
}

// ---- Mends of a mistyped line --------------------------------------------

// What the search should find, by the rules above: every line one digit
// changed or two neighbours swapped away that passes every check.
bool collection_line_holds(const string& l) {
  // Expects exactly 47 digits, as every index below is fixed.
  if (l[0] == '8') return false;
  const string f1 = l.substr(0, 9), f2 = l.substr(10, 10), f3 = l.substr(21, 10);
  if (mod10(f1) != l[9] || mod10(f2) != l[20] || mod10(f3) != l[31]) return false;
  // The barcode without its general digit.
  if (general_digit(f1.substr(0, 4) + l.substr(33, 14) + f1.substr(4) + f2 + f3) != l[32]) return false;
  // Comparing text works as comparing numbers here, since both sides have four digits. 0000 stands
  // for no date, and 0001 to 0999 are refused.
  return l.compare(33, 4, "0000") == 0 || l.compare(33, 4, "1000") >= 0;
}

bool utility_line_holds(const string& l) {
  // Tests the published segments and kinds before any check digit, since the kind decides which
  // modulus applies.
  if (l[0] != '8' || l[1] == '0' || l[1] == '8' || l[2] < '6' || l[2] > '9') return false;
  // The modulus comes from the changed line itself, so a change of the third digit can switch the
  // rule for all five checks.
  auto dv = [&](const string& t) { return l[2] <= '7' ? mod10(t) : utility_mod11(t); };
  string barcode;
  for (int b = 0; b < 4; ++b) {
    if (dv(l.substr(12 * b, 11)) != l[12 * b + 11]) return false;
    barcode += l.substr(12 * b, 11);
  }
  // Leaves out index 3, the general digit itself, and compares it with the digit of the other 43.
  return dv(barcode.substr(0, 3) + barcode.substr(4)) == barcode[3];
}

std::vector<string> mends_of(const string& typed) {
  // Any length other than 47 is taken for a utility line, so callers must pass 47 or 48 digits.
  auto holds = typed.size() == 47 ? collection_line_holds : utility_line_holds;
  std::vector<string> found;
  string l = typed;
  // Digits are tried from left to right and from 0 to 9, and swaps come afterwards. The tests
  // compare the library's candidates one by one with this list, so the order is part of what is
  // expected. No line can appear twice: a swap of unlike neighbours alters two places, a
  // substitution one.
  for (std::size_t i = 0; i < l.size(); ++i) {
    for (char c = '0'; c <= '9'; ++c) {
      if (c == typed[i]) continue;
      l[i] = c;
      if (holds(l)) found.push_back(l);
    }
    // Puts the typed digit back before the next place is tried, so that only one is ever changed.
    l[i] = typed[i];
  }
  for (std::size_t i = 0; i + 1 < l.size(); ++i) {
    // Swapping equal neighbours would give the typed line again, which is no mend.
    if (l[i] == l[i + 1]) continue;
    std::swap(l[i], l[i + 1]);
    if (holds(l)) found.push_back(l);
    std::swap(l[i], l[i + 1]);
  }
  return found;
}

// A typed line as slips print it.
string printed(const string& l) {
  // The same grouping the library prints: 54 characters for a collection slip; a utility slip gets
  // four blocks, each with a dash before its digit.
  if (l.size() == 47)
    return l.substr(0, 5) + "." + l.substr(5, 5) + " " + l.substr(10, 5) + "." + l.substr(15, 6) + " " +
           l.substr(21, 5) + "." + l.substr(26, 6) + " " + l[32] + " " + l.substr(33);
  string p;
  for (int b = 0; b < 4; ++b) p += (b ? " " : "") + l.substr(12 * b, 11) + "-" + l[12 * b + 11];
  return p;
}

// A slip's typed line with one digit (counted from 1) typed as c, or
// with digits d and d + 1 swapped.
string typed(string line, std::size_t d, char c) { return line.replace(d - 1, 1, 1, c); }
// d must be less than the line's length, since digit d + 1 has to exist. Equal digits give the
// same line back, which callers skip.
string swapped(string line, std::size_t d) {
  std::swap(line[d - 1], line[d]);
  return line;
}

// Real slips: built from varied parts, and the ones published.
std::vector<string> real_slips() {
  // Tests pick lines by index: 0 is a collection slip, 1 a utility slip, and from 2 on come the
  // built ones. New lines belong at the end.
  std::vector<string> lines = {"00190500954014481606906809350314337370000000100",
                               "836200000005667800481000180975657313001589636081"};
  // A fixed start value, so that a failing line can be reproduced. It must not be 0, because
  // shifts and exclusive ors would then give 0 for ever.
  unsigned long long x = 0x9E3779B97F4A7C15ULL;
  auto next = [&x](unsigned long long n) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x % n;
  };
  const char* banks[] = {"001", "033", "104", "237", "341", "399", "748", "756"};
  for (int k = 0; k < 12; ++k) {
    string free;
    for (int i = 0; i < 25; ++i) free += static_cast<char>('0' + next(10));
    // Up to 17999 days after 03/07/2000, which spans the two cycles of 9000 days exactly and no
    // more.
    const string due = br(day(2000, 7, 3) + chr::days{static_cast<long long>(next(18000))});
    const string amount = std::to_string(next(1000000)) + "." + padded(static_cast<long long>(next(100)), 2);
    // Every fifth slip has no due date and every fourth no amount. The first, k = 0, has neither,
    // so factor and amount are all zeros there.
    const Read r = build(banks[k % 8], "9", k % 5 ? due.c_str() : nullptr, k % 4 ? amount.c_str() : nullptr, free.c_str());
    EXPECT_EQ(r.status, KORVEL_OK) << r.reason;
    lines.push_back(r.slip.typed_line);
  }
  // One slip for each value kind, so both moduli take part in the searches.
  for (const char* kind : {"6", "7", "8", "9"}) {
    string free;
    for (int i = 0; i < 25; ++i) free += static_cast<char>('0' + next(10));
    const string value = std::to_string(next(100000)) + "." + padded(static_cast<long long>(next(100)), 2);
    const Read r = build_utility(kind[0] <= '7' ? "2" : "4", kind, value.c_str(), "0123", free.c_str());
    EXPECT_EQ(r.status, KORVEL_OK) << r.reason;
    lines.push_back(r.slip.typed_line);
  }
  return lines;
}

// The texts of a typo: one problem for a digit of a field, and what the
// search found. The counts are the rules' own (mends_of), pinned here.
TEST(Mends, OneTypoIsOneProblemWithItsMend) {
  // 34190.91230 45678.123451 67890.123408 7 13860000123456
  const string good = build("341", "9", "15/03/2026", "1234.56", "0912345678123456789012340").slip.typed_line;
  const string shown = printed(good);
  // 83620000000-5 66780048100-0 18097565731-3 00158963608-1
  const string utility = "836200000005667800481000180975657313001589636081";
  const string general_wrong = "the general check digit fails with it (it is ";
  struct Case {
    string line;
    std::vector<string> problems;
    int count;
    string mend;
  };
  // A wrong digit inside a field breaks that field's digit and the general one, and the two are
  // told as one problem. Typing 6 for 7 at digit 14 changes a product from 14, counted 5, to 12,
  // counted 3; the sum falls by 2, so the second field should end in 3 instead of 1. Two typos in
  // different fields are listed as separate problems, with the general digit as a third.
  const Case cases[] = {
      {typed(good, 14, '6'),
       {"the second field's check digit is 1, it should be 3, and " + general_wrong + "7, it should be 9)"},
       1, "did you mean " + shown + "? digit 14 was typed 6"},
      {swapped(good, 13),
       {"the second field's check digit is 1, it should be 2, and " + general_wrong + "7, it should be 6)"},
       1, "did you mean " + shown + "? digits 13 and 14 were typed swapped (76)"},
      {typed(good, 21, '0'), {"the second field's check digit is 0, it should be 1"}, 1,
       "did you mean " + shown + "? digit 21 was typed 0"},
      {typed(good, 11, '0'),
       {"the second field's check digit is 1, it should be 5, and " + general_wrong + "7, it should be 5)"},
       2, "2 mends fit (one digit, or two neighbours swapped), all in the second field; the checks cannot tell which is meant"},
      {typed(good, 11, '1'),
       {"the second field's check digit is 1, it should be 4, and " + general_wrong + "7, it should be 1)"},
       3, "3 mends fit (one digit, or two neighbours swapped), all in the second field; the checks cannot tell which is meant"},
      {typed(good, 16, '7'),
       {"the second field's check digit is 1, it should be 8, and " + general_wrong + "7, it should be 3)"},
       6, "6 mends fit (one digit, or two neighbours swapped), all in the second field; the checks cannot tell which is meant"},
      // Only the general digit to go by: most single changes of field 5 fit.
      {typed(good, 33, '1'), {"the general check digit is 1, it should be 7"}, 38,
       "38 mends fit (one digit, or two neighbours swapped), in the fourth and fifth fields; the checks cannot tell which is meant"},
      {typed(typed(good, 12, '1'), 24, '9'),
       {"the second field's check digit is 1, it should be 0", "the third field's check digit is 8, it should be 7",
        "the general check digit is 7, it should be 3"},
       0, "no change of one digit, nor a swap of two neighbours, makes every check pass"},
      {typed(utility, 15, '9'),
       {"the second block's check digit is 0, it should be 6, and " + general_wrong + "2, it should be 8)"},
       12, "12 mends fit (one digit, or two neighbours swapped), all in the second block; the checks cannot tell which is meant"},
      {typed(utility, 4, '7'),
       {"the first block's check digit is 5, it should be 0, and " + general_wrong + "7, it should be 2)"},
       1, "did you mean " + printed(utility) + "? digit 4 was typed 7"},
      {typed(utility, 1, '9'), {"a typed line of 48 digits is a utility slip's, which begins with 8, not 9"}, 1,
       "did you mean " + printed(utility) + "? digit 1 was typed 9"},
  };
  for (const Case& c : cases) {
    const Read r = read(c.line);
    ASSERT_EQ(r.status, KORVEL_REFUSED) << c.line;
    const std::vector<string> mends = mends_of(c.line);
    // Checks the pinned count against the rules before the library is judged, and stops if the two
    // disagree.
    ASSERT_EQ(static_cast<int>(mends.size()), c.count) << c.line;
    EXPECT_EQ(r.problems(), c.problems) << c.line;
    EXPECT_EQ(r.slip.candidate_count, c.count) << c.line;
    EXPECT_EQ(r.slip.mend, c.mend) << c.line;
    // A line is suggested only when exactly one mend exists.
    EXPECT_EQ(r.slip.suggestion, c.count == 1 ? printed(mends[0]) : "") << c.line;
    // Two or three mends are listed as candidates. A single one is in suggestion instead, and with
    // more than three every slot stays empty.
    for (std::size_t k = 0; k < 3; ++k)
      EXPECT_EQ(r.slip.candidates[k], c.count >= 2 && c.count <= 3 && k < mends.size() ? printed(mends[k]) : "");
    string reason = "korvel_slip_read: ";
    for (const string& p : c.problems) reason += p + "; ";
    EXPECT_EQ(r.reason, reason + c.mend);
  }
  // A valid line and a barcode are not searched.
  for (const string& text : {good, string(read(good).slip.barcode).replace(4, 1, "0")}) {
    // The barcode has its general digit set to 0, which the rule never gives. It is therefore
    // refused, and still gets no candidates.
    const Read r = read(text);
    EXPECT_EQ(r.slip.candidate_count, 0);
    EXPECT_STREQ(r.slip.mend, "");
  }
}

// Every typo of one digit and every swap of two neighbours on real slips:
// the search finds exactly the mends the rules give, and when it offers
// one it is the line that was typed wrong.
TEST(Mends, NoSuggestionIsEverWrong) {
  struct Share {
    long long detected = 0, unique = 0;
  } substitution, swap, collection_fields;  // the last: collection fields 1-3, substitutions
  long long unseen = 0;
  for (const string& good : real_slips()) {
    auto check = [&](const string& line, Share& share, Share* fields) {
      const Read r = read(line, "01/01/2026");
      // Some typos can't be seen. In the amount only the general digit watches, and remainders 0,
      // 1 and 10 all give it the value 1, so a change that moves the remainder among them passes.
      if (r.status == KORVEL_OK) {
        ++unseen;
        return;
      }
      const std::vector<string> mends = mends_of(line);
      // A failed ASSERT leaves only this lambda, so the loops go on with the next typo.
      ASSERT_EQ(r.slip.candidate_count, static_cast<int>(mends.size())) << line;
      // The line meant is always among them: one change away, and sound.
      ASSERT_NE(std::find(mends.begin(), mends.end(), good), mends.end()) << line;
      ++share.detected;
      // fields is null for typos that don't count towards the narrower share.
      if (fields) ++fields->detected;
      if (mends.size() == 1) {
        ++share.unique;
        if (fields) ++fields->unique;
        EXPECT_EQ(r.slip.suggestion, printed(good)) << line;
      } else {
        EXPECT_STREQ(r.slip.suggestion, "") << line;
      }
      for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(r.slip.candidates[k], mends.size() >= 2 && mends.size() <= 3 && k < mends.size()
                                            ? printed(mends[k]) : "") << line;
    };
    for (std::size_t d = 1; d <= good.size(); ++d) {
      // Digits 1 to 31 without the check digits 10 and 21, while 32 is the third field's. What
      // remains is the content of the first three fields, which both a field digit and the general
      // digit watch.
      const bool in_fields = good.size() == 47 && d <= 32 && d != 10 && d != 21 && d != 32;
      for (char c = '0'; c <= '9'; ++c)
        if (c != good[d - 1]) check(typed(good, d, c), substitution, in_fields ? &collection_fields : nullptr);
    }
    for (std::size_t d = 1; d < good.size(); ++d)
      if (good[d - 1] != good[d]) check(swapped(good, d), swap, nullptr);
  }
  auto percent = [](const Share& s) { return 100.0 * static_cast<double>(s.unique) / static_cast<double>(s.detected); };
  std::printf("mended uniquely: substitutions %lld of %lld (%.1f%%), swaps %lld of %lld (%.1f%%), "
              "substitutions in a collection slip's fields 1-3 %lld of %lld (%.1f%%); %lld typos pass every check\n",
              substitution.unique, substitution.detected, percent(substitution), swap.unique, swap.detected,
              percent(swap), collection_fields.unique, collection_fields.detected, percent(collection_fields),
              unseen);
  // Shows that the loops met typos with a single mend at all; without them the checks on
  // suggestions would prove little.
  EXPECT_GT(substitution.unique, 0);
  EXPECT_GT(swap.unique, 0);
}

// The search as a reading runs it beside the plain one, which runs every
// check afresh for each change, on every change of one digit and every
// swap of two neighbours of sound lines and of lines that no one change
// mends: the same candidates in the same order and the same words.
TEST(Mends, TheQuickSearchAgreesWithEveryCheckRunAfresh) {
  std::vector<string> lines = real_slips();
  const string good = lines[2];
  // Lines that break different rules on top of the sound ones: two typos far apart, a collection
  // line beginning with 8, and utility lines with a wrong kind, segment or first digit. The quick
  // search has to give up on these as the plain one does.
  for (const string& bad : {typed(typed(good, 12, '1'), 24, '9'), typed(good, 1, '8'), typed(good, 34, '0'),
                            typed(lines[1], 3, '5'), typed(lines[1], 2, '0'), typed(lines[1], 1, '1'),
                            string("123456789012345678901234567890123456789012345678")})
    lines.push_back(bad);
  long long by_count[4] = {};  // none, one, two or three, more
  auto compare = [&](const string& line) {
    // Both structs start zeroed, so fields that neither search writes compare equal.
    korvel_slip quick{}, plain{};
    // Called directly, without a reading before it, so that sound lines are searched as well.
    korvel::slip::search_mends(quick, line.data(), line.size());
    korvel::slip::search_mends(plain, line.data(), line.size(), true);
    ASSERT_EQ(quick.candidate_count, plain.candidate_count) << line;
    EXPECT_STREQ(quick.mend, plain.mend) << line;
    EXPECT_STREQ(quick.suggestion, plain.suggestion) << line;
    // Compares every slot, those past the count included, so a leftover text in an unused one is
    // noticed.
    for (int k = 0; k < KORVEL_SLIP_MAX_CANDIDATES; ++k) EXPECT_STREQ(quick.candidates[k], plain.candidates[k]) << line;
    const int n = plain.candidate_count;
    ++by_count[n == 0 ? 0 : n == 1 ? 1 : n <= 3 ? 2 : 3];
  };
  for (const string& line : lines) {
    // First the line itself, then everything one step away from it. The changes of a sound line
    // can be mended, and those of a broken line mostly bring a second fault.
    compare(line);
    for (std::size_t d = 1; d <= line.size(); ++d)
      for (char c = '0'; c <= '9'; ++c)
        if (c != line[d - 1]) compare(typed(line, d, c));
    for (std::size_t d = 1; d < line.size(); ++d)
      if (line[d - 1] != line[d]) compare(swapped(line, d));
  }
  // Each outcome has to occur at least once, or agreement on it would be empty.
  for (long long n : by_count) EXPECT_GT(n, 0);
}

// ---- CPF and CNPJ ----------------------------------------------------------

// Each character weighs its code minus 48; weights from the right 2, 3, ...
// up to `top`, then again from 2; remainder 0 or 1 gives 0.
char tax_digit(const string& s, int top) {
  int sum = 0, w = 2;
  // A letter weighs its code too: A is 65 - 48 = 17. For 111444777 with top 11 the products sum to
  // 162, remainder 8, which gives the digit 3. A CPF has at most ten digits in a sum, so weights 2
  // to 11 never start again; a CNPJ's, with top 9, do.
  for (auto it = s.rbegin(); it != s.rend(); ++it, w = w == top ? 2 : w + 1) sum += (*it - 48) * w;
  return sum % 11 < 2 ? '0' : static_cast<char>('0' + 11 - sum % 11);
}

string with_digits(string body, int top) {
  // The second digit is computed with the first already in place: 1114447773 sums to 204,
  // remainder 6, which gives 5 and ends the number in 35.
  body += tax_digit(body, top);
  return body + tax_digit(body, top);
}

// Takes any of the check and complete functions, which share one signature. The struct is
// returned, while status and reason go out through the references, copied before the session is
// freed.
korvel_tax_id call(int (*fn)(korvel_session*, const char*, korvel_tax_id*), const char* text,
                   int& status, string& reason) {
  Session s;
  korvel_tax_id id{};
  status = fn(s.s, text, &id);
  reason = s.reason();
  return id;
}

TEST(TaxIds, ValidNumbersInEveryFormAndTheirDigitsByTheRule) {
  struct Case {
    int (*fn)(korvel_session*, const char*, korvel_tax_id*);
    const char* text;
    const char* number;
    const char* formatted;
  };
  // Letters may be typed in either case and come back in capitals. The complete functions take the
  // body alone, punctuated or not, and return the whole number.
  const Case cases[] = {
      {korvel_cpf_check, "529.982.247-25", "52998224725", "529.982.247-25"},
      {korvel_cpf_check, "52998224725", "52998224725", "529.982.247-25"},
      {korvel_cpf_complete, "111444777", "11144477735", "111.444.777-35"},
      {korvel_cnpj_check, "11.222.333/0001-81", "11222333000181", "11.222.333/0001-81"},
      {korvel_cnpj_check, "12.ABC.345/01DE-35", "12ABC34501DE35", "12.ABC.345/01DE-35"},
      {korvel_cnpj_check, "12abc34501de35", "12ABC34501DE35", "12.ABC.345/01DE-35"},
      {korvel_cnpj_complete, "12.ABC.345/01DE", "12ABC34501DE35", "12.ABC.345/01DE-35"},
  };
  for (const Case& c : cases) {
    int status;
    string reason;
    const korvel_tax_id id = call(c.fn, c.text, status, reason);
    EXPECT_EQ(status, KORVEL_OK) << c.text << ": " << reason;
    EXPECT_EQ(id.valid, 1);
    EXPECT_STREQ(id.number, c.number);
    EXPECT_STREQ(id.formatted, c.formatted);
  }
  // Bodies of every letter and digit, completed by the rule.
  const string chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (std::size_t k = 0; k < chars.size(); ++k) {
    string body;
    // Steps of 7 through 36 characters repeat only after 36, so the 12 characters of a body all
    // differ and it's never one character repeated. As k runs through all 36, every character
    // stands once in every place.
    for (std::size_t i = 0; i < 12; ++i) body += chars[(k + 7 * i) % chars.size()];
    const string whole = with_digits(body, 9);
    int status;
    string reason;
    EXPECT_STREQ(call(korvel_cnpj_complete, body.c_str(), status, reason).number, whole.c_str());
    EXPECT_EQ(call(korvel_cnpj_check, whole.c_str(), status, reason).valid, 1) << whole;
    // 9 times 12345679 is 111111111, so k = 0, 9, 18 and 27 give one digit repeated. Their check
    // digits repeat it too, and such a CPF is refused, so the next line skips them.
    const string cpf = with_digits(padded(static_cast<long long>(k * 12345679 % 1000000000), 9), 11);
    if (cpf.find_first_not_of(cpf[0]) != string::npos)
      EXPECT_EQ(call(korvel_cpf_check, cpf.c_str(), status, reason).valid, 1) << cpf;
  }
}

// Each way a number fails, with its reason and what the struct is left
// holding: the number read, its printed form and the digits it should
// have once it was read whole, nothing of them before.
TEST(TaxIds, EachFailureHasItsReason) {
  struct Case {
    int (*fn)(korvel_session*, const char*, korvel_tax_id*);
    const char* text;
    const char* reason;
    const char* number = "";
    const char* formatted = "";
    const char* check_digits = "";
  };
  // Positions count the punctuation: in 529.982.24A-25 the A is the eleventh character.
  // check_digits holds the right pair even where only one digit was wrong, and is also filled when
  // the digits were left out, though number then stays empty. A lower-case letter in a CNPJ's
  // check digits is named as a capital.
  const Case cases[] = {
      {korvel_cpf_check, "529.982.247-2", "korvel_cpf_check: the CPF has 10 characters, it should have 11"},
      {korvel_cpf_check, "1", "korvel_cpf_check: the CPF has 1 character, it should have 11"},
      {korvel_cpf_check, "5299822472512345678901", "korvel_cpf_check: the CPF has 22 characters, it should have 11"},
      {korvel_cpf_check, "529.982.247-26", "korvel_cpf_check: the CPF's second check digit is 6, it should be 5",
       "52998224726", "529.982.247-26", "25"},
      {korvel_cpf_check, "529.982.247-15", "korvel_cpf_check: the CPF's first check digit is 1, it should be 2",
       "52998224715", "529.982.247-15", "25"},
      {korvel_cpf_check, "529.982.247-52", "korvel_cpf_check: the CPF's check digits are 52, they should be 25",
       "52998224752", "529.982.247-52", "25"},
      {korvel_cpf_check, "529.982.24A-25", "korvel_cpf_check: the CPF holds 'A' at position 11, not a digit"},
      {korvel_cpf_check, "529.982.247-2a", "korvel_cpf_check: the CPF holds 'a' at position 14, not a digit"},
      {korvel_cpf_check, "111.111.111-11", "korvel_cpf_check: a CPF of 1 repeated is never issued",
       "11111111111", "111.111.111-11", "11"},
      {korvel_cpf_complete, "1114447773", "korvel_cpf_complete: the CPF has 10 characters, it should have 9 without its check digits"},
      {korvel_cpf_complete, "111111111", "korvel_cpf_complete: a CPF of 1 repeated is never issued",
       "11111111111", "111.111.111-11", "11"},
      {korvel_cnpj_check, "12.ABC.345/01DE-3A", "korvel_cnpj_check: the CNPJ's check digits must be digits, the second is 'A'"},
      {korvel_cnpj_check, "12.ABC.345/01DE-a5", "korvel_cnpj_check: the CNPJ's check digits must be digits, the first is 'A'"},
      {korvel_cnpj_check, "12.ABC.345/01DE-36", "korvel_cnpj_check: the CNPJ's second check digit is 6, it should be 5",
       "12ABC34501DE36", "12.ABC.345/01DE-36", "35"},
      {korvel_cnpj_check, "11.222.333/0001-91", "korvel_cnpj_check: the CNPJ's first check digit is 9, it should be 8",
       "11222333000191", "11.222.333/0001-91", "81"},
      {korvel_cnpj_check, "11.222.333/0001-00", "korvel_cnpj_check: the CNPJ's check digits are 00, they should be 81",
       "11222333000100", "11.222.333/0001-00", "81"},
      {korvel_cnpj_check, "12.ABC.345_01DE-35", "korvel_cnpj_check: the CNPJ holds '_' at position 11, neither a digit nor a letter A-Z"},
      {korvel_cnpj_check, "12ABC34501DE35\x01", "korvel_cnpj_check: the CNPJ holds the byte 0x01 at position 15, neither a digit nor a letter A-Z"},
      {korvel_cnpj_check, "00.000.000/0000-00", "korvel_cnpj_check: a CNPJ of 0 repeated is never issued",
       "00000000000000", "00.000.000/0000-00", "00"},
      // Typed without its check digits, a number is not valid: the reason
      // shows it whole, and completing is asked for by name.
      {korvel_cpf_check, "941194711", "korvel_cpf_check: no check digits: the complete number is 941.194.711-52", "", "", "52"},
      {korvel_cpf_check, "941.194.711", "korvel_cpf_check: no check digits: the complete number is 941.194.711-52", "", "", "52"},
      {korvel_cnpj_check, "12.ABC.345/01DE", "korvel_cnpj_check: no check digits: the complete number is 12.ABC.345/01DE-35", "", "", "35"},
      // A body that is never issued has no complete number to show.
      {korvel_cpf_check, "111111111", "korvel_cpf_check: the CPF has 9 characters, it should have 11"},
  };
  for (const Case& c : cases) {
    int status;
    string reason;
    const korvel_tax_id id = call(c.fn, c.text, status, reason);
    EXPECT_EQ(status, KORVEL_REFUSED) << c.text;
    EXPECT_EQ(reason, c.reason);
    EXPECT_EQ(id.valid, 0);
    EXPECT_STREQ(id.number, c.number) << c.text;
    EXPECT_STREQ(id.formatted, c.formatted) << c.text;
    EXPECT_STREQ(id.check_digits, c.check_digits) << c.text;
  }
}

// ---- The picture -------------------------------------------------------------

bool have(const char* program) {
  // The shell looks the name up in its path, and a status of 0 means it was found.
  return std::system(("command -v " + string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(SlipPicture, AScannerReadsTheBarcodeBackAt103Millimetres) {
  if (!have("zbarimg") || !have("rsvg-convert"))
    GTEST_SKIP() << "zbarimg (zbar-tools) and rsvg-convert (librsvg2-bin) are needed";
  // The process number in the name keeps test runs at the same time out of each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("korvel-slip-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (const Read& r : {build("237", "9", "15/03/2026", "1234.56", kFree),
                        build_utility("5", "6", "123.45", "0123", kFree)}) {
    string svg, error;
    ASSERT_TRUE(korvel_tool::slip_svg(r.slip.barcode, r.slip.printed_line, svg, error)) << error;
    EXPECT_NE(svg.find("width=\"103mm\""), string::npos);
    EXPECT_NE(svg.find(r.slip.printed_line), string::npos);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the converter opens it.
    std::ofstream(dir / "s.svg") << svg;
    // Draws the SVG at 600 dots per inch, where 103 mm are about 2433 dots, and lets the scanner
    // print just the text it reads. Changing into the directory first keeps the file names short.
    const string cmd = "cd '" + dir.string() +
                       "' && rsvg-convert -d 600 -p 600 s.svg -o s.png && zbarimg -q --raw s.png 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[256] = {};
    // Reads at most 255 bytes, far more than 44 digits and a line break. If a command fails,
    // nothing or too little arrives, and the comparison below fails in its place.
    const std::size_t n = fread(buf, 1, sizeof buf - 1, p);
    pclose(p);
    // The scanner ends each code with a line break, so this also demands that exactly one code was
    // found.
    EXPECT_EQ(string(buf, n), string(r.slip.barcode) + "\n");
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
