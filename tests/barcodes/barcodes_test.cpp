#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "frame/session.h"
#include "support.h"
#include "svg.h"

using korvel_test::Arg;

namespace {


// The barcode functions by name, each argument in a block of its own size.
const char* call(const std::string& name, const std::vector<std::string>& texts) {
  std::vector<Arg> a;
  for (const auto& t : texts) a.emplace_back(t);
  auto at = [&](std::size_t i) { return a.at(i).get(); };
  if (name == "COD128A") return COD128A(at(0), at(1));
  if (name == "BAR128B") return BAR128B(at(0), at(1), at(2));
  if (name == "BARC128TT") return BARC128TT(at(0), at(1), at(2));
  if (name == "BARC128XER") return BARC128XER(at(0));
  if (name == "I2OF5") return I2OF5(at(0), at(1));
  if (name == "I2OF5C") return I2OF5C(at(0), at(1));
  if (name == "CODEWN") return CODEWN(at(0));
  if (name == "DECODEWN") return DECODEWN(at(0));
  if (name == "EAN8") return EAN8(at(0), at(1));
  if (name == "EAN13") return EAN13(at(0));
  if (name == "MODUPC") return MODUPC(at(0));
  if (name == "CODBAR") return CODBAR(at(0), at(1));
  ADD_FAILURE() << "no function " << name;
  return nullptr;
}

std::string hex(const char* p) {
  if (!p) return "<null>";
  std::string s;
  char t[4];
  for (; *p; ++p) {
    std::snprintf(t, sizeof t, "%02X", static_cast<unsigned char>(*p));
    s += (s.empty() ? "" : " ") + std::string(t);
  }
  return s;
}

struct Case {
  std::string name;
  std::vector<std::string> args;
  std::string want;  // the answer's bytes in hexadecimal, "" for the empty text, <null>
};

void check(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    std::string shown = c.name + "(";
    for (const auto& a : c.args) shown += "\"" + a.substr(0, 40) + (a.size() > 40 ? "...\" " : "\" ");
    EXPECT_EQ(hex(call(c.name, c.args)), c.want) << shown << ")";
  }
}

std::string digits(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('0' + (i * 7 + 3) % 10);
  return s;
}

std::string text_hex(const std::string& s) { return hex(s.c_str()); }

// ---- Code 128 ----

TEST(Code128, WorkedTexts) {
  check({
      {"COD128A", {"ABC123", "6"}, "7B 41 42 43 31 32 33 62 7E"},
      {"COD128A", {"", "0"}, "7B AE 7E"},
      {"BAR128B", {"abc", "0", "0"}, "E8 62 63 64 7B EA"},
      {"BAR128B", {"A", "1", "0"}, "E8 42 77 21 EA"},
      {"BAR128B", {"A", "0", "1"}, "E8 E6 42 63 EA"},
      {"BARC128TT", {"12345678", "0", "0"}, "E9 2D 43 59 6F 50 EA"},
      {"BARC128TT", {"1234567", "0", "0"}, "E9 2D 43 59 E4 38 4D EA"},
      {"BARC128TT", {"1234567", "1", "0"}, "E9 2D 43 59 E5 38 77 52 EA"},
      {"BARC128TT", {"1234", "0", "0"}, "E9 2D 43 73 EA"},  // four digits: two pairs in set C
      {"BARC128TT", {"123", "0", "0"}, "E8 32 33 34 29 EA"},
      {"BARC128TT", {"AB1234", "0", "0"}, "E8 42 43 E3 2D 43 E6 EA"},
      {"BARC128TT", {"AB12345", "0", "0"}, "E8 42 43 32 E3 38 4E 28 EA"},
      {"BARC128TT", {"X1234Y", "0", "0"}, "E8 59 32 33 34 35 5A 4E EA"},
      {"BARC128TT", {"\x01" "AB1234cd", "0", "0"}, "E7 62 E4 42 43 32 33 34 35 64 65 24 EA"},
      {"BARC128TT", {"ab\x01", "0", "0"}, "E8 62 63 E5 62 49 EA"},
      {"BARC128TT", {"12345678", "1", "1"}, "E9 E6 2D 43 59 6F 77 36 EA"},
      // Value 94 as data ("~", and 0x1E in set A) prints at 0xD1, as the check at 0xDE.
      {"BAR128B", {"}", "0", "0"}, "E8 D0 DE EA"},
      {"BAR128B", {"~}", "0", "0"}, "E8 D1 D0 6C EA"},
      {"BARC128TT", {"\x1D\x1F", "0", "0"}, "E7 D0 DF 6E EA"},
      {"BARC128XER", {"12345678"}, "AA 2C 42 58 6E 4F AB"},
      {"BARC128XER", {"1234567"}, "AA 2C 42 58 A5 37 4C AB"},
  });
}

