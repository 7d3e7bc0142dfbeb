// Text utilities, through the C ABI, and the two routines other families
// call directly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/session.h"
#include "frame/call.h"
#include "korvel32.h"
#include "support.h"
#include "text/text.h"

namespace {

using korvel_test::answer;
using korvel_test::Arg;

// The address is held without its type so that functions with different numbers of arguments fit
// in one table. The compiler therefore cannot compare a row with the function's signature: the row
// itself must list the arguments the function takes.
struct Fn {
  const char* name;
  void* fn;
};
// The name and the address come from the same token, so a failure message cannot name another
// function than the one called: FN(GETSTR) gives {"GETSTR", address of GETSTR}.
#define FN(f) Fn{#f, reinterpret_cast<void*>(&f)}

// Calls f as a host does, every argument in a block of exactly its size.
std::string call(Fn f, const std::vector<std::string>& args) {
  // The blocks own the memory the function reads and may write, and they are freed on return. That
  // is why the result is a std::string: answer() copies the text while the blocks still live.
  std::vector<Arg> blocks(args.begin(), args.end());
  // Each Arg converts to its char*, so this vector only borrows; blocks must stay alive and
  // unchanged until the call is over.
  std::vector<char*> p(blocks.begin(), blocks.end());
  return answer(korvel::call_export(f.fn, p.data(), p.size()));
}

// One table row. An answer of null is compared as the text "<null>", so a row that wants ""
// demands an empty text and not a null pointer.
struct Case {
  Fn f;
  std::vector<std::string> args;
  std::string want;
};

void run(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // A failure is reported at the line of the EXPECT below, which is the same for every row, so
    // the function and its arguments are put in the message to find the row.
    std::string shown = c.f.name;
    for (const auto& a : c.args) shown += " \"" + a + "\"";
    EXPECT_EQ(call(c.f, c.args), c.want) << shown;
  }
}

// Longer than the limits of 255, 256 and 511 tested below, so the expected answers are prefixes of
// it. CONTACAR is the exception and counts all 600.
const std::string k600(600, 'x');

// Pairs of rows mark differences that are easy to lose. LTRIMM turns three blanks into an empty
// text, while RTRIMM keeps one. LEFT0 and LEFTSTARS replace only at the front: " 4 2" keeps its
// inner blank. INSCAR fills a gap beside a blank with blanks, so "A BC" with one "." gives "A
// B.C", and an empty fill ends the answer where the first fill would go, "A  B".
TEST(TextFields, WorkedExamples) {
  run({
      {FN(GETSTR), {"ABCDEF", "2", "3"}, "BCD"},
      {FN(GETSTR), {"ABCDEF", "5", "9"}, "EF"},
      {FN(GETSTR), {"ABCDEF", "1", "0"}, ""},
      {FN(GETSTR), {"ABCDEF", "2", "3x"}, ""},  // a length Atoi does not take is 0
      {FN(RIGHT), {"ABCDEF", "2"}, "EF"},
      {FN(RIGHT), {"ABC", "5"}, "ABC"},
      {FN(RIGHT), {"ABC", " 2x"}, "BC"},
      {FN(RIGHT), {"ABC", "X"}, "ERREUR"},
      {FN(RIGHT), {"ABC", ""}, "ERREUR"},
      {FN(RIGHT), {"ABC", "0"}, ""},
      {FN(LTRIMM), {"  A B "}, "A B "},
      {FN(LTRIMM), {"   "}, ""},
      {FN(RTRIMM), {" A B  "}, " A B"},
      {FN(RTRIMM), {"   "}, " "},
      {FN(RTRIMM), {""}, ""},
      {FN(VIRGULA), {"  1.234,56"}, "1,234.56"},
      {FN(LEFTSTARS), {"00012,50"}, "***12,50"},
      {FN(LEFTSTARS), {"  0,05"}, "***,05"},
      {FN(LEFTSTARS), {"0.00"}, "*.00"},
      {FN(LEFTSTARS), {",50"}, ",50"},
      {FN(LEFTSTARS), {"1000"}, "1000"},
      {FN(LEFT0), {"   42"}, "00042"},
      {FN(LEFT0), {"  "}, "00"},
      {FN(LEFT0), {" 4 2"}, "04 2"},
      {FN(COMPLABLANC), {"ABCDEF", "3"}, "ABC"},
      {FN(COMPLABLANC), {"AB", "4"}, "AB  "},
      {FN(COMPLABLANC), {"AB", "0"}, ""},
      {FN(SUR8NUM), {"123"}, "00000123"},
      {FN(SUR8NUM), {"-5"}, "-0000005"},
      {FN(SUR8NUM), {" 99999999"}, "99999999"},
      {FN(SUR8NUM), {"-9999999"}, "-9999999"},
      {FN(PADLEFT), {"123", "6"}, "000123"},
      {FN(PADLEFT), {"123", "2"}, "123"},
      {FN(PADLEFT), {"", "2"}, "00"},
      {FN(PADLEFT), {"7", " +3x"}, "007"},
      {FN(PADLEFT), {"7", "-4"}, "7"},
      {FN(ALINHA), {"AB  ", "1"}, "  AB"},
      {FN(ALINHA), {" AB ", "1"}, "  AB"},
      {FN(ALINHA), {"   ", "1"}, "   "},
      {FN(ALINHA), {"  AB", "2"}, "AB"},
      {FN(ALINHA), {"AB", "7"}, "AB"},
      {FN(ALINHA), {"AB", "0"}, "AB"},
      {FN(ALINHA), {"", "1"}, ""},
      {FN(ALIGN), {"A B ", "1"}, " A B"},
      {FN(ALIGN), {" A ", "x"}, "A "},
      {FN(INSBRANCO), {"ABC", "1"}, "A B C "},
      {FN(INSBRANCO), {"ABC", "0"}, "ABC"},
      {FN(INSBRANCO), {"AB", "-2"}, "AB"},
      {FN(INSCAR), {"12 34", "-", "1"}, "1-2  3-4"},
      {FN(INSCAR), {"AB", ".", "2"}, "A..B"},
      {FN(INSCAR), {"A BC", ".", "1"}, "A  B.C"},
      {FN(INSCAR), {"AB  ", "*", "1"}, "A*B"},
      {FN(INSCAR), {"A BC", "", "1"}, "A  B"},
      {FN(INSCAR), {"ABC", "", "0"}, "ABC"},
  });
}

