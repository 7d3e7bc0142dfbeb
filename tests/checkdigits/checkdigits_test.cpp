#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#include <unistd.h>
#define KORVEL_TEST_GUARD_PAGES 1
#endif

#include "checkdigits/weighted.h"
#include "frame/session.h"
#include "support.h"

using korvel_test::answer;
using korvel_test::Arg;

namespace {

using Fn = const char* (*)(const char*);

struct Case {
  Fn fn;
  const char* name;
  std::string arg;
  std::string want;
};

#define F(NAME) NAME, #NAME

void check(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    Arg arg(c.arg);
    EXPECT_EQ(answer(c.fn(arg)), c.want) << c.name << "(\"" << c.arg << "\")";
    EXPECT_EQ(arg.str(), c.arg) << c.name << " must leave its argument alone";
  }
}

TEST(CheckDigits, AnswersFor123456789) {
  const std::string a = "123456789";
  check({{F(WMOD10), a, "7"},     {F(MOD10EVEN), a, "3"},  {F(MOD10ODD), a, "7"},
         {F(WMOD10PS), a, "8"},   {F(WMOD10173), a, "9"},  {F(WMOD7319), a, "3"},
         {F(WMOD10D13), a, "5"},  {F(WMODCEP), a, "5"},    {F(CDIGIT), a, "5"},
         {F(WDVMT), a, "5"},      {F(MICRCHKDGT), a, "9"}, {F(WMOD11), a, "7"},
         {F(WDVM11), a, "7"},     {F(WDVM11P), a, "2"},    {F(WDVM11CR), a, "0"},
         {F(WBRA11), a, "7"},     {F(WDVM11SAN), a, "7"},  {F(WDVM11CEN), a, "0"},
         {F(WBB11A), a, "7"},     {F(WDVM11HS), a, "7"},   {F(MOD11), a, "1"},
         {F(WDVM11ED), a, "9"},   {F(WMOD10DV1), a, "7"},  {F(WMOD10BNSP), a, "0"},
         // 123456789 = 11 x 11223344 + 5: the decimals of N/11 begin "45".
         {F(WDVM11C9), a, "5"}});
}

TEST(CheckDigits, WorkedCases) {
  check({
      {F(WMOD10), "7992739871", "3"},
      {F(WMOD10), "12-3456789", "1"},  // only "3456789" is read
      {F(WMOD10D13), "400638133393", "1"},
      {F(WDVMT), "03600029145", "2"},
      {F(WDVM11CR), "47312482", "9"},
      {F(WMOD10PS), "1234567", "8"},  // the eighth and later are not read
      {F(WDVM11ED), "12345678", "9"},
      {F(CDIGIT), "12A34", "0"},
      {F(MICRCHKDGT), "12", "6"},
  });
}

// The substitutes of each mapping, from one-digit arguments whose sum
// lands on the value substituted.
TEST(CheckDigits, SubstituteCharacters) {
  check({
      {F(WMOD11), "6", "X"},     {F(WDVM11), "6", "0"},    {F(WDVM11P), "6", "P"},
      {F(WDVM11CR), "16", "5"},  // 8 + 36 = 44
      {F(WDVM11CR), "7", "0"},   // 56: complement 10
      {F(WBRA11), "6", "1"},     {F(WDVM11SAN), "6", "0"},  // 11 - 1 = 10
      {F(WBRA11), "0", "1"},     {F(WDVM11SAN), "0", "1"},  // 11 - 0 = 11
      {F(WDVM11CEN), "6", "0"},  {F(WDVM11CEN), "5", "1"},  {F(WDVM11CEN), "1", "9"},
      {F(WBB11A), "6", "X"},     {F(WDVM11HS), "6", "0"},   {F(MOD11), "3", "1"},
      {F(WDVM11ED), "5", "0"},
  });
}

