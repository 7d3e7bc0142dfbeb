// Letter case and the printer's character table, through the C ABI.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "korvel32.h"
#include "support.h"

namespace {

using korvel_test::answer;
using korvel_test::Arg;

using Fn = const char* (*)(char*);

// Pairs a function with the name that failure messages print. Nothing ties the two together but
// the definitions below, so a copied line needs both its string and its call changed.
struct Named {
  const char* name;
  Fn fn;
};

// Every function of the family, called through one signature.
const Named kConvw2x{"CONVW2X", [](char* s) { return CONVW2X(s); }};
// The lambdas capture nothing, which is what lets them convert to the plain function pointer Fn,
// whatever constness each function's own parameter has.
const Named kConvx2w{"CONVX2W", [](char* s) { return CONVX2W(s); }};
const Named kMinmai{"MINMAI", [](char* s) { return MINMAI(s); }};
const Named kMaimin{"MAIMIN", [](char* s) { return MAIMIN(s); }};
const Named kChg{"CHG", [](char* s) { return CHG(s); }};
const Named kMaimins{"MAIMINS", [](char* s) { return MAIMINS(s); }};
const Named kMaimint{"MAIMINT", [](char* s) { return MAIMINT(s); }};
const Named kUplow{"UPLOW", [](char* s) { return UPLOW(s); }};
const Named kLower{"LOWER", [](char* s) { return LOWER(s); }};
const Named kUpper{"UPPER", [](char* s) { return UPPER(s); }};

// Both texts are single-byte characters, written as hex escapes above ASCII. A literal is split
// after an escape when a letter from a to f or a digit follows, because the escape would otherwise
// swallow it: "\xFA" "car".
struct Case {
  Named f;
  std::string arg, want;
};

// Calls each case and prints the function and its argument on a mismatch; it goes on after a
// failure, so one run shows every wrong case.
void run(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // Each case gets its own writable text, since MINMAI and MAIMINS write into the argument they
    // are given.
    Arg arg(c.arg);
    EXPECT_EQ(answer(c.f.fn(arg)), c.want) << c.f.name << "(" << c.arg << ")";
  }
}

// The same input can be run through several rules here: JOS\xC9 comes back with a lowered \xE9
// from MAIMIN and CHG, but keeps its \xC9 under MAIMINS, which changes only unaccented letters.
TEST(LetterCase, WorkedExamples) {
  run({
      {kMaimin, "JOSE DA SILVA", "Jose da Silva"},
      {kMaimin, "\xC1LVARO DE SOUZA", "\xC1lvaro de Souza"},
      {kMaimin, "DA SILVA", "Da Silva"},
      {kMaimin, "ana  DO carmo DA", "Ana  do Carmo Da"},
      {kMaimin, "JOS\xC9 DOS SANTOS", "Jos\xE9 dos Santos"},
      {kChg, "JOS\xC9 DOS SANTOS", "Jos\xE9 dos Santos"},
      {kChg, "ana  DO carmo DA", "Ana  do Carmo Da"},
      {kMaimins, "JOS\xC9 DOS SANTOS", "Jos\xC9_dos_Santos"},
      {kMaimins, "maria DAS DORES", "Maria_das_Dores"},
      {kMinmai, "a\xE7\xFA" "car", "A\xC7\xDA" "CAR"},
      {kMinmai, "cinq\xFC" "enta", "CINQ\xDC" "ENTA"},
      {kUplow, "ANNA MCFARLOW", "Anna McFarlow"},
      {kUplow, "PAUL MACBRIDGE", "Paul MacBridge"},
      {kUplow, "O'KEEVAN-LOWE", "O'Keevan-Lowe"},
      {kUplow, "JOAO VANDERLEI", "Joao VanDerLei"},
      {kUplow, "VANDERLEI", "Vanderlei"},
      {kUplow, "j.r.r. dunmore", "J.R.R. Dunmore"},
      {kUplow, "\xE1lvaro jos\xE9", "\xE1lvaro Jos\xE9"},
      {kLower, "\xC1GUA \xC9 \xDC", "\xE1gua \xE9 \xFC"},
      {kUpper, "\xE1gua \xE9 \xFC \xFF", "\xC1GUA \xC9 \xDC \xFF"},
      {kConvw2x, "A\xE7\xE3o", "A\xC7\xC1o"},
  });
}

