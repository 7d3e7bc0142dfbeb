// The checks of the text utilities, through checked calls: for each check
// a call that trips it (its status and the heart of its reason) and calls
// that do not.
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

class TextChecks : public ::testing::TestWithParam<Case> {};

TEST_P(TextChecks, StatusAndReason) {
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

const std::string k600(600, 'A');
const std::string k300(300, 'A');

INSTANTIATE_TEST_SUITE_P(
    Table, TextChecks,
    ::testing::Values(
        // Texts read by their first characters only, one case for each bound.
        Case{"ALIGN", {"AB  ", "1"}, KORVEL_OK, "", "  AB"},
        Case{"ALINHA", {k600, "1"}, KORVEL_OUT_OF_BOUNDS, "600 characters and is read by its first 511"},
        Case{"CHANGECHAR", {k600, "A", "B"}, KORVEL_OUT_OF_BOUNDS, "first 511"},
        Case{"LOWCAD", {k600, "1"}, KORVEL_OUT_OF_BOUNDS, "first 511"},
        Case{"LTRIMM", {k600, }, KORVEL_OUT_OF_BOUNDS, "first 511"},
        Case{"RTRIMM", {"AB  "}, KORVEL_OK, "", "AB"},
        Case{"RTRIMM", {k600}, KORVEL_OUT_OF_BOUNDS, "first 511"},
        Case{"LEFT0", {k300}, KORVEL_OUT_OF_BOUNDS, "first 256"},
        Case{"LEFTSTARS", {"00012,50"}, KORVEL_OK, "", "***12,50"},
        Case{"LEFTSTARS", {k300}, KORVEL_OUT_OF_BOUNDS, "first 256"},
        Case{"VIRGULA", {std::string(101, '1')}, KORVEL_OUT_OF_BOUNDS, "first 100"},
        Case{"ISZIPCODE", {std::string(99, ' ') + "12345"}, KORVEL_OUT_OF_BOUNDS, "first 98"},
        Case{"TAMCPO", {k300}, KORVEL_OUT_OF_BOUNDS, "measured by its first 255"},
        Case{"LENG", {"ABC"}, KORVEL_OK, "", "3"},
        Case{"LENG", {std::string(120, 'x')}, KORVEL_OUT_OF_BOUNDS, "counts at most 98", "98"},
        Case{"INDEX", {"ABCABC", "CA"}, KORVEL_OK, "", "2"},
        Case{"INDEX", {"ABC", ""}, KORVEL_OK, "", "0"},
        Case{"INDEX", {std::string(120, 'x') + "Z", "Z"}, KORVEL_OUT_OF_BOUNDS, "first 99", "-1"},
        Case{"INDEX", {"x", std::string(100, 'x')}, KORVEL_OUT_OF_BOUNDS, "the text to find has 100"},
        Case{"ULTCAD", {"A/B/", "/"}, KORVEL_OK, "", "B"},
        Case{"ULTCAD", {k600, ";"}, KORVEL_OUT_OF_BOUNDS, "cut to its first 511, in place too"},

        Case{"CESPE", {"3"}, KORVEL_OK, "", "   1"},
        Case{"CESPE", {"a"}, KORVEL_OK, "", "1"},
        Case{"CESPE", {"-"}, KORVEL_OUT_OF_BOUNDS, "\"-\" is neither a digit nor a letter", "1"},
        Case{"CESPE", {""}, KORVEL_OUT_OF_BOUNDS, "the text is empty"},
        Case{"CHR", {"65"}, KORVEL_OK, "", "A"},
        Case{"CHR", {"256"}, KORVEL_OUT_OF_BOUNDS, "\"256\" is not a number from 1 to 255"},
        Case{"CHR", {"6A"}, KORVEL_OUT_OF_BOUNDS, "from 1 to 255"},
        Case{"COMPLABLANC", {"AB", "4"}, KORVEL_OK, "", "AB  "},
        Case{"COMPLABLANC", {"AB", "x"}, KORVEL_OUT_OF_BOUNDS, "holds no number"},
        Case{"COMPLABLANC", {"AB", "-1"}, KORVEL_OUT_OF_BOUNDS, "is negative"},
        Case{"COMPLABLANC", {"AB", "300"}, KORVEL_OUT_OF_BOUNDS, "above 256"},
        Case{"COMPLENG", {"ABC", "3"}, KORVEL_OK, "", "0"},
        Case{"COMPLENG", {"ABC", "X"}, KORVEL_OUT_OF_BOUNDS, "holds no number; it is compared as 0", "1"},
        Case{"COMPLENG", {"ABC", std::string(11, ' ') + "3"}, KORVEL_OUT_OF_BOUNDS, "first 11"},

        Case{"EXTCAD", {";;A;;B", ";", "2"}, KORVEL_OK, "", "B"},
        Case{"EXTCAD", {"A;B", ";", "3"}, KORVEL_OUT_OF_BOUNDS, "holds 2 items, fewer than 3", "A"},
        Case{"EXTCAD", {";;", ";", "1"}, KORVEL_OUT_OF_BOUNDS, "holds no item"},
        Case{"EXTCAD", {"A;B", ";", "0"}, KORVEL_OUT_OF_BOUNDS, "below 1"},
        Case{"EXTCAD", {"A;" + k300, ";", "2"}, KORVEL_OUT_OF_BOUNDS, "item 2 has 300 characters"},
        Case{"GETSTR", {"ABCDEF", "5", "9"}, KORVEL_OK, "", "EF"},
        Case{"GETSTR", {"ABCDEF", "7", "1"}, KORVEL_OK, "", ""},
        Case{"GETSTR", {"ABCDEF", "0", "2"}, KORVEL_OUT_OF_BOUNDS, "reads as 0, below 1"},
        Case{"GETSTR", {"ABCDEF", "9", "2"}, KORVEL_OUT_OF_BOUNDS, "past the end of the 6-character text"},
        Case{"GETSTR", {"ABCDEF", "1", "2x"}, KORVEL_OUT_OF_BOUNDS, "the length \"2x\" is not a number"},
        Case{"GETSTR", {k600, "1", "600"}, KORVEL_OUT_OF_BOUNDS, "the length 600 is above 511"},
        Case{"INSBRANCO", {"ABC", "1"}, KORVEL_OK, "", "A B C "},
        Case{"INSBRANCO", {std::string(100, 'A'), "2"}, KORVEL_OUT_OF_BOUNDS, "would have 300 characters"},
        Case{"INSCAR", {"12 34  ", "-", "1"}, KORVEL_OK, "", "1-2  3-4"},
        Case{"INSCAR", {std::string(100, 'A'), "-", "2"}, KORVEL_OUT_OF_BOUNDS, "would have 298 characters"},
        // An empty fill ends the answer at once: nothing to cut.
        Case{"INSCAR", {std::string(300, 'A'), "", "2"}, KORVEL_OK, "", "A"},
        Case{"LOSNOM", {"MARIA JOSE FULANO"}, KORVEL_OK, "", "MARIA JOSE"},
        Case{"LOSNOM", {"Maria Jose Fulano"}, KORVEL_OUT_OF_BOUNDS, "lower-case letters", "Maria"},
        Case{"NOVL", {"SP"}, KORVEL_OK, "", "21"},
        Case{"NOVL", {"TO"}, KORVEL_OK, "", "22"},
        Case{"NOVL", {"XX"}, KORVEL_OUT_OF_BOUNDS, "none of the 22", "22"},
        Case{"NOVL", {"sp"}, KORVEL_OUT_OF_BOUNDS, "none of the 22"},
        // A reason stays one line of plain text whatever the argument holds.
        Case{"NOVL", {"\n\xE9"}, KORVEL_OUT_OF_BOUNDS, "the state code \"\\x0A\\xE9\" is none"},
        Case{"NOVL", {"SAO PAULO - SP"}, KORVEL_OUT_OF_BOUNDS, "not 2; the first code found in it is \"PA\", 12",
             "12"},
        Case{"PADLEFT", {"123", "6"}, KORVEL_OK, "", "000123"},
        Case{"PADLEFT", {"123", "600"}, KORVEL_OUT_OF_BOUNDS, "the width 600 is above 511"},
        Case{"PADLEFT", {k600, "2"}, KORVEL_OUT_OF_BOUNDS, "first 511"},
        Case{"RIGHT", {"ABC", "5"}, KORVEL_OK, "", "ABC"},
        Case{"RIGHT", {"ERREUR", "6"}, KORVEL_OK, "", "ERREUR"},
        Case{"RIGHT", {"ABC", "X"}, KORVEL_REFUSED, "holds no number; the answer is \"ERREUR\""},
        Case{"RIGHT", {"ABC", "-1"}, KORVEL_OUT_OF_BOUNDS, "negative"},
        Case{"RIGHT", {k300, "280"}, KORVEL_OUT_OF_BOUNDS, "would have 280 characters"},
        Case{"SUR8NUM", {"-5"}, KORVEL_OK, "", "-0000005"},
        Case{"SUR8NUM", {"x"}, KORVEL_REFUSED, "holds no number"},
        Case{"SUR8NUM", {"123456789"}, KORVEL_REFUSED, "123456789 needs more than 8 characters"},
        Case{"TILT", {"ABC", "TNR12", "90", "2"}, KORVEL_OK, "", "B"},
        Case{"TILT", {"ABC", "TNR12", "90", "4"}, KORVEL_OUT_OF_BOUNDS, "past the end of the 3-character text"},
        Case{"TILT", {"ABC", "TNR12", "90", "0"}, KORVEL_OUT_OF_BOUNDS, "below 1"},
        Case{"TILT", {std::string(120, 'x'), "", "", "1"}, KORVEL_OUT_OF_BOUNDS, "first 98"}));

}  // namespace
