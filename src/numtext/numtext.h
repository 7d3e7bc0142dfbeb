// Routines the amounts-in-words functions share with the arithmetic ones.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "frame/numbers.h"
#include "frame/out.h"

namespace korvel::numtext {

// What atof makes of a text, the same on every system and in every
// locale: the frame's text-to-double reading, hexadecimal numbers, "inf"
// and "nan" included (the Windows runtime's own atof reads none of them).
inline double read_atof(const char* s) { return read_double(s); }

// VALNUM's work: the digits of cad alone, in order, in the Korvel32
// module's bufcad (at most 511 of them). Answers the text in bufcad.
std::string_view valnum(const char* cad);

// VALOREXTENSO's work on a text whose digits are the number: its words in
// retorno, "zero" without a significant digit, "" beyond 57 digits.
// Answers the text in retorno.
std::string_view valorextenso(std::string_view n);

// A word of a table kept in a fixed slot, so that writing it is one copy
// of the whole slot (Out::append_slot).
template <std::size_t S>
struct BasicWord {
  static constexpr std::size_t kSlot = S;
  char text[kSlot] = {};
  std::size_t len = 0;

  constexpr BasicWord() = default;
  template <std::size_t N>
  constexpr BasicWord(const char (&s)[N]) : len(N - 1) {  // NOLINT: tables are written as literals
    static_assert(N <= kSlot, "a word longer than its slot");
    for (std::size_t i = 0; i + 1 < N; ++i) text[i] = s[i];
  }
  constexpr std::string_view view() const { return std::string_view(text, len); }

  // For tables built at compile time from other words.
  constexpr BasicWord& operator+=(std::string_view s) {
    for (char c : s)
      if (len < kSlot) text[len++] = c;
    return *this;
  }
};
using Word = BasicWord<32>;

template <std::size_t S>
inline Out& put(Out& out, const BasicWord<S>& w) {
  return out.append_slot(w.text, w.len);
}

// The first N - 1 characters of an argument, terminated, for the runtime's
// conversions, which read up to a terminator.
template <std::size_t N>
std::string_view cut(const char* arg, char (&copy)[N]) {
  std::size_t n = bounded_len(arg, N - 1);
  std::memcpy(copy, arg, n);
  copy[n] = '\0';
  return std::string_view(copy, n);
}

}  // namespace korvel::numtext