// Neighbouring particles are the hard case: in "A DA DA DOS DOS B" the blank that ends one
// particle also begins the next, so a rule that used it up would leave every second particle
// capitalised.
TEST(LetterCase, NameStyleParticles) {
  run({
      // Every particle, and neighbours that share a blank.
      {kMaimin, "A DA DE DO DAS DOS B", "A da de do das dos B"},
      {kMaimin, "A DA DA DOS DOS B", "A da da dos dos B"},
      // Only whole words between blanks; at either end the capital stays.
      {kMaimin, "DAVID DASILVA DOSE", "David Dasilva Dose"},
      {kMaimin, "DOS", "Dos"},
      {kMaimin, "SILVA DAS", "Silva Das"},
      // Two blanks keep the word start, and a leading blank starts one too.
      {kMaimin, " ana  maria", " Ana  Maria"},
      {kMaimins, "ana  DE  souza", "Ana__de__Souza"},
      {kMaimins, "ana DE souza DE", "Ana_de_Souza_De"},
      // A "_" already in the text is no blank: no word starts after it.
      {kMaimins, "ANA_DE_SOUZA", "Ana_de_souza"},
      {kMaimin, "", ""},
      {kMaimins, "", ""},
  });
}

// Case differs by 0x20, so a rule working on byte ranges also turns 0xD7 into 0xF7 and back. In
// the first case the leading 0xF7 starts a word and is raised to 0xD7, the second stays, and the
// last 0xD7 is lowered.
TEST(LetterCase, TheThreeRulesDiffer) {
  run({
      // Byte ranges swap the multiplication and division signs; letters do not.
      {kMaimin, "\xF7\xF7 A\xD7", "\xD7\xF7 A\xF7"},
      {kUpper, "\xF7\xD7", "\xF7\xD7"},
      {kLower, "\xF7\xD7", "\xF7\xD7"},
      // Thorn and y-diaeresis are outside every rule; eth is in both
      // accented rules.
      {kMaimin, "\xFE\xDE \xF0\xD0", "\xFE\xDE \xD0\xF0"},
      {kUpper, "\xFE\xFF\xF0", "\xFE\xFF\xD0"},
      // Unaccented: accented letters pass unchanged.
      {kMaimint, "\xC1GUA Mole \xDC", "\xC1gua mole \xDC"},
      {kMaimins, "\xE1gua \xC9GUA", "\xE1gua_\xC9gua"},
      // MINMAI: only the 20 letters of its table are raised.
      {kMinmai, "\xE0\xE1\xE2\xE3\xE7\xE8\xE9\xEA\xEC\xED\xEE\xF1\xF2\xF3\xF4\xF5\xF9\xFA\xFB\xFC",
       "\xC0\xC1\xC2\xC3\xC7\xC8\xC9\xCA\xCC\xCD\xCE\xD1\xD2\xD3\xD4\xD5\xD9\xDA\xDB\xDC"},
      {kMinmai, "\xE4\xE5\xE6\xEB\xEF\xF6\xFD\xFF\xF7", "\xE4\xE5\xE6\xEB\xEF\xF6\xFD\xFF\xF7"},
  });
}

// Position decides the capitals after Vander: in " VANDERLEI" the L is the eighth character and is
// raised, in "VANDERLEI" it is the seventh and is not. In "XVANDERLEI" it is the eighth again, but
// no word starts at the V.
TEST(LetterCase, Uplow) {
  run({
      {kUplow, "MACDONALD MCDONALD", "MacDonald McDonald"},
      {kUplow, "ANA VONDERHAAR", "Ana VonDerHaar"},
      // The eighth character is the first one that may follow a raised Vander.
      {kUplow, " VANDERLEI", " VanDerLei"},
      {kUplow, "VONDERHAAR", "Vonderhaar"},
      {kUplow, "XVANDERLEI", "Xvanderlei"},
      {kUplow, "JOS\xC9 \xC9RICA \xE9rica", "Jos\xE9 \xC9rica \xC9rica"},
      {kUplow, "a  b", "A  B"},
      {kUplow, "", ""},
      {kLower, "", ""},
  });
}