TEST(CheckDigits, EmptyArgument) {
  check({{F(WMOD10), "", "0"},     {F(MOD10EVEN), "", "0"},  {F(MOD10ODD), "", "0"},
         {F(WMOD10PS), "", "2"},   {F(WMOD10173), "", "0"},  {F(WMOD7319), "", "0"},
         {F(WMOD10D13), "", "0"},  {F(WMODCEP), "", "0"},    {F(WMOD11), "", "0"},
         {F(WDVM11), "", "0"},     {F(WDVM11P), "", "0"},    {F(WDVM11CR), "", "5"},
         {F(WBRA11), "", "1"},     {F(WDVM11SAN), "", "1"},  {F(WDVM11CEN), "", "1"},
         {F(WBB11A), "", "0"},     {F(WDVM11HS), "", "0"},   {F(MOD11), "", "0"},
         {F(WDVM11ED), "", "0"},   {F(WDVMT), "", "0"},      {F(CDIGIT), "", "0"},
         {F(MICRCHKDGT), "", "9"}, {F(WMOD10DV1), "", "0"},  {F(WMOD10BNSP), "", "0"},
         {F(WDVMAIIP), "", "0"},   {F(WDVM11C9), "", "0"},   {F(WMOD97), "", "??"}});
}

// A member that reads from the right and meets a non-digit first has read
// nothing; bytes of 128 and above are non-digits (signed, below '0').
TEST(CheckDigits, TrailingNonDigitReadsAsNothing) {
  const Fn right_readers[] = {WMOD10, MOD10EVEN, WMOD10D13, WMODCEP,  WMOD11,
                              WDVM11, WDVM11P,   WBRA11,    WDVM11SAN, WDVM11CEN,
                              WBB11A, WDVM11HS,  MOD11};
  for (Fn fn : right_readers) {
    const std::string empty = answer(fn(Arg("")));
    EXPECT_EQ(answer(fn(Arg("12345A"))), empty);
    EXPECT_EQ(answer(fn(Arg("12345\xB9"))), empty);
    EXPECT_EQ(answer(fn(Arg("12345\xFF"))), empty);
  }
  // From the left the reading stops at the same bytes.
  check({{F(WMOD10173), "12\xB9" "3", "5"}, {F(WMOD10173), "12", "5"},
         {F(WDVM11CR), "1\x80" "6", "3"},   {F(WDVM11CR), "1", "3"},
         {F(CDIGIT), "1\xB9" "2", "7"}});
}

// Where every character counts by its code, a high byte counts below
// zero: answers an unsigned reading would not give.
TEST(CheckDigits, HighBytesCountAsNegative) {
  check({
      {F(MOD10ODD), "\x80", "<"},        // S = -352: 10 x (-35 + 1) + 352 = 12
      {F(MOD10ODD), "\x80\x80", "B"},    // S = -528: 18
      {F(MOD10ODD), "1A", "4"},          // 'A' counts 17 x 2 - 9 = 25; S = 26
      {F(MICRCHKDGT), "\x80", "14"},     // S = -176: 9 - (-5)
      {F(MICRCHKDGT), "/", "10"},
      {F(WDVMT), "0\x80", "@"},          // even sum -176: 16
      {F(WDVMT), "0A", "3"},             // even sum 17: 10 x 2 - 17
  });
}

struct Sharing {
  Fn first;
  const char* first_arg;
  Fn second;
  const char* second_arg;
  bool shared;
};

TEST(CheckDigits, BufferSharing) {
  const Sharing cases[] = {
      {WBRA11, "6", WDVM11SAN, "6", true},
      {WMOD10, "123456789", MOD10EVEN, "123456789", false},
      {MOD10EVEN, "123456789", MOD10ODD, "1", true},
      {WMOD11, "6", WBB11A, "1", false},
      {WBB11A, "6", WDVM11ED, "1", true},
      {WMOD10PS, "1", WMOD10173, "1", false},
      {WMOD10173, "1", WDVM11C9, "5", true},
      {WDVM11P, "6", WDVMAIIP, "A", true},
      {WMOD10DV1, "16", WMODCEP, "1", true},
  };
  for (const Sharing& c : cases) {
    const char* held = c.first(Arg(c.first_arg));
    const std::string first = answer(held);
    const std::string second = answer(c.second(Arg(c.second_arg)));
    ASSERT_NE(first, second) << "pick arguments with different answers";
    EXPECT_EQ(answer(held), c.shared ? second : first) << first << " then " << second;
  }
}