// The expected lengths show where each cut falls. LTRIMM takes 511 characters before it trims, so
// one leading blank leaves 510. PADLEFT stops at 509 zeros + 2 = 511, COMPLABLANC at 2 + 254 = 256
// and INSBRANCO at 1 + 254 = 255. RIGHT gets 303 characters and keeps the last 256, from offset
// 47, which is offset 44 in k300 after the "ABC". For SUR8NUM the sign counts: "-12345678" needs
// nine characters and gives an empty text.
TEST(TextFields, BoundsOfCopiesAndBuffers) {
  const std::string k300(300, 'y');
  run({
      {FN(GETSTR), {"ABCDEF", "0", "3"}, ""},
      {FN(GETSTR), {"ABCDEF", "7", "3"}, ""},
      {FN(GETSTR), {"ABCDEF", "99999", "3"}, ""},
      {FN(GETSTR), {k600, "1", "12345678"}, k600.substr(0, 511)},
      {FN(RIGHT), {"ABC", "-1"}, ""},
      {FN(RIGHT), {"ABC" + k300, "999"}, k300.substr(44)},  // the rightmost 256
      {FN(COMPLABLANC), {"AB", "-3"}, ""},
      {FN(COMPLABLANC), {"AB", "X"}, ""},
      {FN(COMPLABLANC), {"AB", "100000"}, "AB" + std::string(254, ' ')},
      {FN(SUR8NUM), {"123456789"}, ""},
      {FN(SUR8NUM), {"-12345678"}, ""},
      {FN(SUR8NUM), {"none"}, ""},
      {FN(PADLEFT), {"12", "100000"}, std::string(509, '0') + "12"},
      {FN(PADLEFT), {"12", "-99999999999999999999"}, "12"},
      {FN(PADLEFT), {k600, "9"}, k600.substr(0, 511)},
      {FN(LTRIMM), {" " + k600}, k600.substr(0, 510)},
      {FN(RTRIMM), {k600 + " "}, k600.substr(0, 511)},
      {FN(VIRGULA), {k300}, k300.substr(0, 100)},
      {FN(LEFTSTARS), {"0" + k300}, "*" + k300.substr(0, 255)},
      {FN(ALINHA), {k600 + " ", "1"}, k600.substr(0, 511)},
      {FN(INSBRANCO), {"AB", "2147483648"}, "A" + std::string(254, ' ')},
      {FN(INSBRANCO), {k300, "0"}, k300.substr(0, 255)},
      {FN(INSCAR), {"AB", "-", "99999"}, "A" + std::string(254, '-')},
  });
}