// Options are on only at the numeric value 1, read as a long.
TEST(Code128, OptionReadings) {
  const std::string on = "E8 E6 42 63 EA", off = "E8 42 43 EA";
  using Texts = std::initializer_list<std::string>;
  for (const std::string& v : Texts{"1", "01", " 1", "\t\n1", "1x", "+1", "1.9", std::string(40, '0') + "1"})
    EXPECT_EQ(hex(BAR128B(Arg("A"), Arg("0"), Arg(v))), on) << "fnct1 \"" << v << "\"";
  for (const std::string& v :
       Texts{"0", "2", "", "x", "-1", "+-1", "11", "4294967297", "1" + std::string(30, '0') + "1"})
    EXPECT_EQ(hex(BAR128B(Arg("A"), Arg("0"), Arg(v))), off) << "fnct1 \"" << v << "\"";
  EXPECT_EQ(hex(BARC128TT(Arg("A"), Arg(" 1"), Arg("0"))), "E8 42 77 21 EA");
}

TEST(Code128, BoundsAndRefusals) {
  const std::string b250 = std::string(250, 'b'), a125 = std::string(125, 'a');
  const std::string ctrl_letters = [] {
    std::string s;
    for (int i = 0; i < 124; ++i) s += i % 2 ? "a" : "\x01";
    return s + "\x01";
  }();
  check({
      // tam is kept within 0 and the text's length (at most 252).
      {"COD128A", {"AB", "-5"}, "7B AE 7E"},
      {"COD128A", {"AB", "99"}, "7B 41 42 AB 7E"},
      {"COD128A", {"AB", "1"}, "7B 41 41 7E"},
      // A character it cannot print ends the text; its value still weighs.
      {"COD128A", {"A\x01" "B", "3"}, "7B 41"},
      {"COD128A", {"a", "1"}, "7B"},
      // Empty data, data past the bounds, and characters the font has no
      // byte for give the empty text.
      {"BAR128B", {"", "1", "1"}, ""},
      {"BARC128TT", {"", "1", "1"}, ""},
      {"BARC128XER", {""}, ""},
      {"BAR128B", {b250 + "b", "0", "0"}, ""},
      {"BARC128TT", {a125 + "a", "0", "0"}, ""},
      {"BARC128XER", {digits(126)}, ""},
      {"BAR128B", {"A\x01", "0", "0"}, ""},
      {"BAR128B", {"A\x7F", "0", "0"}, ""},
      {"BARC128TT", {"A\xE9", "0", "0"}, ""},
      {"BARC128TT", {"\x7F", "0", "0"}, ""},
      // No digits: a null answer.
      {"BARC128XER", {" 123"}, "<null>"},
      {"BARC128XER", {"12a4"}, "<null>"},
      {"BARC128XER", {"1234\xB9"}, "<null>"},
  });
  // At the bounds the whole symbol fits, with the options on.
  EXPECT_EQ(std::strlen(BAR128B(Arg(b250), Arg("1"), Arg("1"))), 255u);
  EXPECT_EQ(std::strlen(BARC128TT(Arg(ctrl_letters), Arg("1"), Arg("1"))), 254u);
  EXPECT_EQ(std::strlen(BARC128XER(Arg(digits(125)))), 67u);
  const std::string long252 = std::string(300, 'Q');
  EXPECT_EQ(std::strlen(COD128A(Arg(long252), Arg("300"))), 255u);
}

// With sincr, a leading run leaves set C for set A, but for set B when
// the next character is one only set B holds.
TEST(Code128, SincrAfterLeadingRun) {
  check({
      {"BARC128TT", {"1234a", "1", "0"}, "E9 2D 43 E4 62 77 4B EA"},
      {"BARC128TT", {"1234A", "1", "0"}, "E9 2D 43 E5 42 77 35 EA"},
  });
}

