// The korvel command's code page 1252 table and its batch escapes.
#include <gtest/gtest.h>

#include <string>

#include "codepage.h"
#include "escape.h"

namespace {

using korvel_tool::cp1252_to_unicode;
using korvel_tool::cp1252_to_utf8;
using korvel_tool::decode_batch_argument;
using korvel_tool::escape_answer;
using korvel_tool::unicode_to_cp1252;
using korvel_tool::utf8_to_cp1252;

bool undefined_byte(int b) { return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D; }

TEST(Codepage, EveryByteRoundTripsExceptTheFiveWithoutACharacter) {
  for (int b = 1; b < 256; ++b) {
    char32_t c = cp1252_to_unicode(static_cast<unsigned char>(b));
    if (undefined_byte(b)) {
      EXPECT_EQ(c, korvel_tool::kNoMapping) << b;
      continue;
    }
    unsigned char back = 0;
    ASSERT_TRUE(unicode_to_cp1252(c, back)) << b;
    EXPECT_EQ(back, b);
    // And through UTF-8 text both ways.
    std::string bytes(1, static_cast<char>(b)), again, error;
    ASSERT_TRUE(utf8_to_cp1252(cp1252_to_utf8(bytes), again, error)) << b << error;
    EXPECT_EQ(again, bytes);
  }
}

// ASCII runs are found eight bytes at a time: a character after, inside
// or at the end of a run is still converted, and a malformed byte still
// named, at every position of texts longer than two words.
TEST(Codepage, EveryPositionAfterARunOfAscii) {
  for (std::size_t n = 1; n <= 20; ++n)
    for (std::size_t at = 0; at < n; ++at) {
      std::string ascii;
      for (std::size_t i = 0; i < n; ++i) ascii += static_cast<char>('a' + i % 26);
      std::string utf8 = ascii, want = ascii, out, error;
      utf8.replace(at, 1, "\xC3\xA9");
      want[at] = '\xE9';
      ASSERT_TRUE(utf8_to_cp1252(utf8, out, error)) << n << " " << at << error;
      EXPECT_EQ(out, want) << n << " " << at;
      EXPECT_TRUE(utf8_to_cp1252(ascii, out = "", error));
      EXPECT_EQ(out, ascii);
      std::string bad = ascii;
      bad[at] = '\xE7';
      EXPECT_FALSE(utf8_to_cp1252(bad, out = "", error));
      EXPECT_NE(error.find("at byte " + std::to_string(at + 1) + " "), std::string::npos) << error;
    }
}

TEST(Codepage, FrenchMonthNamesInCodePage850) {
  struct Case {
    const char *bytes, *utf8;
  };
  for (Case k : {Case{"f\x82vrier", "f\u00E9vrier"}, Case{"ao\x96t", "ao\u00FBt"},
                 Case{"\x80\x90\xA0\xB0\xC6\xE1\xFF", "\u00C7\u00C9\u00E1\u2591\u00E3\u00DF\u00A0"}})
    EXPECT_EQ(korvel_tool::cp850_to_utf8(k.bytes), k.utf8) << k.bytes;
}

TEST(Codepage, SpecialsAndLatin1) {
  struct Case { unsigned char byte; char32_t c; };
  for (Case k : {Case{0x80, 0x20AC}, Case{0x8A, 0x0160}, Case{0x92, 0x2019}, Case{0x99, 0x2122},
                 Case{0x9F, 0x0178}, Case{0xA0, 0xA0}, Case{0xE7, 0xE7}, Case{0xFF, 0xFF}})
    EXPECT_EQ(cp1252_to_unicode(k.byte), k.c) << int(k.byte);
  EXPECT_EQ(cp1252_to_utf8("\x81"), "\xEF\xBF\xBD");  // U+FFFD
}

TEST(Codepage, RefusesWhatItCannotConvert) {
  struct Case { const char* text; const char* message; };
  const Case cases[] = {
      {"x\xE4\xB8\xAD", "U+4E2D"},          // a character outside the code page
      {"\xC2\x81", "U+0081"},               // the C1 controls have no CP1252 byte
      {"\xE7", "malformed"},                // Latin-1 byte, not UTF-8
      {"\xC3", "malformed"},                // cut short
      {"\xC0\xA7", "malformed"},            // overlong
      {"\xED\xA0\x80", "malformed"},        // a surrogate
      {"\xF4\x90\x80\x80", "malformed"},    // beyond U+10FFFF
  };
  for (const Case& k : cases) {
    std::string out, error;
    EXPECT_FALSE(utf8_to_cp1252(k.text, out, error)) << k.text;
    EXPECT_NE(error.find(k.message), std::string::npos) << error;
  }
}

TEST(Escapes, AnswersAreOneUnambiguousAsciiLine) {
  EXPECT_EQ(escape_answer(nullptr), "NULL");
  EXPECT_EQ(escape_answer(""), "\"\"");
  EXPECT_EQ(escape_answer("NULL"), "\"NULL\"");
  EXPECT_EQ(escape_answer("a\tb\nc\rd\\e\"f\x01\x7F\x80\xFF"),
            "\"a\\tb\\nc\\rd\\\\e\\\"f\\x01\\x7F\\x80\\xFF\"");
}

TEST(Escapes, BatchArguments) {
  struct Case { const char* field; bool utf8; const char* bytes; };
  const Case ok[] = {
      {"", true, ""},
      {"plain", true, "plain"},
      {"a\\tb\\nc\\rd\\\\e\\\"", true, "a\tb\nc\rd\\e\""},
      {"\\xe7\\xC7\\x81", true, "\xE7\xC7\x81"},  // escapes are bytes, never converted
      {"\xC3\xA7", true, "\xE7"},                 // literal UTF-8 is converted
      {"\xC3\xA7", false, "\xC3\xA7"},            // or not, when raw
  };
  for (const Case& k : ok) {
    std::string out, error;
    EXPECT_TRUE(decode_batch_argument(k.field, k.utf8, out, error)) << k.field << error;
    EXPECT_EQ(out, k.bytes) << k.field;
  }
  for (const char* bad : {"\\", "a\\", "\\q", "\\x", "\\x4", "\\xG0", "\\x00", "\xE7"}) {
    std::string out, error;
    EXPECT_FALSE(decode_batch_argument(bad, true, out, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
  std::string out, error;
  EXPECT_FALSE(decode_batch_argument(std::string("a\0b", 3), false, out, error));
}

}  // namespace
