/*
 * Checks dates and month names written out in Portuguese and in French. Each table row goes
 * through Arg into the call, and the answer's text is compared first, then the pointer that was
 * returned. Spelled-out Portuguese answers live in the session's bufcad and French ones in
 * moisbuff, so a later call overwrites an earlier answer and its text has to be compared before
 * then. The last test hands those same buffers back as arguments.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame/session.h"
#include "support.h"

using korvel_test::answer;
using korvel_test::Arg;

namespace {

// One word in the three letter forms. The bytes E7 and C7 are the small and capital c-cedilla of
// Latin-1, one byte each, so these texts are not UTF-8.
const std::string kMarco = "Mar\xE7o", kMARCO = "MAR\xC7O", kmarco = "mar\xE7o";

TEST(DatesInWords, WholeDates) {
  struct Case {
    const char* cad;
    const char* formato;
    std::string result;
  };
  // The layout is two characters of day, two of month and up to four of year. "0112" therefore has
  // an empty year and ends in "de ", and a blank month shows as three spaces: its own and the two
  // around it.
  const Case cases[] = {
      {"05031999", "1", "05 de " + kMarco + " de 1999"},
      {"05031999", "2", "05 DE " + kMARCO + " DE 1999"},
      {"05031999", "3", "05 de " + kmarco + " de 1999"},
      {"31122024", "3", "31 de dezembro de 2024"},
      {"15082026", "2", "15 DE AGOSTO DE 2026"},
      {"01001999", "1", "01 de   de 1999"},  // month 00 is the blank slot
      // Any form other than 2 and 3 is the capital-initial form.
      {"05031999", "0", "05 de " + kMarco + " de 1999"},
      {"05031999", "9", "05 de " + kMarco + " de 1999"},
      {"05031999", "x", "05 de " + kMarco + " de 1999"},
      {"01091999", " 2", "01 DE SETEMBRO DE 1999"},  // read as text-to-long reads it
      // Day and year are printed as they stand, unchecked.
      {"xx02abcd", "1", "xx de Fevereiro de abcd"},
      // Months beyond the table, and arguments shorter than the layout.
      {"01131999", "1", "01 de   de 1999"},
      {"01-11999", "1", "01 de   de 1999"},
      {"0199", "1", "01 de   de "},
      {"0112", "1", "01 de Dezembro de "},
      {"", "2", " DE   DE "},
      {"01121999EXTRA", "1", "01 de Dezembro de 1999"},
  };
  for (const Case& c : cases) {
    const char* got = DTEXTENSO(Arg(c.cad), Arg(c.formato));
    EXPECT_EQ(answer(got), c.result) << c.cad << ", " << c.formato;
    // Compares addresses, not characters: the answer must be the session's own buffer.
    EXPECT_EQ(got, korvel::current().Korvel32.bufcad);
  }
}

TEST(DatesInWords, MonthNames) {
  struct Case {
    const char* cad;
    const char* formato;
    std::string result;
  };
  const Case cases[] = {
      {"03", "1", kMarco},      {"3", "2", kMARCO},     {"03", "3", kmarco},
      {"12", "2", "DEZEMBRO"},  {"1", "7", "Janeiro"},  {" +9", "3", "setembro"},
      {"2x", "1", "Fevereiro"}, {"11", "", "Novembro"},
  };
  for (const Case& c : cases) {
    const char* got = MESEXTENSO(Arg(c.cad), Arg(c.formato));
    EXPECT_EQ(answer(got), c.result) << c.cad << ", " << c.formato;
    EXPECT_EQ(got, korvel::current().Korvel32.bufcad);
  }
  // Outside 1 to 12: the constant blank, and bufcad keeps what it held.
  for (const char* bad :
       {"13", "0", "00", "-1", "", "x3", "99999999999999999999999", "-99999999999999999999"}) {
    std::strcpy(korvel::current().Korvel32.bufcad, "untouched");
    const char* got = MESEXTENSO(Arg(bad), Arg("1"));
    EXPECT_EQ(answer(got), " ") << bad;
    EXPECT_NE(got, korvel::current().Korvel32.bufcad);
    EXPECT_STREQ(korvel::current().Korvel32.bufcad, "untouched") << bad;
  }
}

TEST(DatesInWords, FrenchMonthsInCodePage850) {
  struct Case {
    const char* num;
    const char* result;
  };
  // A hex escape swallows every hex digit after it, so "d\x82" is split from "cembre" to keep the
  // c out. Refused text is echoed after "Invalide:", cut to seven characters: "abcdefghij" leaves
  // "abcdefg".
  const Case cases[] = {
      {"1", "janvier"},
      {"2", "f\x82vrier"},
      {"8", "ao\x96t"},
      {"12",
       "d\x82"
       "cembre"},
      {"09", "septembre"},
      {" 3x", "mars"},
      {"+5", "mai"},
      {"\t7", "juillet"},
      {"13", "Invalide:13"},
      {"0", "Invalide:0"},
      {"-1", "Invalide:-1"},
      {"", "Invalide:"},
      {"abcdefghij", "Invalide:abcdefg"},
      {"x3", "Invalide:x3"},
      {"- 3", "Invalide:- 3"},
      {"4294967299", "Invalide:4294967"},  // wraps to 3 only if read into 32 bits
      {"99999999999999999999", "Invalide:9999999"},
      {"\xE9t\xE9", "Invalide:\xE9t\xE9"},
  };
  for (const Case& c : cases) {
    const char* got = MOISLONG(Arg(c.num));
    EXPECT_EQ(answer(got), c.result) << c.num;
    EXPECT_EQ(got, korvel::current().frfunc.moisbuff);
  }
}

TEST(DatesInWords, AnEarlierAnswerAsTheArgument) {
  // A host may pass back what a call answered; the buffer it lives in is
  // rewritten during the call.
  std::strcpy(korvel::current().Korvel32.bufcad, "05031999");
  EXPECT_EQ(answer(DTEXTENSO(korvel::current().Korvel32.bufcad, Arg("1"))), "05 de " + kMarco + " de 1999");
  std::strcpy(korvel::current().Korvel32.bufcad, "12");
  EXPECT_EQ(answer(MESEXTENSO(korvel::current().Korvel32.bufcad, Arg("2"))), "DEZEMBRO");
  // Leaves "Invalide:13" in moisbuff. Read back as the argument it is no number, so its first
  // seven characters, "Invalid", are what the second answer echoes.
  MOISLONG(Arg("13"));
  EXPECT_EQ(answer(MOISLONG(korvel::current().frfunc.moisbuff)), "Invalide:Invalid");
}

}  // namespace