// D1 = 6 would leave remainder 1 for "166", so it is raised to 7 and D2
// comes from "167".
TEST(CheckDigits, ControlNumberRaisesFirstDigit) {
  check({{F(WMOD10DV1), "16", "7"},
         {F(WMOD10BNSP), "16", "8"},
         {F(WMOD10DV1), "1234", "4"},
         {F(WMOD10BNSP), "1234", "7"},
         // WMOD10 gives 9 for "265"; 9 is raised to 0 ("2659" leaves 1).
         {F(WMOD10DV1), "265", "0"},
         {F(WMOD10BNSP), "265", "6"},
         // Malformed: D1 still comes after the digits read from the right.
         {F(WMOD10DV1), "1A", "0"},
         {F(WMOD10BNSP), "1A", "0"}});
  WMOD10DV1(Arg("16"));
  EXPECT_EQ(answer(korvel::current().Korvel32.bufcad2), "167");
}

TEST(CheckDigits, Wdvmaiip) {
  check({
      {F(WDVMAIIP), "ABCD123456", "2"},  // weighs "10111213123456"
      {F(WDVMAIIP), "ABCD12345678", "2"},
      {F(WDVMAIIP), "ABCD1234567890123", "2"},
      {F(WDVMAIIP), "0000000000", "0"},
      {F(WDVMAIIP), "Z9Y8765432", "9"},  // "35093408765432"
      {F(WDVMAIIP), "zzzz765432", "6"},  // not found: "35" each, as 'Z'
      {F(WDVMAIIP), "ZZZZ765432", "6"},
      {F(WDVMAIIP), "ABCD12X456", "1"},  // the pass stops at 'X'
      // Shorter arguments weigh only what they have.
      {F(WDVMAIIP), "A", "8"},
      {F(WDVMAIIP), "ABCD", "0"},
      {F(WDVMAIIP), "ABCD12", "5"},
  });
}

TEST(CheckDigits, Wdvm11c9) {
  check({
      {F(WDVM11C9), "0", "0"},
      {F(WDVM11C9), "10", "0"},  // remainder 10
      {F(WDVM11C9), "21", "0"},
      {F(WDVM11C9), "12", "1"},
      {F(WDVM11C9), "1234567890123", "7"},
      {F(WDVM11C9), "  -5", "5"},  // -0.454545
      {F(WDVM11C9), "19abc", "8"},
      {F(WDVM11C9), "0x1p3", "8"},  // 8
      {F(WDVM11C9), "0x", "0"},
      // Long numbers: rounding of N and of N/11 moves the decimals.
      {F(WDVM11C9), "9007199254740993", "8"},   // N rounds to 2^53; 2^53 + 1 = 9 (mod 11)
      {F(WDVM11C9), "9007199254740995", "1"},   // mod 11: 0
      {F(WDVM11C9), "12345678901234567", "0"},  // mod 11: 9
      {F(WDVM11C9), "12345678901234576", "6"},  // mod 11: 7
      {F(WDVM11C9), "123456789012347", ":"},    // mod 11: 10, decimals "91"
      // No decimals to read, or a quotient longer than cadint: '0'.
      {F(WDVM11C9), "nan", "0"},
      {F(WDVM11C9), "-nan", "0"},
      {F(WDVM11C9), "inf", "0"},
      {F(WDVM11C9), "-inf", "0"},
      {F(WDVM11C9), "1e60", "0"},
      {F(WDVM11C9), "-1e300", "0"},
      {F(WDVM11C9), "1e400", "0"},
      {F(WDVM11C9), "-1e5000", "0"},
      {F(WDVM11C9), "1e-400", "0"},
  });
}