// EXTCAD skips empty items, so the second item of ";;A;;B" is "B". For an item that does not exist
// it answers the start of the text as the split left it: "A;B" gives "A", but ";A" comes back
// whole. CHANGECHAR with an empty replacement ends the text at the first match. COMPLENG answers
// the sign of length against number, so 3 against 4 is -1.
TEST(Tokens, WorkedExamples) {
  const std::string k300(300, 'z');
  run({
      {FN(EXTCAD), {"A;B;C", ";", "2"}, "B"},
      {FN(EXTCAD), {"A;B;C", ";", "1"}, "A"},
      {FN(EXTCAD), {"A;B", ";", "3"}, "A"},
      {FN(EXTCAD), {";A", ";", "2"}, ";A"},
      {FN(EXTCAD), {";;A;;B", ";", "2"}, "B"},
      {FN(EXTCAD), {"AB, CD,EF", ", ", "3"}, "EF"},
      {FN(EXTCAD), {";;;", ";", "1"}, ";;;"},
      {FN(EXTCAD), {"ABC", "", "1"}, "ABC"},
      {FN(EXTCAD), {"A;B", ";", "0"}, ""},
      {FN(EXTCAD), {"A;" + k300, ";", "2"}, k300.substr(0, 255)},
      {FN(ULTCAD), {"A/B/C", "/"}, "C"},
      {FN(ULTCAD), {"A/B/", "/"}, "B"},
      {FN(ULTCAD), {"ABC", ";"}, "ABC"},
      {FN(ULTCAD), {"", ";"}, ""},
      {FN(ULTCAD), {";;", ";"}, ""},
      {FN(ULTCAD), {k600 + ";B", ";"}, k600.substr(0, 511)},
      {FN(INDEX), {"ABCABC", "CA"}, "2"},
      {FN(INDEX), {"ABC", ""}, "0"},
      {FN(INDEX), {"", "A"}, "-1"},
      {FN(INDEX), {"ABC", "D"}, "-1"},
      {FN(INDEX), {std::string(99, 'x') + "A", "A"}, "-1"},
      {FN(CONTACAR), {"A-B-C", "-"}, "2"},
      {FN(CONTACAR), {"A-B-C", "-+"}, "2"},
      {FN(CONTACAR), {"A-B-C", ""}, "0"},
      {FN(CONTACAR), {k600, "x"}, "600"},
      {FN(CHANGECHAR), {"A-B-C", "-", "+"}, "A+B+C"},
      {FN(CHANGECHAR), {"12-34", "-", ""}, "12"},
      {FN(CHANGECHAR), {"12-34", "", "+"}, "12-34"},
      {FN(LOWCAD), {"AVENIDA", "1"}, "Avenida"},
      {FN(LOWCAD), {"AV. \xC9RICO", "0"}, "av. \xC9rico"},
      {FN(LOWCAD), {"RUA", "-2"}, "rua"},
      {FN(LOWCAD), {"RUA", "9"}, "RUA"},
      {FN(ASC), {"A"}, "65"},
      {FN(ASC), {"\xE9"}, "233"},
      {FN(ASC), {""}, "0"},
      {FN(CHR), {"65"}, "A"},
      {FN(CHR), {"233"}, "\xE9"},
      {FN(CHR), {"0"}, ""},
      {FN(CHR), {"256"}, ""},
      {FN(CHR), {"6A"}, ""},
      {FN(TAMCPO), {"AB   "}, "2"},
      {FN(TAMCPO), {"   "}, "1"},
      {FN(TAMCPO), {""}, ""},
      {FN(TAMCPO), {k300}, "255"},
      {FN(LENG), {"ABC"}, "3"},
      {FN(LENG), {""}, "0"},
      {FN(LENG), {k300}, "98"},
      {FN(COMPLENG), {"ABC", "3"}, "0"},
      {FN(COMPLENG), {"ABC", "4"}, "-1"},
      {FN(COMPLENG), {"ABC", "2"}, "1"},
      {FN(COMPLENG), {"ABC", "X"}, "1"},
      {FN(COMPLENG), {"ABC", "000000000003"}, "1"},  // only 11 characters of the number are read
  });
}

