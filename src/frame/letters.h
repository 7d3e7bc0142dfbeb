// Upper case as the library raises names: the catalogue's look-up of a
// function name and MINMAI. Code page 1252; a letter's capital is 0x20
// below it.
#pragma once

#include <array>

namespace korvel {

namespace letters_detail {

using Table = std::array<unsigned char, 256>;

// The accented lower-case letters raised; every other byte stays (so a-,
// e-, i- and o-diaeresis, a-ring, ae, y-acute and y-diaeresis are kept).
constexpr unsigned char kRaisedAccents[] = {0xE0, 0xE1, 0xE2, 0xE3, 0xE7, 0xE8, 0xE9,
                                            0xEA, 0xEC, 0xED, 0xEE, 0xF1, 0xF2, 0xF3,
                                            0xF4, 0xF5, 0xF9, 0xFA, 0xFB, 0xFC};

constexpr Table make(bool plain) {
  Table t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
  for (unsigned char c : kRaisedAccents) t[c] = static_cast<unsigned char>(c - 0x20);
  if (plain)
    for (int c = 'a'; c <= 'z'; ++c) t[c] = static_cast<unsigned char>(c - 0x20);
  return t;
}

inline constexpr Table kAccents = make(false);
inline constexpr Table kLetters = make(true);

}  // namespace letters_detail

// c with its accent's capital, when it is one of the raised accented letters.
inline char upper_accented(char c) {
  return static_cast<char>(letters_detail::kAccents[static_cast<unsigned char>(c)]);
}

// c in upper case: a to z and the raised accented letters.
inline char upper_letter(char c) {
  return static_cast<char>(letters_detail::kLetters[static_cast<unsigned char>(c)]);
}

}  // namespace korvel