TEST(CheckDigits, Wmod97) {
  const std::string ones(28, '1');
  check({
      {F(WMOD97), "1234567890123456789012345678901", "86"},
      {F(WMOD97), std::string(31, '0'), "97"},
      {F(WMOD97), "1234567890123456789012345678A01", "14"},  // the letter drops out
      {F(WMOD97), "12345", "??"},
      {F(WMOD97), std::string(30, '1'), "??"},
      {F(WMOD97), std::string(32, '1'), "??"},
      {F(WMOD97), "A" + std::string(30, '1'), "!!"},
      {F(WMOD97), "+" + std::string(30, '1'), "69"},  // read as 11
      {F(WMOD97), "+A" + std::string(29, '1'), "!!"},  // a sign alone is no number
      {F(WMOD97), "1A1" + ones, "46"},                 // first window reads 1
      // A minus sign in the first window: its remainder is taken as the
      // non-negative one, so "-12" reads as 85.
      {F(WMOD97), "-12" + ones, answer(WMOD97(Arg("085" + ones)))},
      {F(WMOD97), " -1" + ones, answer(WMOD97(Arg("096" + ones)))},
      {F(WMOD97), "-99" + ones, answer(WMOD97(Arg("095" + ones)))},
      {F(WMOD97), "--1" + ones, "!!"},
  });
  EXPECT_EQ(answer(WMOD97(Arg("-12" + ones))).size(), 2u);
}

// Arguments past a function's local copy are cut to it.
TEST(CheckDigits, LongArgumentsAreCut) {
  check({
      // MOD10ODD reads 49 characters: the trailing 5 is never weighed.
      {F(MOD10ODD), std::string(49, '0') + "5", "0"},
      {F(MOD10ODD), std::string(48, '0') + "5", "9"},
      {F(MOD10ODD), std::string(100000, '\x80'), ">"},  // as 49 of them: S = -13024
      // MICRCHKDGT reads 99.
      {F(MICRCHKDGT), std::string(99, '0') + "1", "9"},
      {F(MICRCHKDGT), std::string(98, '0') + "1", "8"},
      {F(MICRCHKDGT), std::string(100000, '\x80'), "9"},  // as 99 of them: S = -17424
      // Members without a copy read every character.
      {F(WMODCEP), std::string(100000, '9') + "1", "9"},
      {F(WDVMT), std::string(100001, '\xFF'), "0"},  // even sum 50000 x -49
  });
  // The control number takes 510 characters, so D1 still fits bufcad2.
  const std::string digits510(510, '7');
  for (const std::string& tail : {std::string("3"), std::string(5000, '1')}) {
    const std::string arg = digits510 + tail;
    EXPECT_EQ(answer(WMOD10DV1(Arg(arg))), answer(WMOD10DV1(Arg(digits510))));
    EXPECT_EQ(std::string(korvel::current().Korvel32.bufcad2).size(), 511u);
    EXPECT_EQ(answer(WMOD10BNSP(Arg(arg))), answer(WMOD10BNSP(Arg(digits510))));
  }
}

}  // namespace

namespace {
namespace cd = korvel::checkdigits;
// A pass from the left that reads only the first 8 characters.
constexpr cd::Pass kLeftEight{cd::Direction::left, 8, cd::Stop::non_digit, {2, 3, 4, 5, 6, 7, 8, 9},
                              cd::Product::units};

template <std::size_t N, const cd::Pass& pass>
void same_as_the_pass(std::mt19937& gen) {
  std::uniform_int_distribution<int> digit(0, 9);
  for (int round = 0; round < 200; ++round) {
    std::string s(N, '0');
    for (char& c : s) c = static_cast<char>('0' + (round == 0 ? 9 : digit(gen)));
    EXPECT_EQ((cd::digits_sum<N, pass>(s.data())), cd::weighted_sum(s, pass)) << s;
  }
}
}  // namespace

// The fixed-length form of the pass that the slips use gives the pass's
// own sums over digits, whatever the direction, limit or product rule.
TEST(CheckDigits, FixedLengthPassSumsAsThePass) {
  std::mt19937 gen(17);
  same_as_the_pass<9, cd::kWmod10Pass>(gen);
  same_as_the_pass<10, cd::kWmod10Pass>(gen);
  same_as_the_pass<11, cd::kWbra11Pass>(gen);
  same_as_the_pass<39, cd::kWbra11Pass>(gen);
  same_as_the_pass<12, kLeftEight>(gen);
}