// NOVL answers 22 both for "TO" and for a code it does not know, so the answer alone cannot tell
// them apart. LOSNOM finds a compound name even inside a word, "JOANA LUISA" giving "ANA LUISA",
// and otherwise takes the first word. CESPE puts as many blanks before the 1 as the digit says, or
// the letter's place from 0, so "z" gives 25.
TEST(Names, WorkedExamples) {
  run({
      {FN(NOVL), {"SP"}, "21"},
      {FN(NOVL), {"AL"}, "01"},
      {FN(NOVL), {"RJ"}, "16"},
      {FN(NOVL), {"TO"}, "22"},
      {FN(NOVL), {"XX"}, "22"},
      {FN(NOVL), {"al"}, "22"},
      {FN(NOVL), {"SAO PAULO - SP"}, "12"},
      {FN(LOSNOM), {"MARIA JOSE FULANO"}, "MARIA JOSE"},
      {FN(LOSNOM), {"PEDRO FULANO"}, "PEDRO"},
      {FN(LOSNOM), {"ANA MARIA JOSE"}, "MARIA JOSE"},
      {FN(LOSNOM), {"JOANA LUISA"}, "ANA LUISA"},
      {FN(LOSNOM), {"JOAO PEDRO BELTRANO"}, "JOAO PEDRO"},
      {FN(LOSNOM), {"  PEDRO"}, "PEDRO"},
      {FN(LOSNOM), {"   "}, ""},
      {FN(LOSNOM), {""}, ""},
      {FN(CESPE), {"0"}, "1"},
      {FN(CESPE), {"A"}, "1"},
      {FN(CESPE), {"3"}, "   1"},
      {FN(CESPE), {"9"}, std::string(9, ' ') + "1"},
      {FN(CESPE), {"z"}, std::string(25, ' ') + "1"},
      {FN(CESPE), {"-"}, "1"},
      {FN(CESPE), {""}, "1"},
      {FN(TILT), {"ABC", "TNR12", "90", "2"}, "B"},
      {FN(TILT), {"ABC", "TNR12", "90", "4"}, ""},
      {FN(TILT), {"ABC", "", "", "0"}, ""},
      {FN(TILT), {k600, "", "", "99"}, ""},
      {FN(ISZIPCODE), {"12345"}, "Y"},
      {FN(ISZIPCODE), {" 12345-6789 "}, "Y"},
      {FN(ISZIPCODE), {"1234"}, "N"},
      {FN(ISZIPCODE), {"12345-67"}, "N"},
      {FN(ISZIPCODE), {"1234A"}, "N"},
      {FN(ISZIPCODE), {"12345 6789"}, "N"},
      {FN(ISZIPCODE), {"123456789"}, "N"},
      {FN(ISZIPCODE), {"12345-678"}, "N"},
      {FN(ISZIPCODE), {"12345-67890"}, "N"},
  });
}

// The caller's text after the call, beside the answer.
TEST(TextInPlace, SplittersAndInscarWriteBackIntoTheArgument) {
  // The last field is the caller's own block read up to its first terminator, so a cut made in
  // place shows as a shorter text. Taking item 2 of "A;B;C" leaves "A", while item 0 leaves "A;B"
  // whole. LOSNOM shortens the argument for a single name but not for a compound one.
  struct Written {
    Fn f;
    std::vector<std::string> args;
    std::string want, first_arg_after;
  } cases[] = {
      {FN(EXTCAD), {"A;B;C", ";", "2"}, "B", "A"},
      {FN(EXTCAD), {"A;B;C", ";", "9"}, "A", "A"},
      {FN(EXTCAD), {";;A", ";", "1"}, "A", ";;A"},
      {FN(EXTCAD), {"A;B", ";", "0"}, "", "A;B"},
      {FN(EXTCAD), {k600 + ";B", ";", "1"}, k600.substr(0, 255), k600.substr(0, 255)},
      {FN(EXTCAD), {k600, ";", "2"}, k600.substr(0, 255), k600.substr(0, 255)},
      {FN(ULTCAD), {"A/B/", "/"}, "B", "A"},
      {FN(ULTCAD), {k600 + "/B", "/"}, k600.substr(0, 511), k600.substr(0, 511)},
      {FN(LOSNOM), {"JOAO BELTRANO"}, "JOAO", "JOAO"},
      {FN(LOSNOM), {"MARIA JOSE SILVA"}, "MARIA JOSE", "MARIA JOSE SILVA"},
      {FN(INSCAR), {"AB  ", "-", "1"}, "A-B", "AB"},
  };
  for (const Written& c : cases) {
    // The call is spelled out here because call() frees its blocks before it returns, and this
    // test must still read the first one afterwards.
    std::vector<Arg> blocks(c.args.begin(), c.args.end());
    std::vector<char*> p(blocks.begin(), blocks.end());
    EXPECT_EQ(answer(korvel::call_export(c.f.fn, p.data(), p.size())), c.want) << c.f.name;
    EXPECT_EQ(blocks[0].str(), c.first_arg_after) << c.f.name << " " << c.args[0].substr(0, 20);
  }
}

