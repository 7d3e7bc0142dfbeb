// Conversion between the terminal's UTF-8 and the library's code page 1252
// (and, for the French month names, code page 850).
#pragma once

#include <string>
#include <string_view>

namespace korvel_tool {

// What an answer byte without a Unicode form (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) prints as: U+FFFD, the replacement character.
inline constexpr char32_t kNoMapping = 0xFFFD;

// The Unicode character of a code page 1252 byte, or kNoMapping.
char32_t cp1252_to_unicode(unsigned char byte);

// The code page 1252 byte of a character; false when it has none.
bool unicode_to_cp1252(char32_t c, unsigned char& byte);

// Code page 1252 bytes as UTF-8; bytes without a mapping become U+FFFD.
std::string cp1252_to_utf8(std::string_view bytes);

// Code page 850 bytes as UTF-8 (every byte has a character).
std::string cp850_to_utf8(std::string_view bytes);

// The length of the well-formed UTF-8 character at text[i], 0 when the
// byte there begins none.
std::size_t utf8_char_length(std::string_view text, std::size_t i);

// Text received as UTF-8 (a PIX payload's) shown as UTF-8: its characters
// as they are, a byte that is no UTF-8 read as code page 1252.
std::string utf8_or_cp1252(std::string_view bytes);

// UTF-8 text as code page 1252 bytes, appended to `out`. Malformed UTF-8
// or a character with no code page 1252 form is refused with a message in
// `error` (nothing is dropped silently); `out` then holds the bytes
// converted before the fault.
bool utf8_to_cp1252(std::string_view text, std::string& out, std::string& error);

}  // namespace korvel_tool