namespace {

// Every row of the engine, those the vector steps take and those they leave.
const char* const kRows[] = {"WMOD10", "MOD10EVEN", "MOD10ODD",  "WMOD10PS",  "WMOD10173", "WMOD7319",
                             "WMOD10D13", "WMODCEP", "WMOD11",   "WDVM11",    "WDVM11P",   "WDVM11CR",
                             "WBRA11",  "WDVM11SAN", "WDVM11CEN", "WBB11A",   "WDVM11HS",  "MOD11",
                             "WDVM11ED", "EAN",      "UPC"};

const cd::SumPath kVectorPaths[] = {cd::SumPath::sse2, cd::SumPath::avx2};

// Digits; digits with one other byte among them (next to the digits'
// codes, or high bytes that read as negative); or any bytes at all.
std::string random_argument(std::mt19937& gen, std::size_t n, int kind) {
  std::uniform_int_distribution<int> digit('0', '9'), byte(1, 255);
  std::string s(n, '0');
  for (char& c : s) c = static_cast<char>(kind == 2 ? byte(gen) : digit(gen));
  if (kind == 1 && n > 0) {
    const char odd[] = {'/', ':', ' ', '\x80', '\xB0', '\xB9', '\xFF', 'A'};
    s[std::uniform_int_distribution<std::size_t>(0, n - 1)(gen)] = odd[gen() % sizeof odd];
  }
  return s;
}

}  // namespace

// The vector steps give the scalar pass's sum for every row, at every
// length and every offset from a block boundary.
TEST(CheckDigits, VectorStepsSumAsTheScalarPass) {
  std::mt19937 gen(29);
  alignas(64) static char area[64 + 301];
  for (std::size_t n = 0; n <= 300; ++n) {
    for (int kind = 0; kind < 3; ++kind) {
      const std::string arg = random_argument(gen, n, kind);
      const std::size_t at = gen() % 64;
      std::memcpy(area + at, arg.c_str(), n + 1);
      for (const char* row : kRows) {
        const auto want = cd::member_sum(row, area + at, cd::SumPath::scalar);
        ASSERT_TRUE(want) << row;
        for (cd::SumPath path : kVectorPaths) {
          const auto got = cd::member_sum(row, area + at, path);
          if (!got) continue;  // a path this build or processor lacks
          ASSERT_EQ(*got, *want) << row << " path " << static_cast<int>(path) << " at " << at << ": \"" << arg << '"';
        }
      }
    }
  }
  EXPECT_EQ(cd::member_sum("WMOD10", "", cd::SumPath::scalar), 0);
}

#ifdef KORVEL_TEST_GUARD_PAGES
// An argument that starts right after an unmapped page or ends with its
// terminator on the last byte before one: no step may read beyond it.
TEST(CheckDigits, ArgumentsBetweenUnmappedPages) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  void* map = mmap(nullptr, 3 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(map, MAP_FAILED);
  char* const data = static_cast<char*>(map) + page;
  ASSERT_EQ(mprotect(map, page, PROT_NONE), 0);
  ASSERT_EQ(mprotect(data + page, page, PROT_NONE), 0);

  const Fn exports[] = {WMOD10, MOD10EVEN, MOD10ODD,  WMOD10PS,  WMOD10173, WMOD7319, WMOD10D13,
                        WMODCEP, WMOD11,   WDVM11,    WDVM11P,   WDVM11CR,  WBRA11,   WDVM11SAN,
                        WDVM11CEN, WBB11A, WDVM11HS,  MOD11,     WDVM11ED};
  std::mt19937 gen(31);
  for (std::size_t n = 0; n <= 300; ++n) {
    for (int kind = 0; kind < 2; ++kind) {
      const std::string arg = random_argument(gen, n, kind);
      for (char* at : {data + page - 1 - n, data}) {
        std::memcpy(at, arg.c_str(), n + 1);
        for (Fn fn : exports) {
          const std::string want = answer(fn(Arg(arg)));
          EXPECT_EQ(answer(fn(at)), want) << '"' << arg << '"';
        }
        for (const char* row : kRows)
          for (cd::SumPath path : kVectorPaths) cd::member_sum(row, at, path);
      }
    }
  }
  munmap(map, 3 * page);
}
#endif