TEST(TextBuffers, SharedAnswersAreOverwritten) {
  Arg text("  ABCDEF"), pos("3"), len("2");
  const char* got = GETSTR(text, pos, len);
  EXPECT_EQ(answer(got), "AB");
  // Both sides are char pointers, so this compares addresses and not texts: the two functions
  // answer in the same buffer, and got now reads as the later answer.
  EXPECT_EQ(LTRIMM(text), got);
  EXPECT_EQ(answer(got), "ABCDEF");

  // INSBRANCO, INSCAR and the Code 128 text share one buffer.
  Arg origem("XY"), one("1"), dash("-");
  const char* spaced = INSBRANCO(origem, one);
  EXPECT_EQ(answer(INSCAR(origem, dash, one)), "X-Y");
  EXPECT_EQ(answer(spaced), "X-Y");
  // The temporary arguments die at the end of this statement, but the pointer kept in code leads
  // to the shared buffer, as the next check shows.
  const char* code = COD128A(Arg("AB"), Arg("2"));
  EXPECT_EQ(code, spaced);
  EXPECT_EQ(answer(INSBRANCO(origem, one)), "X Y ");
  EXPECT_EQ(answer(code), "X Y ");

  // A compound name is the table's own text, untouched by later answers in bufcad.
  Arg name("ANA PAULA SOUZA");
  const char* given = LOSNOM(name);
  EXPECT_NE(given, korvel::current().Korvel32.bufcad);
  Arg word("PEDRO SOUZA");
  // "PEDRO" is no compound name, so this answer is written into bufcad. The check after it shows
  // that the earlier pointer still reads "ANA PAULA".
  EXPECT_EQ(LOSNOM(word), korvel::current().Korvel32.bufcad);
  EXPECT_EQ(answer(given), "ANA PAULA");
}

TEST(TextBuffers, AnEarlierAnswerCanBeTheArgument) {
  // Functions that answer in the buffer their argument lives in copy it first.
  Arg a("  x"), five("5");
  // Only the side effect matters: "  x" padded to 5 leaves "00  x" in bufcad, and the next three
  // calls take that buffer as their argument. Their order counts, since each one reads what the
  // one before it left there.
  PADLEFT(a, five);
  EXPECT_EQ(answer(korvel::text::ltrim(korvel::current().Korvel32.bufcad)), "00  x");
  EXPECT_EQ(answer(ALINHA(korvel::current().Korvel32.bufcad, Arg("1"))), "00  x");
  EXPECT_EQ(answer(CHANGECHAR(korvel::current().Korvel32.bufcad, Arg(" "), Arg("."))), "00..x");
  Arg list("AB;CD;EF"), semi(";"), two("2");
  EXTCAD(list, semi, two);
  // The call above left "CD" in this buffer, which is not the Korvel32 one used before. Split at
  // "C", its first item is "D", because the separator in front is skipped.
  EXPECT_EQ(answer(EXTCAD(korvel::current().PrintK32.bufcad, Arg("C"), Arg("1"))), "D");
}

// Calls the routine directly, so the place comes back as a number from 0, or -1 when nothing is
// found. An empty target is found at 0, except in an empty source, which gives -1. An "A" after 98
// characters is the 99th and is found at 98; after 99 it is out of reach.
TEST(Zindex, FindsTheFirstPlace) {
  struct Search {
    std::string source, target;
    int want;
  } cases[] = {
      {"ABCABC", "CA", 2}, {"ABC", "", 0}, {"", "A", -1}, {"", "", -1},
      {"ABC", "ABCD", -1}, {"XXABC", "ABC", 2},
      // Only the first 99 characters of the source are searched.
      {std::string(99, 'x') + "A", "A", -1}, {std::string(98, 'x') + "A", "A", 98},
  };
  for (const Search& c : cases)
    EXPECT_EQ(korvel::text::zindex(c.source.c_str(), c.target.c_str()), c.want) << c.source;
  // INDEX gives the place as decimal text, counted from 0 in the same way: "C" is the third
  // character of "ABC", so "2".
  EXPECT_EQ(answer(INDEX(Arg("ABC"), Arg("C"))), "2");
}

}  // namespace
