#include <string>
#include <vector>

#include "support/checks_table.h"

using namespace korvel_test;

namespace {

// Every name here must accept five digits and report a letter by its position. Five characters
// stay below the shortest limits tested further down, 7 for WMOD10PS and 8 for WDVM11ED, so no
// length message gets in the way. CDIGIT accepts "12A34" and so cannot join this list.
const std::vector<std::string> kOnePass = {
    "MOD10EVEN", "MOD10ODD", "MOD11",    "WBB11A",    "WBRA11",    "WDVM11",   "WDVM11CEN",
    "WDVM11CR",  "WDVM11ED", "WDVM11HS", "WDVM11P",   "WDVM11SAN", "WMOD10",   "WMOD10173",
    "WMOD10D13", "WMOD10PS", "WMOD11",   "WMOD7319",  "WMODCEP"};

TEST(CheckDigitChecks, EveryOnePassMemberToldOfANonDigit) {
  std::vector<CheckCase> cases;
  for (const std::string& name : kOnePass) {
    cases.push_back({name, {"12345"}, kOk, ""});
    // Positions in the reasons count from 1, so the 'A' at index 2 is character 3.
    cases.push_back({name, {"12A45"}, kOutside, "character 3 ('A') is not a digit"});
  }
  expect_checks(cases);
}

// The digit test reads eight bytes at a time, the last eight overlapping:
// one stray byte is found at every position of every length up to a
// slip's typed line, including the bytes one step from a digit and those
// whose adding 6 carries into the next byte.
TEST(CheckDigitChecks, AStrayByteFoundAtEveryPositionAndLength) {
  // '/' is 0x2F, one below '0', and ':' is 0x3A, one above '9'; 0xFA + 6 = 0x100 is the lowest sum
  // that carries. The 14 must match the number of bytes listed: a smaller count silently drops
  // strays from the end, a larger one takes in the terminator or reads past it.
  const std::string strays = std::string("/:?*\x01\x20\x2A\x3F\x7F\x80\xB5\xC9\xFA\xFF", 14);
  std::vector<CheckCase> cases;
  // Lengths 1 to 7 are shorter than a single read of eight, and 8, 16 and so on end exactly with
  // one. The loops build 47 clean cases and 1128 * 14 = 15792 with a stray.
  for (std::size_t n = 1; n <= 47; ++n) {
    std::string digits;
    // Steps of 7 modulo 10 visit all ten digits before repeating, and n shifts the start for each
    // length: n = 3 gives "307".
    for (std::size_t i = 0; i < n; ++i) digits += static_cast<char>('0' + (i * 7 + n) % 10);
    cases.push_back({"WMOD10", {digits}, kOk, ""});
    for (std::size_t at = 0; at < n; ++at)
      for (char c : strays) {
        // A fresh copy for each stray keeps exactly one wrong byte in the argument.
        std::string arg = digits;
        arg[at] = c;
        // The expected text stops at the bracket: it fixes the position and leaves open how an
        // unprintable byte is shown.
        cases.push_back({"WMOD10", {arg}, kOutside, "character " + std::to_string(at + 1) + " ("});
      }
  }
  expect_checks(cases);
}

// Limits are tried with an argument longer than what is read, such as 100 characters against 99 or
// 511 against 510. The direction of reading shows in the reasons: WMOD10 goes from the right, so
// "12-3456789" leaves the 7 characters after the dash, while WMOD10PS goes from the left and
// "12a4567" leaves the 2 before the letter.
TEST(CheckDigitChecks, WhatEachReads) {
  expect_checks({
      {"WMOD10", {"123456789"}, kOk, ""},
      {"WMOD10", {""}, kOk, ""},
      {"WMOD10", {"12-3456789"}, kOutside,
       "reading from the right stops there, so the digit is computed from the 7 characters after it"},
      {"WMOD10PS", {"1234567"}, kOk, ""},
      {"WMOD10PS", {"123456789"}, kOutside, "has 9 characters and only the first 7 are read"},
      {"WMOD10PS", {"12a4567"}, kOutside, "computed from the 2 characters before it"},
      {"WDVM11ED", {"123456789"}, kOutside, "only the first 8 are read"},
      {"MOD10ODD", {std::string(60, '1')}, kOutside, "has 60 characters; only the first 49 are read"},
      {"MOD10ODD", {"12:4"}, kOutside, "counts by its code and the answer need not be a digit"},
      {"MICRCHKDGT", {"123456789"}, kOk, ""},
      {"MICRCHKDGT", {std::string(100, '1')}, kOutside, "only the first 99 are read"},
      {"MICRCHKDGT", {"12 3"}, kOutside, "character 3 (' ')"},
      {"WDVMT", {"03600029145"}, kOk, ""},
      {"WDVMT", {"0A6"}, kOutside, "character 2 ('A') is not a digit; it counts by its code"},
      {"WDVMT", {"A3"}, kOutside, "the sum of the odd positions stops there"},
      {"CDIGIT", {"12A34"}, kOk, ""},
      {"WMOD10DV1", {"123456789"}, kOk, ""},
      {"WMOD10DV1", {std::string(511, '1')}, kOutside, "only the first 510 are read"},
      {"WMOD10BNSP", {"1x6"}, kOutside, "character 2 ('x')"},
  });
}

// WDVM11C9 does not count leading zeros towards its 13 digits: sixteen characters ending in 12
// pass, fourteen significant digits do not. The WMOD97 case "A" plus 30 ones is 31 characters long
// on purpose, so that its first three characters are refused and not its length.
TEST(CheckDigitChecks, Variants) {
  expect_checks({
      {"WDVMAIIP", {"ABCD123456"}, kOk, ""},
      {"WDVMAIIP", {"ABCD12345678"}, kOk, ""},
      {"WDVMAIIP", {"ABC12345"}, kOutside, "has 8 characters; the layout is"},
      {"WDVMAIIP", {"ABCD1234567890"}, kOutside, "at most 13 are accepted"},
      {"WDVMAIIP", {"aBCD123456"}, kOutside, "character 1 ('a') is neither a digit nor a capital letter"},
      {"WDVMAIIP", {"ABCD12x456"}, kOutside, "character 7 ('x') is not a digit"},
      {"WDVM11C9", {"123456789"}, kOk, ""},
      {"WDVM11C9", {"0000000000000012"}, kOk, ""},
      {"WDVM11C9", {"1.5"}, kOutside, "not a whole number of digits (character 2 is '.')"},
      {"WDVM11C9", {"12345678901234"}, kOutside, "has 14 digits; beyond 13"},
      {"WMOD97", {"1234567890123456789012345678901"}, kOk, ""},
      {"WMOD97", {"12345"}, kRefused, "has 5 characters, not 31; the answer is \"??\""},
      {"WMOD97", {"A" + std::string(30, '1')}, kRefused, "\"A11\" do not begin with a number"},
      {"WMOD97", {"1234567890123456789012345678A01"}, kOutside, "character 29 ('A') is not a digit"},
  });
}

// GFATVENC counts from 07/10/1997, so 03/07/2000 is 1000 and 21.02.2025 is 9999, the two ends of
// the four-digit range. GFATVENC2 counts from its first argument: 29052022 to 22/02/2025 is 1000
// days, and a day less gives 999. An impossible day is only kOutside for the first but kRefused
// for the second.
TEST(CheckDigitChecks, DueDateFactor) {
  expect_checks({
      {"GFATVENC", {"03/07/2000"}, kOk, ""},
      {"GFATVENC", {"21.02.2025"}, kOk, ""},
      {"GFATVENC", {"07/10/1997"}, kOutside, "the factor 0 has fewer than the four digits"},
      {"GFATVENC", {"22/02/2025"}, kOutside, "the factor 10000 has more than the four digits"},
      {"GFATVENC", {"06/10/1997"}, kOutside, "the factor -1 is negative"},
      {"GFATVENC", {"30/02/2004"}, kOutside, "\"30/02/2004\" is not a valid DD/MM/YYYY date"},
      {"GFATVENC", {"03/07/2000x"}, kOutside, "has characters after its year"},
      {"GFATVENC", {"01/13/2004"}, kRefused, "has no month 1 to 12; the answer is a blank"},
      {"GFATVENC2", {"29052022", "22/02/2025"}, kOk, ""},
      {"GFATVENC2", {"29052022", "21/02/2025"}, kOutside,
       "the factor 999 has fewer than the four digits of the slip's field (1000 to 9999); the barcode comes out short"},
      {"GFATVENC2", {" 9052022", "22/02/2025"}, kOutside, "\" 9052022\" is not eight digits DDMMYYYY"},
      {"GFATVENC2", {"31022022", "22/02/2025"}, kRefused, "the base date \"31022022\" is not a valid date"},
      {"GFATVENC2", {"29052022", "29/02/2025"}, kRefused, "the due date \"29/02/2025\" is not a valid date"},
      {"GFATVENC2", {"29052022", "28/05/2022"}, kRefused, "is before the base date; the answer is a blank"},
  });
}

// An amount is ten characters of whole part, a separator at character 11 and two decimals, 13 in
// all; "0000000001234" has the length but a digit in the separator's place. DIGPRE takes short and
// even empty fields, whereas DIGINT wants its bank number in full.
TEST(CheckDigitChecks, SlipFields) {
  expect_checks({
      {"WGERAVB", {"       123,45"}, kOk, ""},
      {"WGERAVB", {"1234,56"}, kOutside, "the amount has 7 characters; its layout has 13"},
      {"WGERAVB", {"    1 2345,67"}, kOutside, "the blank at character 6 inside the whole part ends the copy"},
      {"WGERAVB", {"    12.345,67"}, kOutside, "character 7 ('.') of the whole part is not a digit"},
      {"WGERAVB", {"       123, 5"}, kOutside, "character 12 (' ') is not a digit"},
      {"WGERAVB", {"0000000001234"}, kOutside, "a digit where the decimal separator stands"},
      {"WGERAVD", {"       123,45"}, kOk, ""},
      {"WGERAVD", {"         0,00"}, kRefused, "the amount is zero; the answer is empty"},
      {"DIGPRE", {"1", "2", "3", "4"}, kOk, ""},
      {"DIGPRE", {"", "", "", ""}, kOk, ""},
      {"DIGPRE", {"123456789012", "2", "3", "4"}, kOutside, "sss has 12 characters; only its first 11 are added"},
      {"DIGPRE", {"1", "2", "3", "4-"}, kOutside, "folio holds a non-digit ('-', character 2)"},
      {"DIGINT", {"001", "12345678901"}, kOk, ""},
      {"DIGINT", {"01", "12345678901"}, kOutside, "the bank number has 2 characters; the layout takes 3 digits"},
      {"DIGINT", {"001", "123456789012"}, kOutside, "the account number has 12 characters; only its first 11"},
      {"DIGINT", {"0a1", "12345678901"}, kOutside, "the bank number holds a non-digit ('a'"},
  });
}

}  // namespace