TEST(Code128, BuffersAndSideEffects) {
  // BARC128XER leaves BARC128TT's text in bufcad.
  const char* x = BARC128XER(Arg("12345678"));
  EXPECT_EQ(x, korvel::current().Korvel32.bufcad2);
  EXPECT_EQ(hex(korvel::current().Korvel32.bufcad), "E9 2D 43 59 6F 50 EA");
  // A null answer touches no buffer.
  BARC128TT(Arg("abc"), Arg("0"), Arg("0"));
  const std::string before = korvel::current().Korvel32.bufcad, before2 = korvel::current().Korvel32.bufcad2;
  EXPECT_EQ(BARC128XER(Arg("12x")), nullptr);
  EXPECT_EQ(std::string(korvel::current().Korvel32.bufcad), before);
  EXPECT_EQ(std::string(korvel::current().Korvel32.bufcad2), before2);
  // A shorter text after a longer one: the cleared bytes end it.
  BAR128B(Arg(std::string(40, 'z')), Arg("0"), Arg("0"));
  EXPECT_EQ(hex(BAR128B(Arg("A"), Arg("0"), Arg("0"))), "E8 42 43 EA");
  EXPECT_EQ(COD128A(Arg("A"), Arg("1")), korvel::current().PrintK32.destino);
  EXPECT_EQ(std::string(korvel::current().PrintK32.s_aux), "A");
}

// ---- A decoder of layout T and X texts, for the round-trip property ----

struct Decoded {
  bool ok = false;
  std::string why;
  std::string data;
  bool fnct1 = false;
  std::size_t sincr = 0;  // characters of the data that the last symbol, value 86, stands for
};

std::optional<int> value_of(unsigned char b, bool layout_x) {
  if (layout_x) {
    if (b == 0xAD) return 0;
    if (b >= 0x21 && b <= 0x7F) return b - 32;
    if (b >= 0xA1 && b <= 0xAB) return b - 65;
    return std::nullopt;
  }
  if (b >= 0x21 && b <= 0x7D) return b - 33;
  if (b == 0xD0 || b == 0xD1) return b - 0xD0 + 93;
  if (b >= 0xDD && b <= 0xEA) return b - 128;
  return std::nullopt;
}

// The byte that must print a data character of value v in set A or B.
unsigned char data_byte_t(int v) { return v <= 92 ? v + 33 : v == 95 ? 0xDF : 0xD0 + (v - 93); }

Decoded decode128(const std::string& text, bool layout_x) {
  Decoded d;
  std::vector<int> v;
  for (char c : text) {
    auto x = value_of(static_cast<unsigned char>(c), layout_x);
    if (!x) return d.why = "a byte of no symbol", d;
    v.push_back(*x);
  }
  if (v.size() < 3 || v.front() < 103 || v.front() > 105 || v.back() != 106)
    return d.why = "no start or stop", d;
  long sum = v[0];
  for (std::size_t i = 1; i + 2 < v.size(); ++i) sum += static_cast<long>(v[i]) * static_cast<long>(i);
  if (sum % 103 != v[v.size() - 2]) return d.why = "bad check", d;
  std::size_t end = v.size() - 2;
  int set = v[0] - 103;  // 0 A, 1 B, 2 C
  for (std::size_t i = 1; i < end; ++i) {
    const int x = v[i];
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (i == 1 && x == 102) {
      d.fnct1 = true;
    } else if (set == 2 && x < 100) {
      if (!layout_x && b != x + (x <= 92 ? 33 : 128)) return d.why = "pair byte", d;
      if (i + 1 == end && x == 86) d.sincr = 2;
      d.data += std::to_string(x / 10) + std::to_string(x % 10);
    } else if (x == 99 || (x == 100 && set != 1) || (x == 101 && set != 0)) {
      set = x == 99 ? 2 : x == 100 ? 1 : 0;
    } else if (x >= 96) {
      return d.why = "a function symbol inside the data", d;
    } else {
      if (!layout_x && b != data_byte_t(x)) return d.why = "data byte", d;
      if (i + 1 == end && x == 86) d.sincr = 1;
      d.data += static_cast<char>(set == 0 ? (x < 64 ? x + 32 : x - 64) : x + 32);
    }
  }
  d.ok = true;
  return d;
}

