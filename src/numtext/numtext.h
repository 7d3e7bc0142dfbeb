// Routines the amounts-in-words functions share with the arithmetic ones.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "frame/out.h"

namespace korvel::numtext {

// VALNUM's work: the digits of cad alone, in order, in the Korvel32
// module's bufcad (at most 511 of them). Answers bufcad.
const char* valnum(const char* cad);

// VALOREXTENSO's work on a text whose digits are the number: its words in
// retorno, "zero" without a significant digit, "" beyond 57 digits.
const char* valorextenso(std::string_view n);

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
