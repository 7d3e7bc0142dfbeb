// Text utilities, through the C ABI, and the two routines other families
// call directly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/buffers.h"
#include "korvel32.h"
#include "support.h"
#include "text/text.h"

namespace {

using korvel_test::answer;
using korvel_test::Arg;

TEST(Padleft, ZeroPadsToTheWidthAndNeverCuts) {
  struct Case {
    std::string cadeia, tamanho, want;
  } cases[] = {
      {"123", "6", "000123"}, {"123", "2", "123"}, {"123", "3", "123"}, {"", "2", "00"},
      {"7", " +3x", "007"},   {"7", "-4", "7"},    {"7", "", "7"},
  };
  for (const Case& c : cases) {
    Arg a(c.cadeia), n(c.tamanho);
    EXPECT_EQ(answer(PADLEFT(a, n)), c.want) << c.cadeia << " / " << c.tamanho;
  }
}

TEST(Padleft, WidthAboveTheBufferIsCapped) {
  Arg a("12"), n("100000");
  std::string got = answer(PADLEFT(a, n));
  EXPECT_EQ(got.size(), 511u);
  EXPECT_EQ(got, std::string(509, '0') + "12");
}

TEST(Zindex, FindsTheFirstPlaceAndStoresItInInd) {
  struct Case {
    std::string source, target;
    int want;
  } cases[] = {
      {"ABCABC", "CA", 2}, {"ABC", "", 0}, {"", "A", -1}, {"", "", -1},
      {"ABC", "ABCD", -1}, {"XXABC", "ABC", 2},
      // Only the first 99 characters of the source are searched.
      {std::string(99, 'x') + "A", "A", -1}, {std::string(98, 'x') + "A", "A", 98},
  };
  for (const Case& c : cases) {
    korvel::text::ind = 12345;
    EXPECT_EQ(korvel::text::zindex(c.source.c_str(), c.target.c_str()), c.want) << c.source;
    EXPECT_EQ(korvel::text::ind, c.want);
  }
}

TEST(Ltrim, AnswersInTheSharedBufferEvenFromIt) {
  EXPECT_EQ(answer(korvel::text::ltrim("   A B ")), "A B ");
  EXPECT_EQ(korvel::text::ltrim(""), korvel::Korvel32::bufcad);
  // An earlier answer in the same buffer as the argument.
  PADLEFT(Arg("  x"), Arg("5"));
  EXPECT_EQ(answer(korvel::text::ltrim(korvel::Korvel32::bufcad)), "00  x");
  EXPECT_EQ(answer(korvel::text::ltrim("    ")), "");
}

}  // namespace