std::string random_text(std::mt19937& rng, std::size_t max_len, bool controls) {
  std::uniform_int_distribution<std::size_t> len(1, max_len);
  std::uniform_int_distribution<int> kind(0, 9), digit('0', '9'), printable(0x20, 0x7E),
      control(0x01, 0x1F), lower(0x60, 0x7E), run(1, 9);
  std::string s;
  const std::size_t n = len(rng);
  while (s.size() < n) {
    const int k = kind(rng);
    if (k < 3) {
      for (int r = run(rng); r > 0 && s.size() < n; --r) s += static_cast<char>(digit(rng));
    } else if (k < 5 && controls) {
      s += static_cast<char>(control(rng));
    } else if (k < 7) {
      s += static_cast<char>(lower(rng));
    } else {
      s += static_cast<char>(printable(rng));
    }
  }
  return s;
}

// Every text for data inside the bounds decodes back to the data, with a
// valid check, each byte the one its set prints, and the options where asked.
TEST(Code128, TextsDecodeBackToTheirData) {
  std::mt19937 rng(128);
  for (int n = 0; n < 3000; ++n) {
    const bool sincr = rng() % 2, fnct1 = rng() % 2;
    const std::string s = sincr ? "1" : "0", f = fnct1 ? "1" : "0";
    struct Run {
      std::string name, data, text;
      bool x;
    };
    const std::string b = random_text(rng, 250, false), t = random_text(rng, 125, true);
    std::string xd;
    for (std::size_t i = 0, len = 1 + rng() % 125; i < len; ++i) xd += static_cast<char>('0' + rng() % 10);
    std::vector<Run> runs = {
        {"BAR128B", b, BAR128B(Arg(b), Arg(s), Arg(f)), false},
        {"BARC128TT", t, BARC128TT(Arg(t), Arg(s), Arg(f)), false},
        {"BARC128XER", xd, BARC128XER(Arg(xd)), true},
    };
    for (const Run& r : runs) {
      Decoded d = decode128(r.text, r.x);
      ASSERT_TRUE(d.ok) << r.name << " " << text_hex(r.data) << ": " << d.why << " in " << text_hex(r.text);
      const bool options = r.name != "BARC128XER";
      std::string data = d.data;
      if (options && sincr) {
        // The value 86 after the data: SYN in set A, "v" in set B, "86" in set C.
        ASSERT_NE(d.sincr, 0u) << r.name << " " << text_hex(r.data);
        data.resize(data.size() - d.sincr);
      }
      EXPECT_EQ(d.fnct1, options && fnct1) << r.name << " " << text_hex(r.data);
      ASSERT_EQ(text_hex(data), text_hex(r.data)) << r.name << " text " << text_hex(r.text);
    }
  }
}

// ---- Interleaved 2 of 5 and narrow/wide letters ----

TEST(Itf, WorkedTextsAndBounds) {
  const std::string d44 = digits(44);
  check({
      {"I2OF5", {"1234", "4"}, "21 2F 45 22"},
      {"I2OF5", {"9967", "4"}, "21 A8 66 22"},
      {"I2OF5C", {"9967", "4"}, "21 A8 C1 22"},
      {"I2OF5C", {"0091", "4"}, "21 23 7E 22"},
      {"I2OF5", {"12a4", "4"}, "21 2F 1F 22"},
      {"I2OF5", {"123", "3"}, "21 2F 1F 22"},
      {"I2OF5", {"", "0"}, "21 1F 22"},
      {"I2OF5", {"1234", "4a"}, "21 2F 22"},  // a count that is not numeric is 0: one pair
      {"I2OF5", {"1234", "5"}, "21 2F 45 1F 22"},  // up to the terminator
      // Past the text's terminator, or past 1018: no text.
      {"I2OF5", {"1234", "6"}, ""},
      {"I2OF5", {"", "2"}, ""},
      {"I2OF5", {digits(1100), "1019"}, ""},
  });
  EXPECT_EQ(std::strlen(I2OF5(Arg(d44), Arg("44"))), 24u);
  EXPECT_EQ(std::strlen(I2OF5(Arg(digits(1018)), Arg("1018"))), 511u);
}

