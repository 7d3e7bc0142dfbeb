#include "codepage.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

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

// The upper half of the DOS code page 850 (the French month names).
constexpr std::array<char16_t, 128> kCp850High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80-87
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88-8F
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90-97
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 98-9F
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0-A7
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8-AF
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // B0-B7
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // B8-BF
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // C0-C7
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8-CF
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // D0-D7
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // D8-DF
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // E0-E7
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // E8-EF
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // F0-F7
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // F8-FF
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

std::size_t utf8_char_length(std::string_view text, std::size_t i) {
  std::size_t next = i;
  char32_t c;
  return next_code_point(text, next, c) ? next - i : 0;
}

std::string utf8_or_cp1252(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = utf8_char_length(bytes, i);
    out += n ? bytes.substr(i, n) : cp1252_to_utf8(bytes.substr(i, 1));
    i += n ? n : 1;
  }
  return out;
}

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

std::string cp850_to_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char b : bytes) {
    auto byte = static_cast<unsigned char>(b);
    append_utf8(out, byte < 0x80 ? char32_t{byte} : char32_t{kCp850High[byte - 0x80]});
  }
  return out;
}

bool utf8_to_cp1252(std::string_view text, std::string& out, std::string& error) {
  std::size_t i = 0;
  while (i < text.size()) {
    // ASCII is the same in both, and most of any batch file: copy runs of
    // it, found eight bytes at a time (a print run converts every argument).
    std::size_t run = i;
    for (std::uint64_t x; run + 8 <= text.size(); run += 8) {
      std::memcpy(&x, text.data() + run, 8);
      if (x & 0x8080808080808080u) break;
    }
    // The last bytes, as the word that ends the text; where that word
    // reaches back over a character already converted, byte by byte.
    if (run + 8 > text.size() && text.size() >= 8 && run < text.size()) {
      std::uint64_t x;
      std::memcpy(&x, text.data() + text.size() - 8, 8);
      if (!(x & 0x8080808080808080u)) run = text.size();
    }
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
