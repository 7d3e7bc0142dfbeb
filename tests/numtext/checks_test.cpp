// The checks of the amounts, masks and arithmetic, through checked calls:
// for each check a call that trips it (its status and the heart of its
// reason) and calls that do not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "korvel.h"
#include "support/checked_shim.h"

namespace {

using korvel_test::checked_call;

struct Case {
  std::string name;
  std::vector<std::string> args;
  int status;
  std::string reason;  // a part of the reason; empty for a clean call
  std::string answer = "";  // the answer, when it matters
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name << " " << c.reason; }

class NumtextChecks : public ::testing::TestWithParam<Case> {};

TEST_P(NumtextChecks, StatusAndReason) {
  const Case& c = GetParam();
  korvel_test::Checked r = checked_call(c.name, c.args);
  EXPECT_EQ(r.status, c.status) << r.reason;
  if (c.status == KORVEL_OK) {
    EXPECT_EQ(r.reason, "");
  } else {
    EXPECT_EQ(r.reason.rfind(c.name + ": ", 0), 0u) << r.reason;
    EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
  }
  if (!c.answer.empty()) EXPECT_EQ(r.answer, c.answer);
}

const std::string k600Digits(600, '1');

INSTANTIATE_TEST_SUITE_P(
    Table, NumtextChecks,
    ::testing::Values(
        // The answer of a breached bound stays the export's.
        Case{"MASCARA", {"12345678", "ZZ.ZZ9,99"}, KORVEL_OUT_OF_BOUNDS,
             "MASCARA: the value has 8 digits and the mask 7 digit positions; the leftmost digit is cut",
             "23.456,78"},
        Case{"MASCARADIR", {"1234567", "9999"}, KORVEL_OUT_OF_BOUNDS, "3 leftmost digits are cut", "4567"},
        Case{"MASCARA", {"123456", "ZZZ.ZZ9,99"}, KORVEL_OK, "", "1.234,56"},
        Case{"MASCARA", {"ABC123", "AAA-999"}, KORVEL_OK, "", "ABC-123"},
        Case{"MASCARA", {std::string(300, '1'), "9(300)"}, KORVEL_OUT_OF_BOUNDS, "read by its first 255"},
        Case{"MASCARA", {"12", "9(1a)"}, KORVEL_REFUSED, "a character other than a digit", " "},
        Case{"MASCARADIR", {"12", "9(12"}, KORVEL_REFUSED, "not closed", " "},
        Case{"MASCARA", {"12", "9(1234)"}, KORVEL_REFUSED, "more than 3 digits"},
        Case{"MASCARA", {"12", std::string(256, '9')}, KORVEL_REFUSED, "256 characters, more than 255"},
        Case{"MASCARADIR", {"1", "9(200)9(100)"}, KORVEL_REFUSED, "300 digit positions"},
        Case{"MASCARA", {"1", "X(600)"}, KORVEL_REFUSED, "formats 600 characters"},
        // A mask of one literal blank answers one blank, and that is no refusal.
        Case{"MASCARADIR", {"", " "}, KORVEL_OK, "", " "},

        Case{"ADDSTR", {"123", "456", "5"}, KORVEL_OK, "", "00579"},
        Case{"ADDSTR", {"1", "1", "25"}, KORVEL_OUT_OF_BOUNDS, "the width 25 is above 18"},
        Case{"ADDSTR", {"12345", "1", "3"}, KORVEL_OUT_OF_BOUNDS, "first operand has 5 characters", "124"},
        Case{"ADDSTR", {"1", "1a", "3"}, KORVEL_OUT_OF_BOUNDS, "second operand holds \"a\""},
        Case{"ADDSTR", {"999", "1", "3"}, KORVEL_OUT_OF_BOUNDS, "leftmost digit is dropped", "000"},
        Case{"ADDSTR", {"1", "1", "x"}, KORVEL_REFUSED, "the width \"x\" is not a number"},
        Case{"ADDSTR", {"1", "1", "0"}, KORVEL_REFUSED, "the width is 0"},
        Case{"SUBSTR", {"500", "1", "4"}, KORVEL_OK, "", "0499"},
        Case{"SUBSTR", {"1", "2", "3"}, KORVEL_OUT_OF_BOUNDS, "ten's complement", "999"},

        Case{"VALNUM", {"R$ 1.234,56"}, KORVEL_OK, "", "123456"},
        Case{"VALNUM", {k600Digits}, KORVEL_OUT_OF_BOUNDS, "600 digits and the answer 511"},
        Case{"MULTSTR", {"2.5", "3"}, KORVEL_OK, "", "7"},
        Case{"MULTSTR", {"1e308", "1e308"}, KORVEL_REFUSED, "product is not a finite number"},
        Case{"DIVSTR", {"7", "2"}, KORVEL_OK, "", "3"},
        Case{"DIVSTR", {"7", "0"}, KORVEL_REFUSED, "the divisor \"0\" reads as 0"},

        Case{"ROUND", {"3.14159", "2"}, KORVEL_OK, "", "3.14"},
        Case{"ROUND", {" ", "2"}, KORVEL_OK, "", " "},
        Case{"ROUND", {"1.2", "-1"}, KORVEL_REFUSED, "the precision \"-1\" is negative"},
        Case{"ROUND", {"1." + std::string(120, '5'), "2"}, KORVEL_OUT_OF_BOUNDS, "read by its first 98"},
        Case{"DIVISION", {"10", "3", "2"}, KORVEL_OK, "", "3.33"},
        Case{"DIVISION", {"1", "0", "2"}, KORVEL_REFUSED, "0 in single precision"},
        Case{"DIVISION", {"1", "3", "-2"}, KORVEL_REFUSED, "negative"},
        Case{"DIVISION", {"1", std::string(100, '3'), "2"}, KORVEL_OUT_OF_BOUNDS, "the divisor has 100"},

        Case{"CALC", {"10", "/", "3", "*", "3"}, KORVEL_OK, "", "10.00"},
        Case{"CALC", {"5", "/", "0", "", ""}, KORVEL_REFUSED, "the divisor \"0\" of the first operation"},
        Case{"CALC", {"10", "/", "3", "/", "0"}, KORVEL_REFUSED, "the divisor \"0\" of the second operation"},
        Case{"CALC", {"1", "x", "1", "", ""}, KORVEL_REFUSED, "the operator \"x\""},
        Case{"CALC", {"*1", "+", "1", "", ""}, KORVEL_REFUSED, "the left operand \"*1\""},
        Case{"CALC", {"1", "+", "--1", "", ""}, KORVEL_REFUSED, "the right operand \"--1\""},
        Case{"CALC", {"-7", "%", "0.5", "", ""}, KORVEL_REFUSED, "0 once truncated"},
        Case{"CALC", {"1e10", "%", "3", "", ""}, KORVEL_REFUSED, "32-bit"},
        Case{"CALC", {"1e30", "*", "1", "", ""}, KORVEL_REFUSED, "more than 31 characters"},
        Case{"CALC", {"1", "+", "1" + std::string(31, '0'), "", ""}, KORVEL_OUT_OF_BOUNDS,
             "the third argument has 32 characters"},

        Case{"VALOREXTENSO", {"1001"}, KORVEL_OK, "", "mil e um"},
        Case{"VALOREXTENSO", {"000"}, KORVEL_OK, "", "zero"},
        Case{"VALOREXTENSO", {"abc"}, KORVEL_REFUSED, "holds no digit", "zero"},
        Case{"VALOREXTENSO", {std::string(58, '1')}, KORVEL_REFUSED, "58 digits", ""},
        Case{"EXTENSOMOEDA", {"12345", "real", "reais", "centavo", "centavos"}, KORVEL_OK, ""},
        Case{"EXTENSOMOEDA", {"0,00", "real", "reais", "centavo", "centavos"}, KORVEL_REFUSED,
             "no digit 1 to 9", " "},
        Case{"EXTENSOMOEDA", {std::string(60, '1'), "real", "reais", "centavo", "centavos"}, KORVEL_REFUSED,
             "whole part of the amount has 58 digits"},
        Case{"EXTENSOMOEDA", {k600Digits, "real", "reais", "centavo", "centavos"}, KORVEL_OUT_OF_BOUNDS,
             "600 digits"},
        Case{"EXTENSOMOEDA", {"201", "real", std::string(1020, 'r'), "centavo", "centavos"},
             KORVEL_OUT_OF_BOUNDS, "past its 1023 characters"},

        Case{"NUM2WORD", {"1234.56"}, KORVEL_OK, ""},
        Case{"NUM2WORD", {"1"}, KORVEL_OK, "", "ONE DOLLAR"},
        Case{"NUM2WORD", {"0.01"}, KORVEL_OK, "", "ONE CENT"},
        Case{"NUM2WORD", {"1,000.00"}, KORVEL_REFUSED, "holds \",\" before its decimal point"},
        Case{"NUM2WORD", {"123456789012.00"}, KORVEL_REFUSED, "12 digits before its decimal point"},
        Case{"NUM2WORD", {"0.00"}, KORVEL_REFUSED, "reads as 0"},
        Case{"NUM2WORD", {"12.-5"}, KORVEL_REFUSED, "negative number"},
        Case{"NUM2WORD", {"123456789.00"}, KORVEL_OUT_OF_BOUNDS, "NINE DOLLARS\""},
        Case{"NUM2WORD", {"77777777777.77"}, KORVEL_OUT_OF_BOUNDS, "cut after"},
        Case{"NUM2WORD", {"1." + std::string(120, '0')}, KORVEL_OUT_OF_BOUNDS, "read by its first 99"}));

}  // namespace