TEST(NarrowWide, WorkedTextsAndBounds) {
  auto text = [](const char* p) { return p ? std::string(p) : std::string("<null>"); };
  EXPECT_EQ(text(CODEWN(Arg("1234"))), "<wNnnWwwNnN>");
  EXPECT_EQ(text(CODEWN(Arg("9"))), "<nNwWn>");
  EXPECT_EQ(text(CODEWN(Arg(""))), "<>");
  EXPECT_EQ(text(CODEWN(Arg("12a4"))), "<null>");
  EXPECT_EQ(text(CODEWN(Arg("1\xB2"))), "<null>");
  EXPECT_EQ(text(CODEWN(Arg(digits(202)))).size(), 507u);
  EXPECT_EQ(text(CODEWN(Arg(digits(203)))), "");

  EXPECT_EQ(text(DECODEWN(Arg("<nWwNn>"))), "69");
  EXPECT_EQ(text(DECODEWN(Arg("<nnnnn>"))), "AA");
  EXPECT_EQ(text(DECODEWN(Arg("<>"))), "");
  EXPECT_EQ(text(DECODEWN(Arg("nnWWn"))), " ");
  EXPECT_EQ(text(DECODEWN(Arg("<nnWWn"))), " ");
  EXPECT_EQ(text(DECODEWN(Arg("<"))), " ");
  EXPECT_EQ(text(DECODEWN(Arg("<nnWWnWW>"))), "00");  // the two letters after the group are ignored
  EXPECT_EQ(text(DECODEWN(Arg("<nnWxn>"))), "AA");    // a letter of no pattern
  EXPECT_EQ(text(DECODEWN(Arg("<" + std::string(125, 'n') + "nn>"))).size(), 50u);
  EXPECT_EQ(text(DECODEWN(Arg("<" + std::string(128, 'n') + ">"))), "");
}

TEST(NarrowWide, LettersDecodeBackToTheirDigits) {
  std::mt19937 rng(25);
  for (int n = 0; n < 2000; ++n) {
    std::string d;
    // Up to the 25 pairs that DECODEWN reads back (127 letters).
    for (std::size_t i = 0, len = rng() % 51; i < len; ++i) d += static_cast<char>('0' + rng() % 10);
    const char* letters = CODEWN(Arg(d));
    ASSERT_NE(letters, nullptr) << d;
    const std::string copy = letters;
    EXPECT_EQ(std::string(DECODEWN(Arg(copy))), d.size() % 2 ? "0" + d : d) << copy;
  }
}

// ---- EAN and UPC ----

TEST(EanUpc, WorkedTextsAndBounds) {
  check({
      {"EAN8", {"1234567", "7"}, text_hex("*1234|FGHA*")},
      {"EAN8", {"96385074", "8"}, text_hex("*9638|FAHE*")},
      {"EAN8", {"1234567", "9"}, text_hex("*1234|FGHA*")},  // no more than the text
      {"EAN13", {"590123412345"}, text_hex("Sc9:;23>bEFGHIKc")},
      {"EAN13", {"5901234123450"}, text_hex("Sc9:;23>bEFGHIDc")},
      {"EAN13", {"400638133393"}, text_hex("Rc0:63B;bGGGMGEc")},
      {"EAN13", {"12345678901"}, "20"},
      {"EAN13", {"12345678901234"}, "20"},
      {"EAN13", {"59012341234a"}, "20"},
      {"EAN13", {"5901234123 5"}, "20"},
      {"MODUPC", {"03600029145"}, "32"},
      {"MODUPC", {"7"}, "39"},
      {"MODUPC", {""}, "30"},
      {"MODUPC", {std::string(15, '0') + "7"}, "30"},  // the sixteenth is not read
      {"CODBAR", {"03600029145", "10"}, "90 B0 A3 A6 A0 A0 A0 2A C2 C9 C1 C4 C5 D2 2A"},
      {"CODBAR", {"03600029145", "11"}, "50 70 73 76 70 70 70 4B 82 89 81 84 85 82 4B"},
      // The check digit is that of the 11 digits printed.
      {"CODBAR", {"036000291459", "10"}, "90 B0 A3 A6 A0 A0 A0 2A C2 C9 C1 C4 C5 D2 2A"},
      {"CODBAR", {"03600029145", "1"}, "20 20"},
      {"CODBAR", {"03600029145", "12"}, "20 20"},
      {"CODBAR", {"03600029145", "x"}, "20 20"},
      {"CODBAR", {"0360002914", "10"}, "20 20"},
      {"CODBAR", {"0360002a145", "11"}, "20 20"},
  });
}

