// Hosts that print in Portuguese, German or French set their locale, and
// with it the C runtime's decimal point becomes ",". The library's answers
// must not change with it.
//
// With KORVEL_TEST_LOCALE set, the whole test program runs under that
// locale: the answer tables of every family, written for the C locale,
// then show any answer that the locale changes. ctest runs the arithmetic,
// words and check-digit tables that way under each locale below.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "korvel32.h"
#include "support.h"

using korvel_test::answer;
using korvel_test::Arg;

namespace {

const char* const kCommaLocales[] = {"pt_BR.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"};

// Sets the locale for the whole program and fails unless the C runtime
// then really writes "," as its decimal point: a locale that is missing
// would leave the runtime in "C" and the test proving nothing.
::testing::AssertionResult enter(const char* name) {
  if (std::setlocale(LC_ALL, name) == nullptr)
    return ::testing::AssertionFailure()
           << "no locale " << name << " on this machine (scripts/deps.sh generates it)";
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", 2.5);
  if (std::string(text) != "2,5" || std::strtod("0,5", nullptr) != 0.5)
    return ::testing::AssertionFailure() << "the runtime's decimal point under " << name
                                         << " is not \",\" (it wrote " << text << ")";
  return ::testing::AssertionSuccess();
}

class LocaleEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (const char* name = std::getenv("KORVEL_TEST_LOCALE")) ASSERT_TRUE(enter(name));
  }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new LocaleEnvironment);

// Answers that the runtime's own conversions changed under a comma locale.
TEST(Locale, NumbersReadAndWrittenWithAPoint) {
  struct Case {
    const char* name;
    std::string (*call)();
    const char* want;
  };
  const Case cases[] = {
      {"MULTSTR", [] { return answer(MULTSTR(Arg("2.5"), Arg("3"))); }, "7"},
      {"DIVSTR", [] { return answer(DIVSTR(Arg("7.5"), Arg("2.5"))); }, "3"},
      {"ROUND", [] { return answer(ROUND(Arg("3.14159"), Arg("2"))); }, "3.14"},
      {"DIVISION", [] { return answer(DIVISION(Arg("10"), Arg("3"), Arg("2"))); }, "3.33"},
      {"CALC", [] {
         char a[32] = "1.5", op[32] = "+", b[32] = "1.25";
         return answer(CALC(a, op, b, Arg(""), Arg("")));
       }, "2.75"},
      {"WDVM11C9", [] { return answer(WDVM11C9(Arg("123456789"))); }, "5"},
      {"WDVM11C9", [] { return answer(WDVM11C9(Arg("12.5"))); }, "1"},
  };
  const std::string before = std::setlocale(LC_ALL, nullptr);
  for (const char* locale : kCommaLocales) {
    ASSERT_TRUE(enter(locale));
    for (const Case& c : cases) EXPECT_EQ(c.call(), c.want) << c.name << " under " << locale;
  }
  std::setlocale(LC_ALL, before.c_str());
}

}  // namespace
