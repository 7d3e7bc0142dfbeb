// The checks of the text utilities, through checked calls: for each check
// a call that trips it (its status and the heart of its reason) and calls
// that do not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "korvel.h"
#include "support/checks_table.h"

namespace {

using korvel_test::CheckCase;

// Gives the table below a suite name of its own. Every row becomes a separate test, so a row that
// fails does not stop the rows after it.
class TextChecks : public korvel_test::CheckTable {};

// The row carries both the call and what is expected of it, so a new check needs only a new row
// here, not a new test body.
TEST_P(TextChecks, StatusAndReason) { korvel_test::expect_check(GetParam()); }

// 600 characters are past the 511 bound that many rows name, and the ALINHA row also expects this
// length itself in the reason, so changing it means changing that text.
const std::string k600(600, 'A');
// 300 lies between two bounds: it trips those at 255 and 256 (TAMCPO, LEFT0, LEFTSTARS) but is
// below 511. The EXTCAD row repeats the length in its reason, and the RIGHT row needs a text
// longer than the 280 characters it asks for.
const std::string k300(300, 'A');

// A row holds the function, its arguments, the status, a part of the reason and, where given, the
// answer. An out-of-bounds call can still have an answer: LENG of 120 characters gives 98. Lengths
// in the reasons follow from the arguments: INSBRANCO adds its blanks after every character, so
// 100 characters with 2 blanks each would make 300, while INSCAR fills only the 99 gaps between
// them, 100 + 99 * 2 = 298. GETSTR accepts the position just past the end (7 in a text of 6,
// answered empty) and trips at 9.
INSTANTIATE_TEST_SUITE_P(
    Table, TextChecks,
    ::testing::Values(
        // Texts read by their first characters only, one case for each bound.
        CheckCase{"ALIGN", {"AB  ", "1"}, KORVEL_OK, "", "  AB"},
        CheckCase{"ALINHA", {k600, "1"}, KORVEL_OUT_OF_BOUNDS, "600 characters and is read by its first 511"},
        CheckCase{"CHANGECHAR", {k600, "A", "B"}, KORVEL_OUT_OF_BOUNDS, "first 511"},
        CheckCase{"LOWCAD", {k600, "1"}, KORVEL_OUT_OF_BOUNDS, "first 511"},
        CheckCase{"LTRIMM", {k600, }, KORVEL_OUT_OF_BOUNDS, "first 511"},
        CheckCase{"RTRIMM", {"AB  "}, KORVEL_OK, "", "AB"},
        CheckCase{"RTRIMM", {k600}, KORVEL_OUT_OF_BOUNDS, "first 511"},
        CheckCase{"LEFT0", {k300}, KORVEL_OUT_OF_BOUNDS, "first 256"},
        CheckCase{"LEFTSTARS", {"00012,50"}, KORVEL_OK, "", "***12,50"},
        CheckCase{"LEFTSTARS", {k300}, KORVEL_OUT_OF_BOUNDS, "first 256"},
        CheckCase{"VIRGULA", {std::string(101, '1')}, KORVEL_OUT_OF_BOUNDS, "first 100"},
        CheckCase{"ISZIPCODE", {std::string(99, ' ') + "12345"}, KORVEL_OUT_OF_BOUNDS, "first 98"},
        CheckCase{"TAMCPO", {k300}, KORVEL_OUT_OF_BOUNDS, "measured by its first 255"},
        CheckCase{"LENG", {"ABC"}, KORVEL_OK, "", "3"},
        CheckCase{"LENG", {std::string(120, 'x')}, KORVEL_OUT_OF_BOUNDS, "counts at most 98", "98"},
        CheckCase{"INDEX", {"ABCABC", "CA"}, KORVEL_OK, "", "2"},
        CheckCase{"INDEX", {"ABC", ""}, KORVEL_OK, "", "0"},
        CheckCase{"INDEX", {std::string(120, 'x') + "Z", "Z"}, KORVEL_OUT_OF_BOUNDS, "first 99", "-1"},
        CheckCase{"INDEX", {"x", std::string(100, 'x')}, KORVEL_OUT_OF_BOUNDS, "the text to find has 100"},
        CheckCase{"ULTCAD", {"A/B/", "/"}, KORVEL_OK, "", "B"},
        CheckCase{"ULTCAD", {k600, ";"}, KORVEL_OUT_OF_BOUNDS, "cut to its first 511, in place too"},

        CheckCase{"CESPE", {"3"}, KORVEL_OK, "", "   1"},
        CheckCase{"CESPE", {"a"}, KORVEL_OK, "", "1"},
        CheckCase{"CESPE", {"-"}, KORVEL_OUT_OF_BOUNDS, "\"-\" is neither a digit nor a letter", "1"},
        CheckCase{"CESPE", {""}, KORVEL_OUT_OF_BOUNDS, "the text is empty"},
        CheckCase{"CHR", {"65"}, KORVEL_OK, "", "A"},
        CheckCase{"CHR", {"256"}, KORVEL_OUT_OF_BOUNDS, "\"256\" is not a number from 1 to 255"},
        CheckCase{"CHR", {"6A"}, KORVEL_OUT_OF_BOUNDS, "from 1 to 255"},
        CheckCase{"COMPLABLANC", {"AB", "4"}, KORVEL_OK, "", "AB  "},
        CheckCase{"COMPLABLANC", {"AB", "x"}, KORVEL_OUT_OF_BOUNDS, "holds no number"},
        CheckCase{"COMPLABLANC", {"AB", "-1"}, KORVEL_OUT_OF_BOUNDS, "is negative"},
        CheckCase{"COMPLABLANC", {"AB", "300"}, KORVEL_OUT_OF_BOUNDS, "above 256"},
        CheckCase{"COMPLENG", {"ABC", "3"}, KORVEL_OK, "", "0"},
        CheckCase{"COMPLENG", {"ABC", "X"}, KORVEL_OUT_OF_BOUNDS, "holds no number; it is compared as 0", "1"},
        CheckCase{"COMPLENG", {"ABC", std::string(11, ' ') + "3"}, KORVEL_OUT_OF_BOUNDS, "first 11"},

        CheckCase{"EXTCAD", {";;A;;B", ";", "2"}, KORVEL_OK, "", "B"},
        CheckCase{"EXTCAD", {"A;B", ";", "3"}, KORVEL_OUT_OF_BOUNDS, "holds 2 items, fewer than 3", "A"},
        CheckCase{"EXTCAD", {";;", ";", "1"}, KORVEL_OUT_OF_BOUNDS, "holds no item"},
        CheckCase{"EXTCAD", {"A;B", ";", "0"}, KORVEL_OUT_OF_BOUNDS, "below 1"},
        CheckCase{"EXTCAD", {"A;" + k300, ";", "2"}, KORVEL_OUT_OF_BOUNDS, "item 2 has 300 characters"},
        CheckCase{"GETSTR", {"ABCDEF", "5", "9"}, KORVEL_OK, "", "EF"},
        CheckCase{"GETSTR", {"ABCDEF", "7", "1"}, KORVEL_OK, "", ""},
        CheckCase{"GETSTR", {"ABCDEF", "0", "2"}, KORVEL_OUT_OF_BOUNDS, "reads as 0, below 1"},
        CheckCase{"GETSTR", {"ABCDEF", "9", "2"}, KORVEL_OUT_OF_BOUNDS, "past the end of the 6-character text"},
        CheckCase{"GETSTR", {"ABCDEF", "1", "2x"}, KORVEL_OUT_OF_BOUNDS, "the length \"2x\" is not a number"},
        CheckCase{"GETSTR", {k600, "1", "600"}, KORVEL_OUT_OF_BOUNDS, "the length 600 is above 511"},
        CheckCase{"INSBRANCO", {"ABC", "1"}, KORVEL_OK, "", "A B C "},
        CheckCase{"INSBRANCO", {std::string(100, 'A'), "2"}, KORVEL_OUT_OF_BOUNDS, "would have 300 characters"},
        CheckCase{"INSCAR", {"12 34  ", "-", "1"}, KORVEL_OK, "", "1-2  3-4"},
        CheckCase{"INSCAR", {std::string(100, 'A'), "-", "2"}, KORVEL_OUT_OF_BOUNDS, "would have 298 characters"},
        // An empty fill ends the answer at once: nothing to cut.
        CheckCase{"INSCAR", {std::string(300, 'A'), "", "2"}, KORVEL_OK, "", "A"},
        CheckCase{"LOSNOM", {"MARIA JOSE FULANO"}, KORVEL_OK, "", "MARIA JOSE"},
        CheckCase{"LOSNOM", {"Maria Jose Fulano"}, KORVEL_OUT_OF_BOUNDS, "lower-case letters", "Maria"},
        CheckCase{"NOVL", {"SP"}, KORVEL_OK, "", "21"},
        CheckCase{"NOVL", {"TO"}, KORVEL_OK, "", "22"},
        CheckCase{"NOVL", {"XX"}, KORVEL_OUT_OF_BOUNDS, "none of the 22", "22"},
        CheckCase{"NOVL", {"sp"}, KORVEL_OUT_OF_BOUNDS, "none of the 22"},
        // A reason stays one line of plain text whatever the argument holds.
        CheckCase{"NOVL", {"\n\xE9"}, KORVEL_OUT_OF_BOUNDS, "the state code \"\\x0A\\xE9\" is none"},
        CheckCase{"NOVL", {"SAO PAULO - SP"}, KORVEL_OUT_OF_BOUNDS, "not 2; the first code found in it is \"PA\", 12",
             "12"},
        CheckCase{"PADLEFT", {"123", "6"}, KORVEL_OK, "", "000123"},
        CheckCase{"PADLEFT", {"123", "600"}, KORVEL_OUT_OF_BOUNDS, "the width 600 is above 511"},
        CheckCase{"PADLEFT", {k600, "2"}, KORVEL_OUT_OF_BOUNDS, "first 511"},
        CheckCase{"RIGHT", {"ABC", "5"}, KORVEL_OK, "", "ABC"},
        CheckCase{"RIGHT", {"ERREUR", "6"}, KORVEL_OK, "", "ERREUR"},
        CheckCase{"RIGHT", {"ABC", "X"}, KORVEL_REFUSED, "holds no number; the answer is \"ERREUR\""},
        CheckCase{"RIGHT", {"ABC", "-1"}, KORVEL_OUT_OF_BOUNDS, "negative"},
        CheckCase{"RIGHT", {k300, "280"}, KORVEL_OUT_OF_BOUNDS, "would have 280 characters"},
        CheckCase{"SUR8NUM", {"-5"}, KORVEL_OK, "", "-0000005"},
        CheckCase{"SUR8NUM", {"x"}, KORVEL_REFUSED, "holds no number"},
        CheckCase{"SUR8NUM", {"123456789"}, KORVEL_REFUSED, "123456789 needs more than 8 characters"},
        CheckCase{"TILT", {"ABC", "TNR12", "90", "2"}, KORVEL_OK, "", "B"},
        CheckCase{"TILT", {"ABC", "TNR12", "90", "4"}, KORVEL_OUT_OF_BOUNDS, "past the end of the 3-character text"},
        CheckCase{"TILT", {"ABC", "TNR12", "90", "0"}, KORVEL_OUT_OF_BOUNDS, "below 1"},
        CheckCase{"TILT", {std::string(120, 'x'), "", "", "1"}, KORVEL_OUT_OF_BOUNDS, "first 98"}));

// The letter-case functions answer whole texts up to their buffers.
TEST(LetterCaseChecks, TextsUpToTheirBuffers) {
  // The longest text that each function answers whole, in characters without the closing NUL. The
  // Bounds test in letter_case_test.cpp holds the same ten limits for the direct calls, so a
  // buffer that changes its size has to be changed in both tables.
  const std::vector<std::pair<std::string, std::size_t>> longest = {
      {"CONVW2X", 511}, {"CONVX2W", 511}, {"MINMAI", 511}, {"MAIMIN", 511}, {"CHG", 511},
      {"MAIMINS", 511}, {"MAIMINT", 255}, {"UPLOW", 99},   {"LOWER", 99},  {"UPPER", 99}};
  // Both cases of each function are gathered first and handed over in one call at the end.
  std::vector<CheckCase> cases;
  // Two lengths on either side of the limit pin it exactly: a limit that shrank by one would fail
  // the first case, and one that grew by one would fail the second.
  for (const auto& [name, max] : longest) {
    // A text that just fits must pass with no reason at all; for LOWER that is 99 characters.
    cases.push_back({name, {std::string(max, 'a')}, korvel_test::kOk, ""});
    // One character more is the shortest text that trips the check. For LOWER, 100 characters must
    // give a reason that says the answer holds only the first 99, so the number in the message is
    // tested along with the status.
    cases.push_back({name, {std::string(max + 1, 'a')}, korvel_test::kOutside,
                     "the answer holds only the first " + std::to_string(max)});
  }
  // Nothing is called until here; the loop above only builds the table.
  korvel_test::expect_checks(cases);
}

}  // namespace
