/*
 * Exercises text-in, text-out number functions: fixed-width digit fields, products and quotients,
 * rounding, a two-step calculator, and amounts in Portuguese and English words. The tests mostly
 * run tables of inputs through Arg, call the function and compare what answer gives with the
 * wanted text. Several tests also compare the returned pointer with a buffer of korvel::current(),
 * because results live in shared session buffers that later calls overwrite. Where a table cannot
 * reach enough cases, fixed-seed random input is checked against 64-bit arithmetic or against
 * WordsReader, which turns Portuguese words back into digits.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "frame/session.h"
#include "support.h"

using korvel_test::answer;
using korvel_test::Arg;

namespace {

// Accented letters are single Latin-1 bytes, so 0xEA is one character of the expected text. Where
// the next letter is also a hex digit, as in "\xFC" "enta", the literal is split; otherwise the
// escape would swallow the "e".
const std::string kTres = "tr\xEAs";
const std::string kCinquenta = "cinq\xFC" "enta";
const std::string kMilhao = "milh\xE3o";
const std::string kMilhoes = "milh\xF5" "es";

// ---- Digit fields ----

TEST(DigitFields, Examples) {
  struct Case {
    const char* (*fn)(const char*, const char*, const char*);
    const char *op1, *op2, *tam, *want;
  };
  // The width bounds both operands and result. 999 + 1 in three digits loses the carry and gives
  // 000, and 1 - 2 borrows from beyond the field and gives 999. A width of 25 answers with 18
  // digits, while a width of 0, an empty one or one that is no number gives an empty answer.
  const Case cases[] = {
      {ADDSTR, "123", "456", "5", "00579"},
      {ADDSTR, "999", "1", "3", "000"},
      {ADDSTR, "12345", "1", "3", "124"},  // the longer operand's first three characters
      {ADDSTR, "1", "1", "25", "000000000000000002"},
      {ADDSTR, "1", "1", "x", ""},
      {ADDSTR, "1", "1", "0", ""},
      {SUBSTR, "500", "1", "4", "0499"},
      {SUBSTR, "1", "2", "3", "999"},
      {SUBSTR, "1000", "1000", "4", "0000"},
      {SUBSTR, "1", "1", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(answer(c.fn(Arg(c.op1), Arg(c.op2), Arg(c.tam))), c.want)
        << c.op1 << " " << c.op2 << " " << c.tam;
    // EXPECT_EQ on two char pointers compares addresses, not text, so this pins where the answer
    // is stored.
    EXPECT_EQ(c.fn(Arg(c.op1), Arg(c.op2), Arg(c.tam)), korvel::current().Commfunc.rstr);
  }
}

TEST(DigitFields, AgreeWithIntegerArithmeticModuloTheWidth) {
  // The fixed seed makes each run draw the same operands, so a failing pair can be reproduced.
  std::mt19937_64 rng(7);
  // The generator is captured by reference, so successive calls move along one stream. A length of
  // 0 gives an empty operand.
  auto digits = [&](std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('0' + rng() % 10);
    return s;
  };
  // The value of an operand laid out to the width: its first w digits.
  auto value = [](const std::string& s, std::size_t w) {
    // An empty operand counts as 0. With at most 18 digits taken, the value stays below 10^18 and
    // cannot overflow 64 bits.
    std::uint64_t v = 0;
    for (char c : s.substr(0, w)) v = v * 10 + static_cast<std::uint64_t>(c - '0');
    return v;
  };
  for (int round = 0; round < 2000; ++round) {
    // Widths run from 1 to 18. At 18 the largest intermediate, x + y or x + mod, is below 2 *
    // 10^18, which still fits an unsigned 64-bit integer.
    const std::size_t w = 1 + rng() % 18;
    // Lengths run from 0 to 20, so operands can be empty, shorter than the field or longer than
    // it.
    const std::string a = digits(rng() % 21), b = digits(rng() % 21);
    std::uint64_t mod = 1;
    for (std::size_t i = 0; i < w; ++i) mod *= 10;
    const std::uint64_t x = value(a, w), y = value(b, w);
    // The modulus is added before y is taken away because unsigned subtraction would otherwise
    // wrap at 2^64. For w = 3, 1 - 2 becomes (1 + 1000 - 2) % 1000 = 999.
    std::string sum = std::to_string((x + y) % mod), diff = std::to_string((x + mod - y) % mod);
    // to_string drops leading zeros, so they are put back to fill the field: 499 in width 4
    // becomes 0499. The remainder is below 10^w, so the pad length cannot go negative.
    sum.insert(0, w - sum.size(), '0');
    diff.insert(0, w - diff.size(), '0');
    const std::string tam = std::to_string(w);
    EXPECT_EQ(answer(ADDSTR(Arg(a), Arg(b), Arg(tam))), sum) << a << " + " << b << " in " << w;
    EXPECT_EQ(answer(SUBSTR(Arg(a), Arg(b), Arg(tam))), diff) << a << " - " << b << " in " << w;
  }
}

// ---- Whole products and quotients ----

TEST(WholeParts, Examples) {
  EXPECT_EQ(answer(VALNUM(Arg("R$ 1.234,56"))), "123456");
  EXPECT_EQ(answer(VALNUM(Arg("abc"))), "");
  // Of 600 digits, 511 are kept, which leaves one byte of the 512-byte buffer for the terminator.
  EXPECT_EQ(answer(VALNUM(Arg(std::string(600, '7')))), std::string(511, '7'));
  // The buffer is left all zeros after the digits, as clearing it first would leave it.
  VALNUM(Arg("a1b2"));
  // Building the string with an explicit length keeps the zero bytes in the comparison instead of
  // stopping at the first one. 2 digits plus 510 zeros also fixes the buffer size at 512.
  EXPECT_EQ(std::string(korvel::current().Korvel32.bufcad, sizeof korvel::current().Korvel32.bufcad),
            "12" + std::string(510, '\0'));
  struct Case {
    const char* (*fn)(const char*, const char*);
    const char *op1, *op2, *want;
  };
  // Results are cut toward zero, not rounded: 2.5 * 3 = 7.5 gives 7. The sign survives the cut,
  // hence "-0". A comma ends the number, so "1,5" counts as 1 and doubles to 2. Results that are
  // not finite, including division by zero, give an empty answer.
  const Case cases[] = {
      {MULTSTR, "2.5", "3", "7"},     {MULTSTR, "1,5", "2", "2"},   {MULTSTR, "-0.5", "1", "-0"},
      {MULTSTR, "0.3333333", "3", "1"},  // 0.9999999 rounds to 1.000000 at six places
      {MULTSTR, "0.333333", "3", "0"},
      {MULTSTR, "1e200", "1e200", ""},  // not finite
      {DIVSTR, "7", "2", "3"},        {DIVSTR, "-7", "2", "-3"},    {DIVSTR, "-1", "3", "-0"},
      {DIVSTR, "1", "0", ""},         {DIVSTR, "0", "0", ""},       {DIVSTR, "1e308", "1e-10", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(answer(c.fn(Arg(c.op1), Arg(c.op2))), c.want) << c.op1 << " " << c.op2;
    EXPECT_EQ(c.fn(Arg(c.op1), Arg(c.op2)), korvel::current().Korvel32.bufcad);
  }
  const std::string big = answer(MULTSTR(Arg("1e300"), Arg("10")));
  EXPECT_EQ(big.size(), 302u);  // 1e301
  // A double carries about 17 significant digits, so the printed digits further down need not be
  // zeros. Only the length and the leading digits are compared.
  EXPECT_EQ(big.substr(0, 3), "100");
}

// ---- Rounding in single precision ----

TEST(Rounding, Examples) {
  struct Case {
    const char *c1, *c2, *want;
  };
  // Text with no more decimals than asked for comes back as it was given ("12", "1.5"), and so
  // does 1.23456789 at six places, while five places round it. Single precision shows in
  // 123456789.25, whose nearest float is 123456792. A negative count answers with one blank.
  const Case round_cases[] = {
      {"3.14159", "2", "3.14"},
      {"2.5", "0", "3"},
      {"2.4", "0", "2"},
      // Half up for negative values too: the floor of the value plus one half.
      {"-2.5", "0", "-2"},
      {"-2.6", "0", "-3"},
      {"-2.4", "0", "-2"},
      {"-0.4", "0", "0"},
      {"12", "2", "12"},
      {"1.5", "2", "1.5"},
      {"1.23456789", "6", "1.23456789"},
      {"1.23456789", "5", "1.23457"},
      {"123456789.25", "1", "123456792.0"},
      {"1.2", "-1", " "},
      {"9.99", " 1x", "10.0"},  // atol: leading blank, digits up to the first other character
      {"5e9.5", "0", "5000000000"},  // beyond 32 bits: the floor's own digits
  };
  for (const Case& c : round_cases) {
    EXPECT_EQ(answer(ROUND(Arg(c.c1), Arg(c.c2))), c.want) << c.c1 << " " << c.c2;
  }
  EXPECT_EQ(ROUND(Arg("1.25"), Arg("1")), korvel::current().Korvel32.bufstr);

  struct Div {
    const char *c1, *c2, *c3, *want;
  };
  // The count of decimals is held to five, so 1/3 to 9 places gives the same text as to 5.
  // Negative quotients follow the half-up rule of ROUND: -10/4 = -2.5 gives -2, and -13/5 = -2.6
  // gives -3. A zero divisor or negative count gives one blank, but a quotient beyond the float
  // range prints as inf.
  const Div division_cases[] = {
      {"10", "3", "2", "3.33"},   {"10", "4", "0", "3"},     {"1", "3", "9", "0.33333"},
      {"1", "3", "5", "0.33333"}, {"1", "0", "2", " "},      {"1", "1e-50", "2", " "},  // 0 as a float
      {"-10", "4", "0", "-2"},    {"-13", "5", "0", "-3"},   {"-11", "5", "0", "-2"},
      {"1", "2", "-1", " "},      {"3e38", "1e-5", "2", "inf"},
  };
  for (const Div& c : division_cases)
    EXPECT_EQ(answer(DIVISION(Arg(c.c1), Arg(c.c2), Arg(c.c3))), c.want)
        << c.c1 << " / " << c.c2 << " to " << c.c3;
}

TEST(Rounding, ArgumentsAreCutAt98Characters) {
  const std::string many = "1." + std::string(200, '1');
  // The input has 202 characters. A count this large leaves the value unrounded, so the answer
  // shows exactly where the argument was cut.
  EXPECT_EQ(answer(ROUND(Arg(many), Arg("300"))), many.substr(0, 98));
  EXPECT_EQ(answer(ROUND(Arg(many), Arg(std::string(98, '0') + "1"))), "1");  // the count reads 0
  EXPECT_EQ(answer(DIVISION(Arg(many), Arg("1"), Arg("2"))), "1.11");
}

// ---- The calculator ----

// Operands in writable 32-byte blocks, as the calculator needs them.
struct Operands {
  // The blocks start zeroed and take at most 31 characters, so byte 31 stays 0 and each operand is
  // terminated even when its text is longer.
  char v[3][32] = {};
  Operands(const char* a, const char* b, const char* c) {
    std::strncpy(v[0], a, 31);
    std::strncpy(v[1], b, 31);
    std::strncpy(v[2], c, 31);
  }
  // The first three operands are passed as the blocks themselves, not through Arg, so whatever
  // CALC writes into them can be read from v afterwards.
  std::string calc(const char* v4, const char* v5) { return answer(CALC(v[0], v[1], v[2], Arg(v4), Arg(v5))); }
};

TEST(Calc, Examples) {
  struct Case {
    const char *v1, *v2, *v3, *v4, *v5, *want;
  };
  // Results are raised to the next hundredth, toward positive infinity: 1/3 gives 0.34, and -1.006
  // gives -1.00. For "%" both operands are first cut to whole numbers, so 7.9 % -3.9 is 7 % -3 =
  // 1, and the sign follows the dividend. The 28-digit case is 2^92, which a double holds exactly;
  // with ".00" it fills the 31 characters, so adding a minus sign makes it too wide.
  const Case cases[] = {
      {"1", "+", "1", "", "", "2.00"},
      {"1", "/", "3", "", "", "0.34"},
      {"1.001", "*", "1", "", "", "1.01"},
      {"-1.006", "+", "0", "", "", "-1.00"},
      {"100", "*", "1.5", "-", "0.25", "149.75"},
      {"2", "^", "10", "", "", "1024.00"},
      {"2", "^", "0", "", "", "1.00"},  // any number to the power 0 is 1
      {"0", "^", "0", "", "", "1.00"},
      {"-7", "%", "3", "", "", "-1.00"},
      {"7.9", "%", "-3.9", "", "", "1.00"},
      {"-2147483648", "%", "-1", "", "", "0.00"},
      {"-1", "+", "2", " ", "", "1.00"},  // a single blank is no second operation
      {"+5", "-", "-5", "", "", "10.00"},
      {"5", "/", "0", "", "", ""},
      {"5", "%", "0.5", "", "", ""},       // the divisor truncates to 0
      {"3e9", "%", "2", "", "", ""},       // beyond 32 bits
      {"1", "x", "1", "", "", ""},
      {"1", "", "1", "", "", ""},
      {"*1", "+", "1", "", "", ""},
      {"1", "+", "--1", "", "", ""},
      {"5+", "+", "1", "", "", ""},
      {"", "+", "1", "", "", ""},
      {"1", "+", "", "", "", ""},
      {"-8", "^", "0.5", "", "", ""},      // not a number
      {"1e300", "*", "1e300", "", "", ""},  // not finite
      {"1e30", "+", "0", "", "", ""},      // too wide for 31 characters
      {"4951760157141521099596496896", "+", "0", "", "", "4951760157141521099596496896.00"},
      {"-4951760157141521099596496896", "+", "0", "", "", ""},  // 32 characters
      {"1", "+", "1", "%", "0", ""},       // the second step fails
  };
  for (const Case& c : cases) {
    // Each case gets fresh blocks, because a second step writes into them.
    Operands ops(c.v1, c.v2, c.v3);
    EXPECT_EQ(ops.calc(c.v4, c.v5), c.want)
        << c.v1 << " " << c.v2 << " " << c.v3 << " " << c.v4 << " " << c.v5;
  }
  Operands ops("1", "+", "1");
  // NUM2WORD answers in this same buffer, so a CALC result must be used before either function is
  // called again.
  EXPECT_EQ(CALC(ops.v[0], ops.v[1], ops.v[2], Arg(""), Arg("")), korvel::current().Korvel32.strlkp);
}

TEST(Calc, SecondStepUsesTheUnroundedResultAndShowsItsOperands) {
  Operands ops("10", "/", "3");
  // The unrounded 3.333... times 3 gives 10.00. Carrying the displayed 3.34 forward would give
  // 10.02, and carrying 3.33 would give 9.99.
  EXPECT_EQ(ops.calc("*", "3"), "10.00");
  // After a second step the blocks hold that step's operands. The first one shows 3.33, not the
  // 3.34 that the same division gives as a final answer.
  EXPECT_STREQ(ops.v[0], "3.33");
  EXPECT_STREQ(ops.v[1], "*");
  EXPECT_STREQ(ops.v[2], "3");

  // Without a second step nothing is written; a first result too wide for
  // an operand writes nothing either.
  for (const char* v4 : {"", " "}) {
    Operands one("10", "/", "3");
    // With an empty or single-blank operator the fifth argument is ignored, so "9" has no effect.
    EXPECT_EQ(one.calc(v4, "9"), "3.34");
    EXPECT_STREQ(one.v[0], "10");
  }
  Operands wide("1e30", "*", "1");
  // 1e30 with two decimals needs 34 characters. The whole calculation fails there, even though the
  // final quotient of 1e20 would have fitted.
  EXPECT_EQ(wide.calc("/", "1e10"), "");
  EXPECT_STREQ(wide.v[0], "1e30");
  EXPECT_STREQ(wide.v[1], "*");
  EXPECT_STREQ(wide.v[2], "1");

  // Long operands are read to 31 characters and written back within 32 bytes.
  const std::string long5 = "2" + std::string(40, '0');
  Operands cut("1", "+", "1");
  EXPECT_EQ(cut.calc("*+", long5.c_str()), "");  // 2e30 times 2 is too wide
  // The operands are written back once the first result fits, so they are present here although
  // the second step's answer is empty.
  EXPECT_EQ(std::string(cut.v[2]), long5.substr(0, 31));
  EXPECT_STREQ(cut.v[1], "*+");
}

// ---- Portuguese words ----

TEST(PortugueseWords, Examples) {
  struct Case {
    std::string n, want;
  };
  // Characters other than digits are dropped, so "1.234,56" is read as 123456, and input without
  // digits counts as zero. A zero group leaves no words: 1000001 has no "mil". 1100 takes "e"
  // before its last group, 100, while 1101 does not. Nineteen groups of three are the limit, so 58
  // digits give an empty answer.
  const Case cases[] = {
      {"0", "zero"},
      {"000", "zero"},
      {"", "zero"},
      {"abc", "zero"},
      {"1", "um"},
      {"16", "dezesseis"},
      {"14", "catorze"},
      {"21", "vinte e um"},
      {"100", "cem"},
      {"101", "cento e um"},
      {"115", "cento e quinze"},
      {"999", "novecentos e noventa e nove"},
      {"1000", "mil"},
      {"1001", "mil e um"},
      {"1100", "mil e cem"},
      {"1101", "mil cento e um"},
      {"1200", "mil e duzentos"},
      {"1250", "mil duzentos e " + kCinquenta},
      {"21000", "vinte e um mil"},
      {"100000", "cem mil"},
      {"1000000", "um " + kMilhao},
      {"1000001", "um " + kMilhao + " e um"},
      {"1001000", "um " + kMilhao + " e mil"},
      {"1100000", "um " + kMilhao + " e cem mil"},
      {"2000000", "dois " + kMilhoes},
      {"2000003000", "dois bilh\xF5" "es e " + kTres + " mil"},
      {"1234567", "um " + kMilhao + " duzentos e trinta e quatro mil quinhentos e sessenta e sete"},
      {"1.234,56", "cento e vinte e " + kTres + " mil quatrocentos e " + kCinquenta + " e seis"},
      {"007", "sete"},
      {"R$ -0003", kTres},
      {"1" + std::string(54, '0'), "um septendecilh\xE3o"},
      {std::string(58, '1'), ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(answer(VALOREXTENSO(Arg(c.n))), c.want) << c.n;
  }
  EXPECT_EQ(VALOREXTENSO(Arg("1")), korvel::current().Korvel32.retorno);

  std::string ones;
  // The scale words run from the highest group down, in the order they are spoken. With the
  // thousands and the units these 17 make 19 groups of 111, which is 57 digits.
  const char* const scale[] = {"septendecilh", "sedecilh",  "quindecilh", "quatuordecilh",
                               "tredecilh",    "dodecilh",  "undecilh",   "decilh",
                               "nonilh",       "octilh",    "setilh",     "sextilh",
                               "quintilh",     "quatrilh",  "trilh",      "bilh",
                               "milh"};
  for (const char* s : scale) ones += std::string("cento e onze ") + s + "\xF5" "es ";
  // The last group is 111, neither below one hundred nor a whole number of hundreds, so no "e"
  // precedes it.
  ones += "cento e onze mil cento e onze";
  EXPECT_EQ(answer(VALOREXTENSO(Arg(std::string(57, '1')))), ones);
  EXPECT_EQ(answer(VALOREXTENSO(Arg("000" + std::string(57, '1')))), ones);  // zeros do not count
}

TEST(PortugueseWords, AmountsWithCurrency) {
  struct Case {
    std::string n, want;
  };
  const std::string cinquenta_centavos = kCinquenta + " centavos";
  // The last two digits are the cents, whatever the punctuation: "1" is one centavo and "100" is
  // one real. An amount of zero gives a single blank. "de" comes before the currency when the
  // words end in a million-or-higher scale word, as for 100000000, but not for 100000100, whose
  // words end in "um".
  const Case cases[] = {
      {"0", " "},
      {"", " "},
      {"x0,00", " "},
      {"1", "um centavo"},
      {"10", "dez centavos"},
      {"100", "um real"},
      {"1,00", "um real"},
      {"101", "um real e um centavo"},
      {"150", "um real e " + cinquenta_centavos},
      {"200", "dois reais"},
      {"12345", "cento e vinte e " + kTres + " reais e quarenta e cinco centavos"},
      {"1.234,56", "mil duzentos e trinta e quatro reais e " + kCinquenta + " e seis centavos"},
      {"100000000", "um " + kMilhao + " de reais"},
      {"200000000", "dois " + kMilhoes + " de reais"},
      {"100000100", "um " + kMilhao + " e um reais"},
      {"10010000000", "cem " + kMilhoes + " e cem mil reais"},
      {std::string(58, '1') + "00", " reais"},  // integer words beyond 57 digits are empty
      {std::string(58, '1') + "01", " reais e um centavo"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(answer(EXTENSOMOEDA(Arg(c.n), Arg("real"), Arg("reais"), Arg("centavo"), Arg("centavos"))),
              c.want)
        << c.n;
  }
  // The caller's currency names are used as given, while the number words and the joining "e"
  // remain Portuguese.
  EXPECT_EQ(answer(EXTENSOMOEDA(Arg("123"), Arg("dollar"), Arg("dollars"), Arg("cent"), Arg("cents"))),
            "um dollar e vinte e " + kTres + " cents");
}

TEST(PortugueseWords, AmountsOverwriteTheSharedBuffersAndStayInTheirOwn) {
  // The two pointers are kept on purpose: the amount conversion below changes the text they point
  // to without either function being called again here.
  const char* digits = VALNUM(Arg("9"));
  const char* words = VALOREXTENSO(Arg("9"));
  const char* amount = EXTENSOMOEDA(Arg("R$ 3,05"), Arg("real"), Arg("reais"), Arg("centavo"), Arg("centavos"));
  EXPECT_STREQ(digits, "305");
  EXPECT_STREQ(words, "cinco");  // the cents were the last words written
  EXPECT_EQ(answer(amount), kTres + " reais e cinco centavos");
  // The amount needs its own buffer, because the words buffer is rewritten while the amount is
  // being put together.
  EXPECT_NE(amount, korvel::current().Korvel32.retorno);

  // Words too long for the answer are cut at 1023 characters.
  const std::string longword(2000, 'r');
  const std::string cut = answer(EXTENSOMOEDA(Arg("200"), Arg("real"), Arg(longword), Arg("c"), Arg("c")));
  // "dois " takes 5 characters, which leaves 1018 for the currency word. With no room left, the
  // cents of 201 add nothing and the next answer is identical.
  EXPECT_EQ(cut, "dois " + longword.substr(0, 1018));
  EXPECT_EQ(answer(EXTENSOMOEDA(Arg("201"), Arg("real"), Arg(longword), Arg("c"), Arg("c"))), cut);
  // The cents' words written where a whole word no longer fits.
  EXPECT_EQ(answer(EXTENSOMOEDA(Arg("201"), Arg("real"), Arg(longword.substr(0, 1010)), Arg("centavo"),
                                Arg("centavos"))),
            "dois " + longword.substr(0, 1010) + " e um ce");
  // 5 + 1003 characters leave 15, so the text stops inside the second word of the cents: " e
  // setenta e se".
  EXPECT_EQ(answer(EXTENSOMOEDA(Arg("277"), Arg("real"), Arg(longword.substr(0, 1003)), Arg("centavo"),
                                Arg("centavos"))),
            "dois " + longword.substr(0, 1003) + " e setenta e se");
}

// Reads Portuguese number words back to their digits, holding the text to
// the joining rules as it goes: "e" inside a group after the hundreds and
// after the tens, "e" before the last group only when it is below one
// hundred or a whole number of hundreds, the singular scale word exactly
// after a group of one, "mil" alone for one thousand, and "cem" for
// exactly one hundred. Anything else is not read (nullopt).
class WordsReader {
 public:
  // Fills the lookup tables. units_, tens_ and hundreds_ map a word to its value, while singular_
  // and plural_ map a scale word to its group number, counted from 1 for the units.
  WordsReader() {
    const char* units[] = {"um", "dois", "tr\xEAs", "quatro", "cinco", "seis", "sete", "oito", "nove", "dez",
                           "onze", "doze", "treze", "catorze", "quinze", "dezesseis", "dezessete",
                           "dezoito", "dezenove"};
    for (int i = 0; i < 19; ++i) units_[units[i]] = i + 1;
    const char* tens[] = {"vinte", "trinta", "quarenta", "cinq\xFC" "enta", "sessenta", "setenta",
                          "oitenta", "noventa"};
    // Entry 0 is "vinte", so the values run from 20 to 90.
    for (int i = 0; i < 8; ++i) tens_[tens[i]] = 20 + 10 * i;
    const char* hundreds[] = {"cento", "duzentos", "trezentos", "quatrocentos", "quinhentos",
                              "seiscentos", "setecentos", "oitocentos", "novecentos"};
    for (int i = 0; i < 9; ++i) hundreds_[hundreds[i]] = 100 * (i + 1);
    const char* stems[] = {"milh", "bilh", "trilh", "quatrilh", "quintilh", "sextilh", "setilh",
                           "octilh", "nonilh", "decilh", "undecilh", "dodecilh", "tredecilh",
                           "quatuordecilh", "quindecilh", "sedecilh", "septendecilh"};
    for (int i = 0; i < 17; ++i) {
      // Group 1 is the units and group 2 is "mil", so "milh" starts at 3 and "septendecilh" ends
      // at 19, the group that completes 57 digits.
      singular_[std::string(stems[i]) + "\xE3o"] = i + 3;
      plural_[std::string(stems[i]) + "\xF5" "es"] = i + 3;
    }
  }

  // Works in four passes: split into words, read the groups with their scale words, check where
  // "e" stands, then write three digits per group. The result has no leading zeros.
  std::optional<std::string> read(std::string_view text) const {
    std::vector<std::string> tok;
    std::size_t start = 0;
    while (true) {
      std::size_t end = text.find(' ', start);
      // For the last word end is npos, so the length is huge and substr limits it to the rest of
      // the text.
      std::string word(text.substr(start, end - start));
      // A leading, trailing or doubled blank produces an empty word, and so does empty text.
      // Rejecting it here also guarantees at least one group for front() below.
      if (word.empty()) return std::nullopt;
      tok.push_back(word);
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
    struct Read {
      int group, value;
      bool joined;
    };
    std::vector<Read> groups;
    std::size_t p = 0;
    while (p < tok.size()) {
      // An "e" before the first group is accepted here and rejected later by the joining check,
      // which allows it only when i > 0.
      const bool joined = tok[p] == "e";
      if (joined) ++p;
      int value = 0;
      // "mil" with no number before it stands for one thousand. The word is not consumed yet,
      // because the scale check below still needs to see it.
      const bool mil_alone = p < tok.size() && tok[p] == "mil";
      if (mil_alone) {
        value = 1;
      } else if (!group_value(tok, p, value)) {
        return std::nullopt;
      }
      // A group with no scale word after it is the units group.
      int group = 1;
      if (p < tok.size()) {
        const std::string& s = tok[p];
        if (s == "mil") {
          if (value == 1 && !mil_alone) return std::nullopt;  // "um mil"
          group = 2;
          ++p;
        } else if (singular_.count(s)) {
          if (value != 1) return std::nullopt;
          group = singular_.at(s);
          ++p;
        } else if (plural_.count(s)) {
          if (value < 2) return std::nullopt;
          group = plural_.at(s);
          ++p;
        }
      }
      // Group numbers must fall strictly, which rejects repeated or misordered scales. It also
      // rejects words after the units: in "mil e um um" the second "um" is group 1 again.
      if (!groups.empty() && group >= groups.back().group) return std::nullopt;
      groups.push_back({group, value, joined});
    }
    for (std::size_t i = 0; i < groups.size(); ++i) {
      const int v = groups[i].value;
      // For 1100 the last group is 100, so "e" is required; for 1101 it is 101, so "e" is
      // forbidden. A missing "e" and a surplus one both fail.
      const bool want = i + 1 == groups.size() && i > 0 && (v < 100 || v % 100 == 0);
      if (groups[i].joined != want) return std::nullopt;
    }
    std::string digits;
    // Groups that were not spoken are written as 000. "um milh\xE3o e mil" has groups 3 and 2,
    // giving 001, 001, 000, which is trimmed to 1001000.
    for (int g = groups.front().group; g >= 1; --g) {
      int v = 0;
      for (const Read& r : groups)
        if (r.group == g) v = r.value;
      char three[4];
      std::snprintf(three, sizeof three, "%03d", v);
      digits += three;
    }
    // The highest group is at least 1, so a nonzero digit is always found.
    return digits.substr(digits.find_first_not_of('0'));
  }

 private:
  // One group, 1 to 999: [hundreds ["e"]] [tens ["e" unit] | unit], or "cem".
  bool group_value(const std::vector<std::string>& tok, std::size_t& p, int& value) const {
    // p moves past the words that are used, so on success it points at the scale word, the next
    // group or the end. After a failure the caller gives up, and p no longer matters.
    if (p >= tok.size()) return false;
    if (tok[p] == "cem") {
      value = 100;
      ++p;
      return true;
    }
    int h = 0, t = 0;
    if (hundreds_.count(tok[p])) {
      h = hundreds_.at(tok[p++]);
      // The "e" is consumed only when a tens or units word follows; otherwise it is left for the
      // caller to judge. The p + 1 test keeps the look-ahead inside the list.
      if (p + 1 < tok.size() && tok[p] == "e" && (tens_.count(tok[p + 1]) || units_.count(tok[p + 1]))) {
        ++p;
      } else {
        if (h == 100) return false;  // one hundred alone is "cem"
        value = h;
        return true;
      }
    }
    if (p < tok.size() && tens_.count(tok[p])) {
      t = tens_.at(tok[p++]);
      // units_ goes up to 19, so the limit keeps "vinte e dez" from being read as 30. The unread
      // "e dez" then becomes a second units group, which read() rejects.
      if (p + 1 < tok.size() && tok[p] == "e" && units_.count(tok[p + 1]) && units_.at(tok[p + 1]) < 10) {
        t += units_.at(tok[p + 1]);
        p += 2;
      }
    } else if (p < tok.size() && units_.count(tok[p])) {
      t = units_.at(tok[p++]);
    } else if (h > 0) {
      return false;  // "e" after the hundreds with nothing to join
    }
    value = h + t;
    // A word found in none of the tables leaves both parts at 0, and this is where it is refused.
    return value > 0;
  }

  std::map<std::string, int> units_, tens_, hundreds_, singular_, plural_;
};

// Random numbers of 1 to 57 digits, rich in zero groups, ones, whole
// hundreds and teens, the cases the joining rules turn on.
std::string random_number(std::mt19937_64& rng, std::size_t max_digits) {
  // max_digits must be at least 1, since it is used as a divisor.
  const std::size_t len = 1 + rng() % max_digits;
  std::string s;
  while (s.size() < len) {
    static const char* const special[] = {"000", "001", "100", "010", "011", "200", "101", "110", "999"};
    // About one triple in three comes from the list. The triples are laid from the left, so they
    // match the spoken groups only when the length is a multiple of three; otherwise they straddle
    // two groups.
    if (rng() % 3 == 0) {
      s += special[rng() % 9];
    } else {
      for (int i = 0; i < 3; ++i) s += static_cast<char>('0' + rng() % 10);
    }
  }
  // Appending whole triples can overshoot by up to two digits.
  s.resize(len);
  // A nonzero first digit means there are no leading zeros, so the reader's output can be compared
  // with the number directly.
  s[0] = static_cast<char>('1' + rng() % 9);
  return s;
}

TEST(PortugueseWords, EveryAnswerReadsBackToItsNumber) {
  const WordsReader reader;
  // The reader is checked first, with ASSERT, because the round trip below would prove little if
  // the reader accepted wrong wording.
  ASSERT_EQ(reader.read("um " + kMilhao + " e mil"), "1001000");
  ASSERT_EQ(reader.read("mil e um um"), std::nullopt);       // the reader is strict
  ASSERT_EQ(reader.read("mil cem"), std::nullopt);           // a missing "e"
  ASSERT_EQ(reader.read("um mil"), std::nullopt);
  ASSERT_EQ(reader.read("dois " + kMilhao), std::nullopt);
  ASSERT_EQ(reader.read("cento e um mil e um"), "101001");

  std::mt19937_64 rng(57);
  for (int round = 0; round < 3000; ++round) {
    const std::string n = random_number(rng, 57);
    const std::string words = answer(VALOREXTENSO(Arg(n)));
    // An unreadable answer yields nullopt, which equals no string and so fails here, with the
    // words shown.
    EXPECT_EQ(reader.read(words), n) << n << " gave \"" << words << "\"";
  }
}

TEST(PortugueseWords, EveryAmountReadsBackToItsTwoParts) {
  const WordsReader reader;
  std::mt19937_64 rng(1023);
  for (int round = 0; round < 2000; ++round) {
    // About one round in eight has no integer part, to exercise amounts made of cents alone.
    const bool whole = rng() % 8 != 0;
    const std::string integer = whole ? random_number(rng, 57) : "";
    const std::string cents = {static_cast<char>('0' + rng() % 10), static_cast<char>('0' + rng() % 10)};
    // An amount of zero is answered with a blank, so there are no words to read back.
    if (!whole && cents == "00") continue;
    const std::string n = integer + cents;
    std::string text = answer(EXTENSOMOEDA(Arg(n), Arg("real"), Arg("reais"), Arg("centavo"), Arg("centavos")));
    const std::string shown = text;
    if (whole) {
      // No number word starts with "rea", so the first match is the currency, for both "real" and
      // "reais".
      const std::size_t at = text.find(" rea");
      ASSERT_NE(at, std::string::npos) << n << ": " << shown;
      std::string words = text.substr(0, at);
      const bool de = words.size() > 3 && words.substr(words.size() - 3) == " de";
      if (de) words.resize(words.size() - 3);
      // The last bytes tell whether the words end in a scale word from the million up. The size
      // test comes first so that neither substr position can wrap.
      const bool scale_last = words.size() >= 3 && (words.substr(words.size() - 3) == "\xF5" "es" ||
                                                    words.substr(words.size() - 2) == "\xE3o");
      EXPECT_EQ(de, scale_last) << n << ": " << shown;
      EXPECT_EQ(reader.read(words), integer) << n << ": " << shown;
      // The singular belongs to an integer part of exactly 1; 101 already takes the plural.
      const std::string currency = integer == "1" ? " real" : " reais";
      ASSERT_EQ(text.compare(at, currency.size(), currency), 0) << n << ": " << shown;
      text.erase(0, at + currency.size());
      // With zero cents the text must end at the currency word, with no dangling " e ".
      if (cents == "00") {
        EXPECT_EQ(text, "") << n << ": " << shown;
        continue;
      }
      ASSERT_EQ(text.substr(0, 3), " e ") << n << ": " << shown;
      text.erase(0, 3);
    }
    const std::string cent_word = cents == "01" ? " centavo" : " centavos";
    // This must stop the test on failure, because the subtractions below would wrap if the text
    // were shorter than the currency word.
    ASSERT_GT(text.size(), cent_word.size()) << n << ": " << shown;
    EXPECT_EQ(text.substr(text.size() - cent_word.size()), cent_word) << n << ": " << shown;
    text.resize(text.size() - cent_word.size());
    // The reader returns no leading zeros, so cents "05" are compared as "5". "00" cannot reach
    // this line, since both kinds of round have already skipped it.
    EXPECT_EQ(reader.read(text), cents.substr(cents[0] == '0' ? 1 : 0)) << n << ": " << shown;
  }
}

// ---- English words ----

TEST(EnglishWords, Examples) {
  struct Case {
    const char *n, *want;
  };
  // The cents are the first two characters after the point, read as a number and not scaled:
  // "12.5" is five cents, and "12.345" is thirty four. Zero gives an empty answer, but 0.001 is
  // not zero and gives NO CENTS. Eleven integer digits are converted and twelve are not, and a
  // sign, a thousands comma or a leading blank also gives an empty answer.
  const Case cases[] = {
      {"0", ""},
      {"0.00", ""},
      {"abc", ""},
      {"", ""},
      {"0.01", "ONE CENT"},
      {"0.50", "FIFTY CENTS"},
      {".50", "FIFTY CENTS"},
      {"00.50", "FIFTY CENTS"},
      {"0.001", "NO CENTS"},
      {"1.00", "ONE DOLLAR AND NO CENTS"},
      {"1.50", "ONE DOLLAR AND FIFTY CENTS"},
      {"2.00", "TWO DOLLARS AND NO CENTS"},
      {"12.", "TWELVE DOLLARS AND NO CENTS"},
      {"12.5", "TWELVE DOLLARS AND FIVE CENTS"},
      {"12.05", "TWELVE DOLLARS AND FIVE CENTS"},
      {"12.345", "TWELVE DOLLARS AND THIRTY FOUR CENTS"},
      {"12.-5", "TWELVE DOLLARS AND ***probmg*** CENTS"},
      {"21.00", "TWENTY ONE DOLLARS AND NO CENTS"},
      {"101.00", "ONE HUNDRED ONE DOLLARS AND NO CENTS"},
      {"123.45", "ONE HUNDRED TWENTY THREE DOLLARS AND FORTY FIVE CENTS"},
      {"1000.00", "ONE THOUSAND DOLLARS AND NO CENTS"},
      {"1001.00", "ONE THOUSAND ONE DOLLARS AND NO CENTS"},
      {"1234.56", "ONE THOUSAND TWO HUNDRED THIRTY FOUR DOLLARS AND FIFTY SIX CENTS"},
      {"100000.00", "ONE HUNDRED THOUSAND DOLLARS AND NO CENTS"},
      {"100001.00", "ONE HUNDRED THOUSAND ONE DOLLARS AND NO CENTS"},
      {"123456.78",
       "ONE HUNDRED TWENTY THREE THOUSAND FOUR HUNDRED FIFTY SIX DOLLARS AND SEVENTY EIGHT CENTS"},
      {"1000001.00", "ONE MILLION ONE DOLLARS AND NO CENTS"},
      {"2500000.00", "TWO MILLION FIVE HUNDRED THOUSAND DOLLARS AND NO CENTS"},
      {"100000000.00", "ONE HUNDRED MILLION DOLLARS AND NO CENTS"},
      {"1100000000.00", "ONE BILLION ONE HUNDRED MILLION DOLLARS AND NO CENTS"},
      {"1000000000.01", "ONE BILLION DOLLARS AND ONE CENT"},
      {"123456789.00",
       "ONE HUNDRED TWENTY THREE MILLION FOUR HUNDRED FIFTY SIX THOUSAND SEVEN HUNDRED EIGHTY NINE "
       "DOLLARS"},
      {"77777777777.77",
       "SEVENTY SEVEN BILLION SEVEN HUNDRED SEVENTY SEVEN MILLION SEVEN HUNDRED SEVENTY SEVEN "
       "THOUSAND SEVE"},
      {"123456789012.00", ""},
      {"-5.00", ""},
      {"1,000.00", ""},
      {"1e3", ""},
      {".5e-999", ""},          // atof reads it as 0: too small for a double
      {"0.5e1", "FIVE CENTS"},  // not 0; the cents text is "5e", read as 5
      {" 12.00", ""},
      // Without a "." the phrase ends with the currency word.
      {"1", "ONE DOLLAR"},
      {"12", "TWELVE DOLLARS"},
      {"1000", "ONE THOUSAND DOLLARS"},
      {"100000", "ONE HUNDRED THOUSAND DOLLARS"},
      {"2000000", "TWO MILLION DOLLARS"},
      // Phrases about the 99 characters of the answer: the last words are
      // written where a whole word no longer fits, and without cents the
      // " AND " that the currency word carries is no part of the length.
      {"57631000840.31",
       "FIFTY SEVEN BILLION SIX HUNDRED THIRTY ONE MILLION EIGHT HUNDRED FORTY DOLLARS AND THIRTY ONE "
       "CENTS"},
      {"62099518090.90",
       "SIXTY TWO BILLION NINETY NINE MILLION FIVE HUNDRED EIGHTEEN THOUSAND NINETY DOLLARS AND NINETY "
       "CENT"},
      {"62202910100.02",
       "SIXTY TWO BILLION TWO HUNDRED TWO MILLION NINE HUNDRED TEN THOUSAND ONE HUNDRED DOLLARS AND TWO "
       "CEN"},
      {"75034210421",
       "SEVENTY FIVE BILLION THIRTY FOUR MILLION TWO HUNDRED TEN THOUSAND FOUR HUNDRED TWENTY ONE DOLLARS"},
      {"53585529009",
       "FIFTY THREE BILLION FIVE HUNDRED EIGHTY FIVE MILLION FIVE HUNDRED TWENTY NINE THOUSAND NINE "
       "DOLLARS"},
      {"68021411754",
       "SIXTY EIGHT BILLION TWENTY ONE MILLION FOUR HUNDRED ELEVEN THOUSAND SEVEN HUNDRED FIFTY FOUR "
       "DOLLAR"},
      {"77777777777",
       "SEVENTY SEVEN BILLION SEVEN HUNDRED SEVENTY SEVEN MILLION SEVEN HUNDRED SEVENTY SEVEN "
       "THOUSAND SEVE"},
  };
  for (const Case& c : cases) EXPECT_EQ(answer(NUM2WORD(Arg(c.n))), c.want) << c.n;
  // This is the buffer CALC answers in too, so a call to one replaces the text left by the other.
  EXPECT_EQ(NUM2WORD(Arg("1.00")), korvel::current().Korvel32.strlkp);
  EXPECT_EQ(answer(NUM2WORD(Arg(std::string(200, '9')))), "");
}

}  // namespace
