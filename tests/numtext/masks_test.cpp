// Edit masks, through the C ABI.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "frame/session.h"
#include "korvel32.h"
#include "support.h"

namespace {

using korvel_test::answer;
using korvel_test::Arg;

std::string mascara(const std::string& orig, const std::string& form) {
  return answer(MASCARA(Arg(orig), Arg(form)));
}
std::string mascaradir(const std::string& orig, const std::string& form) {
  return answer(MASCARADIR(Arg(orig), Arg(form)));
}

struct Case {
  std::string orig, form, left, full;
};

TEST(Masks, AnswersOfBothFunctions) {
  const Case cases[] = {
      {"123456", "ZZZ.ZZ9,99", "1.234,56", "  1.234,56"},
      {"5", "ZZZ.ZZ9,99", "0,05", "      0,05"},
      {"", "ZZZ.ZZ9,99", "0,00", "      0,00"},
      {"0", "ZZZ.ZZZ", "", "       "},
      {"1000", "ZZZ.ZZ9", "1.000", "  1.000"},
      {"123456", "***.**9,99", "**1.234,56", "**1.234,56"},
      {"5", "***.**9,99", "******0,05", "******0,05"},
      {"123456", "$$$.$$9,99", "$1.234,56", " $1.234,56"},
      {"12345", "$$$.$$9,99", "$123,45", "   $123,45"},
      {"1234567", "$$$.$$9,99", "$12.345,67", "$12.345,67"},
      {"5", "$$$.$$9,99", "0,05", "      0,05"},
      {"12345678901", "9(3).9(3).9(3)-9(2)", "123.456.789-01", "123.456.789-01"},
      {"1234567", "Z(7)9,99", "12345,67", "   12345,67"},
      {"123", "99/99", "01/23", "01/23"},
      {"1234", "999999", "001234", "001234"},
      {"1234567", "9999", "4567", "4567"},
      {"123456789", "Z(3)^.ZZ9", "456.789", "456.789"},
      {"120", "9(0)99", "20", "20"},
      {"ABC123", "AAA-999", "ABC-123", "ABC-123"},
      {"AB1", "AAA", "AB ", "AB "},
      {"ab1", "aaX", "ab1", "ab1"},
      // A "^" at the very end escapes the end of the mask: it shows where the
      // literal rule replaces a literal there, and adds nothing otherwise.
      {"12", "99^", "12", "12"},
      {"0", "ZZ^", "", "   "},
      {"0", "**^", "***", "***"},
      {"0", "$$^", "", "   "},
      {"5", "ZZ^", "5", " 5"},
      {"0", "Z(3)^", "", "    "},  // a repeated position governs the literal itself
      {"10", "Z9^", "10", "10"},
      {"0", "^", "", ""},  // before any position a literal stands as it is
      {"12", "99^^", "12^", "12^"},
      {"1", "9()9", "01", "01"},
      {"12", "^99", "92", "92"},
      {"123", "9^(2)", "3(2)", "3(2)"},
      // A literal before the first position stands as it is.
      {"1199998888", "(99) 9999-9999", "(11) 9999-8888", "(11) 9999-8888"},
      // A value with other characters is laid in from its first one; what is
      // left of the mask shows as for blanks.
      {"1A", "9999", "1   ", "1   "},
      {"AB", "XXXX", "AB  ", "AB  "},
      {"A1", "**9", "*1 ", "*1 "},
      // A and X positions do not count for the alignment of a digit value.
      {"12", "XX99", "12  ", "12  "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mascara(c.orig, c.form), c.left) << c.orig << " / " << c.form;
    EXPECT_EQ(mascaradir(c.orig, c.form), c.full) << c.orig << " / " << c.form;
  }
}

TEST(Masks, BadMasksAndBoundsGiveTheErrorAnswerInBufcad) {
  const std::string bad[] = {
      "9(1234)", "9(1a)", "9(12", "9(", "Z(-1)",
      std::string(256, '9'),     // a mask longer than 255 characters
      "9(256)",                  // more digit positions than a value can fill
      "9(200)Z(56)",             //   also when they add up
      "X(512)",                  // more output than the buffer holds
      "X(300)X(212)", "X(500)" + std::string(12, '-'),
  };
  for (const std::string& form : bad) {
    EXPECT_EQ(MASCARA(Arg("12"), Arg(form)), korvel::current().Korvel32.bufcad) << form;
    EXPECT_EQ(answer(korvel::current().Korvel32.bufcad), " ") << form;
    EXPECT_EQ(MASCARADIR(Arg("12"), Arg(form)), korvel::current().Korvel32.bufcad) << form;
    EXPECT_EQ(answer(korvel::current().Korvel32.bufcad), " ") << form;
  }
  // Just inside the bounds.
  EXPECT_EQ(mascaradir("1", std::string(255, '9')), std::string(254, '0') + "1");
  EXPECT_EQ(mascaradir("7", "9(255)"), std::string(254, '0') + "7");
  EXPECT_EQ(mascaradir("", "X(511)"), std::string(511, ' '));
  // The escaped end adds nothing where a literal would stand as it is, and
  // a blank past the 511th character is cut.
  EXPECT_EQ(mascaradir("", "X(511)^"), std::string(511, ' '));
  EXPECT_EQ(mascaradir("0", "Z(255)X(256)^"), std::string(511, ' '));
  // A value longer than 255 characters is taken by its first 255.
  EXPECT_EQ(mascaradir(std::string(255, '1') + "2", "9(3)"), "111");
}

TEST(Masks, SharedBuffers) {
  const char* full = MASCARADIR(Arg("123"), Arg("9999"));
  EXPECT_EQ(full, korvel::current().Korvel32.destX);
  const char* left = MASCARA(Arg("5"), Arg("ZZ9"));
  EXPECT_EQ(left, korvel::current().Korvel32.bufcad);
  EXPECT_EQ(answer(full), "  5");  // MASCARA writes destX on its way
  // An earlier answer as the value or the mask.
  EXPECT_EQ(answer(MASCARADIR(korvel::current().Korvel32.destX, Arg("XX9XX"))), "  5  ");
  EXPECT_EQ(answer(MASCARA(Arg("12"), korvel::current().Korvel32.bufcad)), "5");
}

// Random digit values through random masks: MASCARADIR always answers the
// mask's full width (every position and literal), and MASCARA is that text
// without its leading blanks.
TEST(Masks, FullWidthAndLeftTrimOverRandomMasks) {
  std::mt19937 rng(20261222);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const std::string positions = "9Zz*$AaXx";
  // "(" right after a position would be a repeat count: it comes escaped only.
  const std::string literals = ".,-/ )R";
  for (int round = 0; round < 2000; ++round) {
    std::string form;
    std::size_t width = 0;
    int items = 1 + pick(8);
    for (int i = 0; i < items; ++i) {
      switch (pick(4)) {
        case 0:
        case 1: {
          form += positions[pick(static_cast<int>(positions.size()))];
          int rep = 1;
          if (pick(3) == 0) {
            rep = pick(13);
            form += "(" + std::to_string(rep) + ")";
          }
          width += static_cast<std::size_t>(rep);
          break;
        }
        case 2:
          form += literals[pick(static_cast<int>(literals.size()))];
          ++width;
          break;
        default:
          form += "^";
          const std::string escaped = positions + literals + "(^";
          form += escaped[pick(static_cast<int>(escaped.size()))];
          ++width;
          break;
      }
    }
    std::string orig;
    for (int n = pick(20); n > 0; --n) orig += static_cast<char>('0' + pick(10));

    std::string full = mascaradir(orig, form);
    ASSERT_EQ(full.size(), width) << orig << " / " << form << " -> \"" << full << "\"";
    std::size_t first = full.find_first_not_of(' ');
    EXPECT_EQ(mascara(orig, form), first == std::string::npos ? "" : full.substr(first))
        << orig << " / " << form;
  }
}

}  // namespace