TEST(LetterCase, MinmaiWritesOnlyAccentedLettersBack) {
  Arg text("a\xE7\xFA" "car x\xFF \xE4 Z");
  EXPECT_EQ(answer(MINMAI(text)), "A\xC7\xDA" "CAR X\xFF \xE4 Z");
  // The answer is raised throughout, but in the argument only 0xE7 and 0xFA changed; its plain
  // letters keep their case.
  EXPECT_EQ(text.str(), "a\xC7\xDA" "car x\xFF \xE4 Z");
}

TEST(LetterCase, MaiminsTurnsTheBlanksOfItsArgumentIntoUnderscores) {
  Arg text("maria  DAS DORES ");
  EXPECT_EQ(answer(MAIMINS(text)), "Maria__das_Dores_");
  // Only the blanks are written back, the last one included; DAS stays in capitals here although
  // the answer lowers it.
  EXPECT_EQ(text.str(), "maria__DAS_DORES_");
}

TEST(PrinterTable, ConvertsTheAccentedLettersAndNothingElse) {
  // The 18 capitals the printer's table covers. MINMAI's table has two more, 0xCE and 0xDB, which
  // must pass through this one unchanged.
  const std::string letters =
      "\xC0\xC1\xC2\xC3\xC7\xC8\xC9\xCA\xCC\xCD\xD1\xD2\xD3\xD4\xD5\xD9\xDA\xDC";
  for (unsigned char capital : letters) {
    std::string up(1, static_cast<char>(capital));
    std::string low(1, static_cast<char>(capital + 0x20));
    std::string xup = answer(CONVW2X(up.c_str()));
    std::string xlow = answer(CONVW2X(low.c_str()));
    // The sizes are asserted because the first byte of both answers is read below.
    ASSERT_EQ(xup.size(), 1u);
    ASSERT_EQ(xlow.size(), 1u);
    EXPECT_NE(xup, up);
    // For example, C-cedilla 0xC7 becomes 0xA7 and its lower case 0xE7 becomes 0xC7, so a
    // printer's lower-case code can equal another letter's code before conversion.
    EXPECT_EQ(static_cast<unsigned char>(xlow[0]), static_cast<unsigned char>(xup[0]) + 0x20)
        << "printer lower case is its capital plus 0x20";
    EXPECT_EQ(answer(CONVX2W(xup.c_str())), up);
    EXPECT_EQ(answer(CONVX2W(xlow.c_str())), low);
  }
  // Every other byte passes CONVW2X unchanged.
  std::string all36 = letters;
  for (unsigned char capital : letters) all36 += static_cast<char>(capital + 0x20);
  // Starts at 1, since a zero byte would end the text and leave nothing to convert.
  for (int b = 1; b < 256; ++b) {
    std::string in(1, static_cast<char>(b));
    if (all36.find(in[0]) == std::string::npos) EXPECT_EQ(answer(CONVW2X(in.c_str())), in) << b;
  }
  // The tables are not inverse: the section sign is also the printer's C-cedilla.
  EXPECT_EQ(answer(CONVW2X("\xA7")), "\xA7");
  // So a section sign sent through CONVW2X and back through CONVX2W returns as a C-cedilla; the
  // round trip holds for the letters above, not for every byte.
  EXPECT_EQ(answer(CONVX2W("\xA7")), "\xC7");
  EXPECT_EQ(answer(CONVX2W("ABC xyz 123")), "ABC xyz 123");
}

