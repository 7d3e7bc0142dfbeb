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

// What an edit mask is, as MASCARA and MASCARADIR read it: what makes it
// refused, if anything, its digit positions ("$", "*", "9", "Z" with
// their repeat counts) and the width of the text it formats.
enum class MaskFault {
  none,
  too_long,                  // more than 255 characters
  count_not_digits,          // a repeat count holds a character other than a digit
  count_not_closed,          // a repeat count has no ")" before the end
  count_too_long,            // a repeat count of more than 3 digits
  too_many_digit_positions,  // more than 255
  too_wide,                  // a formatted text of more than 511 characters
};
struct MaskShape {
  MaskFault fault = MaskFault::none;
  std::size_t digit_positions = 0;
  std::size_t width = 0;
};
MaskShape mask_shape(std::string_view form);

// Why CALC answers the empty text for these arguments, or none when it
// does not: the first failing rule of the first or the second operation.
enum class CalcFault {
  none,
  bad_operator,
  bad_left,
  bad_right,
  zero_divisor,
  zero_modulus,
  modulus_range,   // an operand of "%" beyond the 32-bit range
  not_finite,      // a result that is no finite number
  result_too_long, // a result whose two-decimal text passes 31 characters
};
struct CalcDiagnosis {
  CalcFault fault = CalcFault::none;
  bool second = false;  // the fault is the second operation's
};
CalcDiagnosis calc_diagnosis(const char* val1, const char* val2, const char* val3,
                             const char* val4, const char* val5);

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
