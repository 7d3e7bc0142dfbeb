// The checks of the amounts, masks and arithmetic, through checked calls:
// for each check a call that trips it (its status and the heart of its
// reason) and calls that do not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "korvel.h"
#include "support/checks_table.h"

namespace {

using korvel_test::CheckCase;

// Adds nothing to the shared fixture but gives this table a suite name of its own. GoogleTest ties
// a suite name to one fixture class, so another table built on CheckTable in the same program
// needs its own derived class and name. The parameter is one CheckCase, which makes each row a
// separate test: a failing row does not keep the later ones from running.
class NumtextChecks : public korvel_test::CheckTable {};

// A row gives the function, its arguments, the expected status, a piece of the reason and, in many
// rows, the answer. KORVEL_OK rows carry an empty reason. KORVEL_OUT_OF_BOUNDS goes with calls
// that still produce a result, such as MASCARADIR cutting "1234567" to "4567" for a mask of four
// positions. KORVEL_REFUSED rows that name an answer expect a blank, "zero" or an empty text. A
// row that leaves the answer out states no expectation for it.
TEST_P(NumtextChecks, StatusAndReason) { korvel_test::expect_check(GetParam()); }

// Shared by two rows that meet different limits. VALNUM can answer with 511 digits, so 600 is out
// of bounds, while EXTENSOMOEDA refuses the amount outright. Keep the length above 511 if it is
// changed, or the VALNUM row no longer trips its check; both rows also quote the number 600 in
// their reasons, so those texts must change with it.
const std::string k600Digits(600, '1');

// Several expected answers follow from cut or wrapped digits. ADDSTR of 999 and 1 in width 3 makes
// 1000 and drops the leading 1, leaving "000"; with "12345" it reads only "123", so adding 1 gives
// "124". SUBSTR of 1 and 2 gives -1, written as 1000 - 1 = "999". MULTSTR and DIVSTR drop the
// fraction: 7.5 becomes "7" and 3.5 becomes "3". EXTENSOMOEDA takes the last two digits as cents,
// so 60 digits leave a whole part of 58, and "201" is two units and one cent, which brings in the
// long plural that overruns the answer.
INSTANTIATE_TEST_SUITE_P(
    Table, NumtextChecks,
    ::testing::Values(
        // The answer of a breached bound stays the export's.
        CheckCase{"MASCARA", {"12345678", "ZZ.ZZ9,99"}, KORVEL_OUT_OF_BOUNDS,
             "MASCARA: the value has 8 digits and the mask 7 digit positions; the leftmost digit is cut",
             "23.456,78"},
        CheckCase{"MASCARADIR", {"1234567", "9999"}, KORVEL_OUT_OF_BOUNDS, "3 leftmost digits are cut", "4567"},
        CheckCase{"MASCARA", {"123456", "ZZZ.ZZ9,99"}, KORVEL_OK, "", "1.234,56"},
        CheckCase{"MASCARA", {"ABC123", "AAA-999"}, KORVEL_OK, "", "ABC-123"},
        CheckCase{"MASCARA", {std::string(300, '1'), "9(300)"}, KORVEL_REFUSED, "read by its first 255"},
        CheckCase{"MASCARA", {"12", "9(1a)"}, KORVEL_REFUSED, "a character other than a digit", " "},
        CheckCase{"MASCARADIR", {"12", "9(12"}, KORVEL_REFUSED, "not closed", " "},
        CheckCase{"MASCARA", {"12", "9(1234)"}, KORVEL_REFUSED, "more than 3 digits"},
        CheckCase{"MASCARA", {"12", std::string(256, '9')}, KORVEL_REFUSED, "256 characters, more than 255"},
        CheckCase{"MASCARADIR", {"1", "9(200)9(100)"}, KORVEL_REFUSED, "300 digit positions"},
        CheckCase{"MASCARA", {"1", "X(600)"}, KORVEL_REFUSED, "formats 600 characters"},
        // A mask of one literal blank answers one blank, and that is no refusal.
        CheckCase{"MASCARADIR", {"", " "}, KORVEL_OK, "", " "},

        CheckCase{"ADDSTR", {"123", "456", "5"}, KORVEL_OK, "", "00579"},
        CheckCase{"ADDSTR", {"1", "1", "25"}, KORVEL_OUT_OF_BOUNDS, "the width 25 is above 18"},
        CheckCase{"ADDSTR", {"12345", "1", "3"}, KORVEL_OUT_OF_BOUNDS, "first operand has 5 characters", "124"},
        CheckCase{"ADDSTR", {"1", "1a", "3"}, KORVEL_OUT_OF_BOUNDS, "second operand holds \"a\""},
        CheckCase{"ADDSTR", {"999", "1", "3"}, KORVEL_OUT_OF_BOUNDS, "leftmost digit is dropped", "000"},
        CheckCase{"ADDSTR", {"1", "1", "x"}, KORVEL_REFUSED, "the width \"x\" is not a number"},
        CheckCase{"ADDSTR", {"1", "1", "0"}, KORVEL_REFUSED, "the width is 0"},
        CheckCase{"SUBSTR", {"500", "1", "4"}, KORVEL_OK, "", "0499"},
        CheckCase{"SUBSTR", {"1", "2", "3"}, KORVEL_OUT_OF_BOUNDS, "ten's complement", "999"},

        CheckCase{"VALNUM", {"R$ 1.234,56"}, KORVEL_OK, "", "123456"},
        CheckCase{"VALNUM", {k600Digits}, KORVEL_OUT_OF_BOUNDS, "600 digits and the answer 511"},
        CheckCase{"MULTSTR", {"2.5", "3"}, KORVEL_OK, "", "7"},
        CheckCase{"MULTSTR", {"1e308", "1e308"}, KORVEL_REFUSED, "product is not a finite number"},
        CheckCase{"DIVSTR", {"7", "2"}, KORVEL_OK, "", "3"},
        CheckCase{"DIVSTR", {"7", "0"}, KORVEL_REFUSED, "the divisor \"0\" reads as 0"},

        CheckCase{"ROUND", {"3.14159", "2"}, KORVEL_OK, "", "3.14"},
        CheckCase{"ROUND", {" ", "2"}, KORVEL_OK, "", " "},
        CheckCase{"ROUND", {"1.2", "-1"}, KORVEL_REFUSED, "the precision \"-1\" is negative"},
        CheckCase{"ROUND", {"1." + std::string(120, '5'), "2"}, KORVEL_OUT_OF_BOUNDS, "read by its first 98"},
        CheckCase{"DIVISION", {"10", "3", "2"}, KORVEL_OK, "", "3.33"},
        CheckCase{"DIVISION", {"1", "0", "2"}, KORVEL_REFUSED, "0 in single precision"},
        CheckCase{"DIVISION", {"1", "3", "-2"}, KORVEL_REFUSED, "negative"},
        CheckCase{"DIVISION", {"1", std::string(100, '3'), "2"}, KORVEL_OUT_OF_BOUNDS, "the divisor has 100"},

        CheckCase{"CALC", {"10", "/", "3", "*", "3"}, KORVEL_OK, "", "10.00"},
        CheckCase{"CALC", {"5", "/", "0", "", ""}, KORVEL_REFUSED, "the divisor \"0\" of the first operation"},
        CheckCase{"CALC", {"10", "/", "3", "/", "0"}, KORVEL_REFUSED, "the divisor \"0\" of the second operation"},
        CheckCase{"CALC", {"1", "x", "1", "", ""}, KORVEL_REFUSED, "the operator \"x\""},
        CheckCase{"CALC", {"*1", "+", "1", "", ""}, KORVEL_REFUSED, "the left operand \"*1\""},
        CheckCase{"CALC", {"1", "+", "--1", "", ""}, KORVEL_REFUSED, "the right operand \"--1\""},
        CheckCase{"CALC", {"-7", "%", "0.5", "", ""}, KORVEL_REFUSED, "0 once truncated"},
        CheckCase{"CALC", {"1e10", "%", "3", "", ""}, KORVEL_REFUSED, "32-bit"},
        CheckCase{"CALC", {"1e30", "*", "1", "", ""}, KORVEL_REFUSED, "more than 31 characters"},
        CheckCase{"CALC", {"1", "+", "1" + std::string(31, '0'), "", ""}, KORVEL_REFUSED,
             "the third argument has 32 characters"},

        CheckCase{"VALOREXTENSO", {"1001"}, KORVEL_OK, "", "mil e um"},
        CheckCase{"VALOREXTENSO", {"000"}, KORVEL_OK, "", "zero"},
        CheckCase{"VALOREXTENSO", {"abc"}, KORVEL_REFUSED, "holds no digit", "zero"},
        CheckCase{"VALOREXTENSO", {std::string(58, '1')}, KORVEL_REFUSED, "58 digits", ""},
        CheckCase{"EXTENSOMOEDA", {"12345", "real", "reais", "centavo", "centavos"}, KORVEL_OK, ""},
        CheckCase{"EXTENSOMOEDA", {"0,00", "real", "reais", "centavo", "centavos"}, KORVEL_REFUSED,
             "no digit 1 to 9", " "},
        CheckCase{"EXTENSOMOEDA", {std::string(60, '1'), "real", "reais", "centavo", "centavos"}, KORVEL_REFUSED,
             "whole part of the amount has 58 digits"},
        CheckCase{"EXTENSOMOEDA", {k600Digits, "real", "reais", "centavo", "centavos"}, KORVEL_REFUSED,
             "600 digits"},
        CheckCase{"EXTENSOMOEDA", {"201", "real", std::string(1020, 'r'), "centavo", "centavos"},
             KORVEL_OUT_OF_BOUNDS, "past its 1023 characters"},

        CheckCase{"NUM2WORD", {"1234.56"}, KORVEL_OK, ""},
        CheckCase{"NUM2WORD", {"1"}, KORVEL_OK, "", "ONE DOLLAR"},
        CheckCase{"NUM2WORD", {"0.01"}, KORVEL_OK, "", "ONE CENT"},
        CheckCase{"NUM2WORD", {"1,000.00"}, KORVEL_REFUSED, "holds \",\" before its decimal point"},
        CheckCase{"NUM2WORD", {"123456789012.00"}, KORVEL_REFUSED, "12 digits before its decimal point"},
        CheckCase{"NUM2WORD", {"0.00"}, KORVEL_REFUSED, "reads as 0"},
        CheckCase{"NUM2WORD", {"12.-5"}, KORVEL_REFUSED, "negative number"},
        CheckCase{"NUM2WORD", {"123456789.00"}, KORVEL_OUT_OF_BOUNDS, "NINE DOLLARS\""},
        CheckCase{"NUM2WORD", {"77777777777.77"}, KORVEL_OUT_OF_BOUNDS, "cut after"},
        CheckCase{"NUM2WORD", {"1." + std::string(120, '0')}, KORVEL_OUT_OF_BOUNDS, "read by its first 99"}));

}  // namespace
