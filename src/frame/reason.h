// The sentence a check gives for a call: built only when a check fails,
// from pieces of text, numbers (written as the library writes them, no
// locale) and arguments quoted and shortened so a reason stays one line;
// and the pieces the checks share (how a character, a text and a position
// are shown, the digit scans of the clean case).
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "frame/out.h"

namespace korvel {

// An argument shown in a reason: in quotation marks, its first 40
// characters and "..." when it is longer, bytes outside printable ASCII
// written \xNN.
struct Quoted {
  std::string_view text;
};
inline Quoted quoted(std::string_view text) { return {text}; }

class Reason {
 public:
  Reason& operator<<(std::string_view s) {
    text_.append(s);
    return *this;
  }
  Reason& operator<<(const char* s) { return *this << std::string_view(s); }
  Reason& operator<<(char c) {
    text_.push_back(c);
    return *this;
  }
  template <std::integral T>
    requires(!std::same_as<T, char> && !std::same_as<T, bool>)
  Reason& operator<<(T v) {
    char digits[24];
    Out out(digits);
    out.append_decimal(static_cast<long long>(v));
    return *this << std::string_view(digits, out.size());
  }
  Reason& operator<<(Quoted q) {
    constexpr std::size_t kShown = 40;
    constexpr char hex[] = "0123456789ABCDEF";
    text_.push_back('"');
    for (char c : q.text.substr(0, kShown)) {
      const auto b = static_cast<unsigned char>(c);
      if (b >= 0x20 && b < 0x7F) {
        text_.push_back(c);
      } else {  // a reason stays one line of plain text
        text_.append("\\x");
        text_.push_back(hex[b >> 4]);
        text_.push_back(hex[b & 15]);
      }
    }
    if (q.text.size() > kShown) text_.append("...");
    text_.push_back('"');
    return *this;
  }

  operator std::string_view() const { return text_; }
  const std::string& str() const { return text_; }

 private:
  std::string text_;
};

// "1 character", "2 characters": a count with its noun.
inline std::string_view plural(std::size_t n, std::string_view one, std::string_view many) {
  return n == 1 ? one : many;
}

}  // namespace korvel

namespace korvel::reasons {

inline bool printable(char c) { return c >= 0x20 && c < 0x7F; }

// A character as a reason names it: 'A', or the byte 0x01.
inline std::string shown(char c) {
  if (printable(c)) return std::string("'") + c + "'";
  constexpr char hex[] = "0123456789ABCDEF";
  const auto b = static_cast<unsigned char>(c);
  return std::string("the byte 0x") + hex[b >> 4] + hex[b & 15];
}

// A text in double quotes as every reason shows one (frame/reason.h).
inline std::string in_quotes(std::string_view s) { return (Reason() << quoted(s)).str(); }

// "character 3": positions counted from 1, as a reader counts them.
inline std::string character(std::size_t index) { return "character " + std::to_string(index + 1); }

// "1 character", "7 characters".
inline std::string count(std::size_t n, std::string_view what = "character") {
  return std::to_string(n) + " " + std::string(what) + (n == 1 ? "" : "s");
}

// The first index at or after `from` whose byte is not a digit, or npos.
inline std::size_t first_non_digit(std::string_view s, std::size_t from = 0) {
  for (std::size_t i = from; i < s.size(); ++i)
    if (static_cast<unsigned char>(s[i] - '0') > 9) return i;
  return std::string_view::npos;
}

// The last index whose byte is not a digit, or npos.
inline std::size_t last_non_digit(std::string_view s) {
  for (std::size_t i = s.size(); i-- > 0;)
    if (static_cast<unsigned char>(s[i] - '0') > 9) return i;
  return std::string_view::npos;
}

// The eight bytes at p tested for digits at once: a byte's high nibble
// in the answer is 0 when the byte is a digit. A byte is a digit when its
// high nibble is 3 and adding 6 leaves it 3. A carry out of a byte only
// comes from a byte of 0xFA or more, flagged itself, and may flag the
// byte above it too; where only some bytes are asked of, the caller
// knows the others are below 0x80.
inline std::uint64_t non_digit_nibbles(const char* p) {
  constexpr std::uint64_t high = 0xF0F0F0F0F0F0F0F0u, threes = 0x3030303030303030u;
  constexpr std::uint64_t sixes = 0x0606060606060606u;
  std::uint64_t x;
  std::memcpy(&x, p, 8);
  return ((x & high) ^ threes) | (((x + sixes) & high) ^ threes);
}

// Whether every byte is a digit, eight at a time: the checks of the
// check digits run on every call, so the clean case must cost little.
// The words' flags are gathered without a branch, and the last word
// overlaps the one before it rather than ending in a loop of single bytes.
inline bool all_digits(std::string_view s) {
  const std::size_t n = s.size();
  if (n < 8) {
    for (char c : s)
      if (static_cast<unsigned char>(c - '0') > 9) return false;
    return true;
  }
  std::uint64_t flags = non_digit_nibbles(s.data() + n - 8);
  for (std::size_t i = 0; i + 8 < n; i += 8) flags |= non_digit_nibbles(s.data() + i);
  return flags == 0;
}

}  // namespace korvel::reasons