// The pointers are kept on purpose and read again after later calls, so the order of calls is the
// test: an answer lasts until another function writes the same buffer.
TEST(Buffers, SharingFollowsTheOwningModule) {
  const char* name = MAIMIN("ABCDEF");
  const char* conv = CONVW2X("xyz");
  EXPECT_EQ(answer(name), "Abcdef") << "CONVW2X writes PrintK32's cadsai";
  const char* lower = MAIMINT("QQ");
  EXPECT_EQ(answer(name), "Abcdef") << "MAIMINT writes PrintK32's bufcad";
  EXPECT_EQ(answer(conv), "xyz");

  // CONVX2W shares Korvel32's bufcad and writes only the text and its NUL.
  const char* back = CONVX2W("zz");
  EXPECT_EQ(back, name);
  EXPECT_EQ(answer(name), "zz");
  // "Abcdef" was overwritten by two letters and a NUL at offsets 0 to 2, so offsets 3 to 5 still
  // hold the old "def".
  EXPECT_EQ(std::string(name + 3, 3), "def");
  EXPECT_EQ(answer(lower), "qq");

  const char* up = UPPER("abc");
  EXPECT_EQ(UPLOW("x"), up);
  EXPECT_EQ(LOWER("Y"), up);
  // UPPER, UPLOW and LOWER answer from one buffer, so the pointer from the first call now shows
  // the text of the last.
  EXPECT_EQ(answer(up), "y");
  EXPECT_EQ(MINMAI(Arg("a")), name);
  EXPECT_EQ(MAIMINS(Arg("a")), name);
  EXPECT_EQ(CHG("a"), name);
}

TEST(Buffers, AnAnswerMayBeFedBackIntoItsOwnBuffer) {
  Arg text("jose da silva");
  // MAIMIN reads its argument from the buffer it answers in, since MINMAI's answer lies there too;
  // it has to cope with source and target being the same.
  EXPECT_EQ(answer(MAIMIN(MINMAI(text))), "Jose da Silva");
  // The printer's 0xC7 is c-cedilla.
  EXPECT_EQ(answer(CONVX2W(MAIMIN("\xC7" "A"))), "\xE7" "a");
}

TEST(Bounds, LongInputIsCutWithoutOverrun) {
  struct Bound {
    Named f;
    std::size_t max;
  };
  const Bound bounds[] = {
      {kConvw2x, 511}, {kConvx2w, 511}, {kMinmai, 511}, {kMaimin, 511}, {kChg, 511},
      {kMaimins, 511}, {kMaimint, 255}, {kUplow, 99},   {kLower, 99},   {kUpper, 99},
  };
  // The loop's piece is 20 characters long, so 100 copies give exactly 2000. A cut at 511 falls
  // just after the v of "vander", in the middle of a word.
  std::string text;
  while (text.size() < 2000) text += "da DA mac vander \xE1\xC7 ";
  for (const Bound& b : bounds) {
    // Held as a string of its own, because the next call writes the same buffer.
    std::string cut = answer(b.f.fn(Arg(text.substr(0, b.max))));
    std::string whole = answer(b.f.fn(Arg(text)));
    EXPECT_EQ(cut.size(), b.max) << b.f.name;
    EXPECT_EQ(whole, cut) << b.f.name << ": the answer holds the first " << b.max;
  }
}

TEST(Bounds, InPlaceWritesCoverTheWholeArgument) {
  std::string text(700, 'a');
  // Both marks lie past the 511 characters an answer can hold, so only the write into the argument
  // can reach them.
  text[600] = '\xE7';
  text[650] = ' ';
  Arg upper(text);
  EXPECT_EQ(answer(MINMAI(upper)), std::string(511, 'A'));
  EXPECT_EQ(upper.str()[600], '\xC7');
  EXPECT_EQ(upper.str().size(), 700u);

  // Starts again from the unchanged text, and the answer is ignored: only the blank at 650
  // matters.
  Arg blanks(text);
  MAIMINS(blanks);
  EXPECT_EQ(blanks.str()[650], '_');
  EXPECT_EQ(blanks.str().size(), 700u);
}

}  // namespace
