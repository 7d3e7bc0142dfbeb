#include "codepage.h"

#include <array>
#include <cstdio>

namespace korvel_tool {
namespace {

// 0x80 to 0x9F, the only range where code page 1252 differs from
// Latin-1; zero marks the five bytes that have no character.
constexpr std::array<char16_t, 32> kSpecials = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string code_point_name(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

// Decodes one character at text[i], advancing i; false on malformed
// input (bad lead byte, missing or bad continuation, overlong form,
// surrogate, beyond U+10FFFF).
bool next_code_point(std::string_view text, std::size_t& i, char32_t& c) {
  auto lead = static_cast<unsigned char>(text[i]);
  std::size_t extra;
  char32_t min;
  if (lead < 0x80) {
    c = lead;
    ++i;
    return true;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, min = 0x80, c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, min = 0x800, c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, min = 0x10000, c = lead & 0x07;
  } else {
    return false;
  }
  if (text.size() - i <= extra) return false;
  for (std::size_t k = 1; k <= extra; ++k) {
    auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) return false;
    c = (c << 6) | (b & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  i += extra + 1;
  return true;
}

}  // namespace

char32_t cp1252_to_unicode(unsigned char byte) {
  if (byte < 0x80 || byte >= 0xA0) return byte;
  char16_t c = kSpecials[byte - 0x80];
  return c ? c : kNoMapping;
}

bool unicode_to_cp1252(char32_t c, unsigned char& byte) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
    byte = static_cast<unsigned char>(c);
    return true;
  }
  for (std::size_t k = 0; k < kSpecials.size(); ++k) {
    if (kSpecials[k] != 0 && kSpecials[k] == c) {
      byte = static_cast<unsigned char>(0x80 + k);
      return true;
    }
  }
  return false;
}

std::string cp1252_to_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char b : bytes) append_utf8(out, cp1252_to_unicode(static_cast<unsigned char>(b)));
  return out;
}

bool utf8_to_cp1252(std::string_view text, std::string& out, std::string& error) {
  std::size_t i = 0;
  while (i < text.size()) {
    // ASCII is the same in both, and most of any batch file: copy runs of it.
    std::size_t run = i;
    while (run < text.size() && static_cast<unsigned char>(text[run]) < 0x80) ++run;
    out.append(text.data() + i, run - i);
    i = run;
    if (i == text.size()) break;
    std::size_t at = i;
    char32_t c;
    if (!next_code_point(text, i, c)) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "malformed UTF-8 at byte %zu (0x%02X)", at + 1,
                    static_cast<unsigned>(static_cast<unsigned char>(text[at])));
      error = buf;
      return false;
    }
    unsigned char byte;
    if (!unicode_to_cp1252(c, byte)) {
      std::string shown;
      append_utf8(shown, c);
      error = "character " + code_point_name(c) + " \"" + shown + "\" has no code page 1252 form";
      return false;
    }
    out += static_cast<char>(byte);
  }
  return true;
}

}  // namespace korvel_tool