TEST(EanUpc, BuffersAndSideEffects) {
  // EAN8's check step writes the start of bufcad.
  std::memset(korvel::current().Korvel32.bufcad, 'x', 8);
  EAN8(Arg("1234567"), Arg("7"));
  EXPECT_EQ(std::string(korvel::current().Korvel32.bufcad, 3), std::string("0\0x", 3));
  // EAN13 of twelve digits rewrites bufcad through WMOD10D13.
  EAN13(Arg("590123412345"));
  EXPECT_EQ(std::string(korvel::current().Korvel32.bufcad), "7");
  // EAN13 clears bufcad2 even when it answers a blank.
  ASSERT_STREQ(EAN13(Arg("123")), " ");
  for (char c : korvel::current().Korvel32.bufcad2) ASSERT_EQ(c, '\0');
  EXPECT_EQ(MODUPC(Arg("7")), korvel::current().Korvel32.mod10resp);
  EXPECT_EQ(CODBAR(Arg("1"), Arg("10")), korvel::current().Korvel32.bcoderesp);
}

// ---- Pictures, read back by a scanner program ----

bool have(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// What zbarimg read in each picture: file name to the data of its symbols.
std::map<std::string, std::vector<std::string>> scan(const std::filesystem::path& dir) {
  std::string cmd = "cd '" + dir.string() + "' && zbarimg --xml -q *.png 2>/dev/null";
  std::map<std::string, std::vector<std::string>> found;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return found;
  std::string xml;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) xml.append(buf, n);
  pclose(p);
  const std::string src = "<source href='", open = "<![CDATA[", close = "]]>";
  for (std::size_t s = xml.find(src); s != std::string::npos;) {
    const std::size_t name_end = xml.find('\'', s + src.size());
    const std::string name = xml.substr(s + src.size(), name_end - s - src.size());
    const std::size_t next = xml.find(src, name_end);
    for (std::size_t d = xml.find(open, name_end); d < next; d = xml.find(open, d)) {
      const std::size_t e = xml.find(close, d);
      found[name].push_back(xml.substr(d + open.size(), e - d - open.size()));
      d = e;
    }
    s = next;
  }
  return found;
}

// The check digit the command asks the library for.
char library_check(std::string_view digits) { return WMOD10D13(std::string(digits).c_str())[0]; }

struct Sample {
  std::string name;
  std::vector<std::string> args;
  std::string read;  // what a scanner must read
};

// Pictures of each sample's answer, rasterised and scanned: each must
// read back as its data.
void read_back(const std::vector<Sample>& samples) {
  if (!have("zbarimg") || !have("rsvg-convert"))
    GTEST_SKIP() << "zbarimg (zbar-tools) and rsvg-convert (librsvg2-bin) are needed";
  const auto dir = std::filesystem::temp_directory_path() /
                   ("korvel-pictures-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const Sample& s = samples[i];
    const char* answer = call(s.name, s.args);
    ASSERT_NE(answer, nullptr) << s.name << " " << s.args[0];
    korvel_tool::Bars bars;
    std::string error;
    ASSERT_TRUE(korvel_tool::bars_of(s.name, answer, bars, error, library_check))
        << s.name << " " << s.args[0] << ": " << error;
    EXPECT_EQ(bars.warning, "") << s.name << " " << s.args[0];
    // Every other picture at the narrowest module the symbology allows,
    // the rest at its usual print size; both printed at 400 dpi.
    korvel_tool::PrintSize size;
    if (i % 2) size.module_mm = korvel_tool::size_rule(bars.symbology).min_module_mm;
    ASSERT_EQ(korvel_tool::size_problem(bars, size), "");
    std::ofstream(dir / ("p" + std::to_string(i) + ".svg")) << korvel_tool::svg_picture(bars, size);
  }
  const std::string raster = "cd '" + dir.string() +
                             "' && ls *.svg | xargs -P2 -I{} sh -c "
                             "'rsvg-convert --dpi-x 400 --dpi-y 400 \"$1\" -o \"${1%.svg}.png\" 2>/dev/null' _ {}";
  ASSERT_EQ(std::system(raster.c_str()), 0);
  const auto found = scan(dir);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const Sample& s = samples[i];
    auto it = found.find("p" + std::to_string(i) + ".png");
    std::string read = it == found.end() || it->second.size() != 1 ? "<nothing or more than one>" : it->second[0];
    // UPC-A reads as the EAN-13 of a leading 0 unless the scanner reports it apart.
    if (s.name == "CODBAR" && read.size() == 13 && read[0] == '0') read.erase(0, 1);
    EXPECT_EQ(read, s.read) << s.name << "(\"" << s.args[0] << "\", ...) picture p" << i;
  }
  std::filesystem::remove_all(dir);
}

std::string random_digits(std::mt19937& rng, std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('0' + rng() % 10);
  return s;
}

