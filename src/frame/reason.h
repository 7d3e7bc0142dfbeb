// The sentence a check gives for a call: built only when a check fails,
// from pieces of text, numbers (written as the library writes them, no
// locale) and arguments quoted and shortened so a reason stays one line.
#pragma once

#include <concepts>
#include <cstddef>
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
