#include <string>
#include <vector>

#include "support/checks_table.h"

using namespace korvel_test;

namespace {

// The count of 260 is within the 300 characters supplied, so that row meets the limit of 252 and
// not the rule about counts beyond the data. The literal "\x01" "AB1234cd" is in two parts because
// a hex escape takes in all the hex digits that follow it.
TEST(BarcodeChecks, Code128) {
  expect_checks({
      {"COD128A", {"ABC123", "6"}, kOk, ""},
      {"COD128A", {"ABC", "x"}, kOutside, "the count \"x\" is not a number; it reads as 0"},
      {"COD128A", {"ABC", "-1"}, kOutside, "the count -1 is below 0"},
      {"COD128A", {"ABC", "5"}, kOutside, "the count 5 is beyond the 3 characters of the data; 3 are encoded"},
      {"COD128A", {"AbC", "3"}, kOutside, "character 2 ('b') is outside space to '_'"},
      {"COD128A", {std::string(300, 'A'), "260"}, kOutside, "beyond the 252 characters that fit"},
      {"BAR128B", {"abc", "0", "0"}, kOk, ""},
      {"BAR128B", {"", "0", "0"}, kRefused, "the data is empty; no symbol is made"},
      {"BAR128B", {"a\x01", "0", "0"}, kRefused, "character 2 (the byte 0x01) is not in code set B"},
      {"BAR128B", {std::string(251, 'a'), "0", "0"}, kOutside, "has 251 characters; at most 250 fit"},
      {"BARC128TT", {"AB1234", "0", "0"}, kOk, ""},
      {"BARC128TT", {"\x01" "AB1234cd", "0", "0"}, kOk, ""},
      {"BARC128TT", {"", "1", "0"}, kRefused, "the data is empty"},
      {"BARC128TT", {"a\x80", "0", "0"}, kRefused, "character 2 (the byte 0x80) is not in code sets A and B"},
      {"BARC128TT", {std::string(126, 'a'), "0", "0"}, kOutside, "at most 125 fit"},
      {"BARC128XER", {"12345678"}, kOk, ""},
      {"BARC128XER", {" 123"}, kNull, "character 1 (' ') is not a digit; no text is made"},
      {"BARC128XER", {""}, kRefused, "the data is empty"},
      {"BARC128XER", {std::string(126, '1')}, kOutside, "at most 125 fit"},
  });
}

// An odd count makes the last pair take one more character. With "12345" and 3 that is character
// 4, which exists, so the status is kOutside; with "123" and 3 there is none, so it is kRefused.
// Positions for DECODEWN include the '<': the first group is characters 2 to 6, the bad one 7 to
// 11. The 130 letters of the last row are 26 whole groups, which leaves the length as its one
// complaint.
TEST(BarcodeChecks, InterleavedTwoOfFive) {
  expect_checks({
      {"I2OF5", {"1234", "4"}, kOk, ""},
      {"I2OF5", {"1234", "0004"}, kOk, ""},
      {"I2OF5", {"12a4", "4"}, kRefused, "the pair at characters 3 and 4 (\"a4\") holds a non-digit"},
      {"I2OF5", {"123", "3"}, kRefused, "the last pair reaches past the end of the data"},
      {"I2OF5", {"", "0"}, kRefused, "the last pair reaches past the end of the data"},
      {"I2OF5", {"abc", "44"}, kOutside, "the count 44 is beyond the 3 characters of the data; no text is made"},
      {"I2OF5", {"1234", "x"}, kOutside, "the count \"x\" is not a number of one to five digits; it reads as 0"},
      {"I2OF5", {"12345", "3"}, kOutside, "the count 3 is odd; the last pair also takes character 4"},
      {"I2OF5", {std::string(1100, '1'), "1020"}, kOutside, "the count 1020 is above 1018"},
      {"I2OF5C", {"9967", "4"}, kOk, ""},
      {"I2OF5C", {"9-67", "4"}, kRefused, "holds a non-digit"},
      {"CODEWN", {"1234"}, kOk, ""},
      {"CODEWN", {"9"}, kOk, ""},
      {"CODEWN", {"12x4"}, kNull, "character 3 ('x') is not a digit"},
      {"CODEWN", {""}, kOutside, "the data is empty"},
      {"CODEWN", {std::string(203, '1')}, kOutside, "at most 202 fit"},
      {"DECODEWN", {"<nWwNn>"}, kOk, ""},
      {"DECODEWN", {"<>"}, kOk, ""},
      {"DECODEWN", {"nWwNn"}, kRefused, "does not begin with '<' and end with '>'; the answer is a blank"},
      {"DECODEWN", {"<nWwNnnnnnn>"}, kRefused, "the letters at characters 7 to 11 (\"nnnnn\") are not the bars"},
      {"DECODEWN", {"<nWwNnxW>"}, kOutside, "the 7 letters between the frame are not whole groups of five; the last 2"},
      {"DECODEWN", {"<" + std::string(130, 'n') + ">"}, kOutside, "at most 127 are read"},
  });
}

// EAN-13 weighs the digits 1 and 3 in turn: 590123412345 gives 17 + 3 x 22 = 83, so 7 completes it
// to 90. EAN-8 starts with 3: 9638507 gives 86, hence 4. The same kind of fault has different
// statuses: a non-digit is kRefused for EAN13 and kOutside for EAN8.
TEST(BarcodeChecks, EanAndUpc) {
  expect_checks({
      {"EAN13", {"590123412345"}, kOk, ""},
      {"EAN13", {"5901234123457"}, kOk, ""},
      {"EAN13", {"5901234123450"}, kOutside, "the thirteenth digit '0' is not the check digit '7'"},
      {"EAN13", {"12345678901"}, kRefused, "the code has 11 characters, not 12 or 13; the answer is a blank"},
      {"EAN13", {"59012341234a"}, kRefused, "character 12 ('a') is not a digit"},
      {"EAN8", {"1234567", "7"}, kOk, ""},
      {"EAN8", {"96385074", "8"}, kOk, ""},
      {"EAN8", {"96385070", "8"}, kOutside, "the eighth digit '0' is not the check digit '4'"},
      {"EAN8", {"1234567", "6"}, kOutside, "the count \"6\" is not 7 or 8"},
      {"EAN8", {"12345", "7"}, kOutside, "the data has 5 characters and the count asks for 7"},
      {"EAN8", {"12a4567", "7"}, kOutside, "character 3 ('a') is not a digit"},
      {"MODUPC", {"03600029145"}, kOk, ""},
      {"MODUPC", {""}, kOk, ""},
      {"MODUPC", {std::string(16, '1')}, kOutside, "only the first 15 are read"},
      {"MODUPC", {"0360a"}, kOutside, "character 5 ('a') is not a digit"},
      {"CODBAR", {"03600029145", "10"}, kOk, ""},
      {"CODBAR", {"03600029145", "11"}, kOk, ""},
      {"CODBAR", {"03600029145", "1"}, kRefused, "the type \"1\" is not 10 or 11; the answer is two blanks"},
      {"CODBAR", {"0360002914a", "10"}, kRefused, "character 11 ('a') is not a digit"},
      {"CODBAR", {"0360002914", "11"}, kRefused, "the code has 10 characters; a UPC-A symbol takes 11 digits"},
      {"CODBAR", {"036000291450", "10"}, kOutside, "only the first 11 are encoded"},
  });
}

}  // namespace