// The check digit a scanner reports after the data.
char upc_check(const std::string& d) {
  int sum = 0;
  for (std::size_t k = 1; k <= d.size(); ++k) sum += (d[d.size() - k] - '0') * (k % 2 ? 3 : 1);
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// Samples of random data, `count` of them from `make`, read back.
template <class Make>
void read_back_random(unsigned seed, int count, Make make) {
  std::mt19937 rng(seed);
  std::vector<Sample> s;
  for (int i = 0; i < count; ++i) s.push_back(make(rng, i));
  read_back(s);
}

std::string random_chars(std::mt19937& rng, int lowest, int how_many) {
  std::string s;
  for (std::size_t k = 0, n = 1 + rng() % 30; k < n; ++k) s += static_cast<char>(lowest + rng() % how_many);
  return s;
}

TEST(Pictures, Code128ReadsBack) {
  read_back_random(1281, 300, [](std::mt19937& rng, int i) -> Sample {
    switch (i % 4) {
      case 0: {
        const std::string a = random_chars(rng, 0x20, 64);  // set A: space to "_"
        return {"COD128A", {a, std::to_string(a.size())}, a};
      }
      case 1: {
        const std::string b = random_chars(rng, 0x20, 95);
        return {"BAR128B", {b, "0", "0"}, b};
      }
      case 2: {
        const std::string t = random_text(rng, 30, false);
        return {"BARC128TT", {t, "0", "0"}, t};
      }
      default: {
        const std::string x = random_digits(rng, 1 + rng() % 30);
        return {"BARC128XER", {x}, x};
      }
    }
  });
}

TEST(Pictures, InterleavedTwoOfFiveReadsBack) {
  read_back_random(25, 300, [](std::mt19937& rng, int i) -> Sample {
    if (i % 3 == 2) {
      const std::string d = random_digits(rng, 6 + rng() % 39);
      return {"CODEWN", {d}, d.size() % 2 ? "0" + d : d};
    }
    const std::string d = random_digits(rng, 2 * (3 + rng() % 20));
    return {i % 3 ? "I2OF5C" : "I2OF5", {d, std::to_string(d.size())}, d};
  });
}

// EAN-13 of twelve digits and of thirteen, EAN-8 of seven, UPC-A of both types.
TEST(Pictures, EanAndUpcReadBack) {
  read_back_random(13, 600, [](std::mt19937& rng, int i) -> Sample {
    const std::size_t n = i % 4 < 2 ? 12 : i % 4 == 2 ? 7 : 11;
    const std::string d = random_digits(rng, n), read = d + upc_check(d);
    switch (i % 4) {
      case 0: return {"EAN13", {d}, read};
      case 1: return {"EAN13", {read}, read};
      case 2: return {"EAN8", {d, "7"}, read};
      default: return {"CODBAR", {d, i % 8 == 3 ? "10" : "11"}, read};
    }
  });
}

// Texts the fonts cannot draw get no picture, with the reason.
TEST(Pictures, RefusedTexts) {
  struct Refusal {
    std::string name, text, reason;
  };
  const std::vector<Refusal> refusals = {
      {"I2OF5", "!/\x1F\"", "an error pair"},
      {"EAN13", " ", "not an EAN-13"},
      {"CODBAR", "  ", "not a UPC-A"},
      {"BARC128TT", "", "too short"},
      {"COD128A", "{A", "too short"},
      {"COD128A", "{AB", "no symbol"},
      {"BAR128B", "\xE8\x42\x43", "does not end with the stop"},
      {"CODEWN", "<nnnn>", "whole pairs"},
      {"EAN13", "ScC:;23>bEFGHIKc", "do not stand for the first digit"},
      {"WMOD10", "7", "draws no barcode"},
  };
  for (const auto& r : refusals) {
    korvel_tool::Bars bars;
    std::string error;
    EXPECT_FALSE(korvel_tool::bars_of(r.name, r.text, bars, error)) << r.name << " " << r.text;
    EXPECT_NE(error.find(r.reason), std::string::npos) << r.name << ": " << error;
  }
  // A wrong check digit is drawn, with a warning.
  korvel_tool::Bars bars;
  std::string error;
  ASSERT_TRUE(korvel_tool::bars_of("EAN13", EAN13(Arg("5901234123450")), bars, error, library_check)) << error;
  EXPECT_NE(bars.warning.find("check digit"), std::string::npos);
}

}  // namespace
