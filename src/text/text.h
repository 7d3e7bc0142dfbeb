// Routines of the text utilities that other families call: the search
// behind the table lookups, the trim behind the edit masks and the name
// styler behind the dates in words.
#pragma once

#include <cstddef>
#include <string_view>

namespace korvel::text {

// The 0-based position of target in source (each read up to 99
// characters), or -1.
int zindex(const char* source, const char* target);

// PADLEFT's work: cadeia (up to 511 characters) behind "0"s up to the
// width tamanho reads as, in the Korvel32 module's bufcad.
const char* padleft(const char* cadeia, const char* tamanho);

// source without its leading blanks (up to 511 characters), in the
// Korvel32 module's bufcad.
const char* ltrim(const char* cad);

// NOVL's search: the index (0 to 20) of the first of its codes found
// anywhere in uf, or -1 when none is; and the code at an index.
int state_index(std::string_view uf);
std::string_view state_code(int index);

// MAIMIN's work: each word with a capital initial, the particles "Da",
// "De", "Do", "Das" and "Dos" lowered, in the Korvel32 module's bufcad (at
// most 511 characters). Answers the text in bufcad.
const char* maimin(const char* cad);

// The longest texts the letter-case functions answer whole.
inline constexpr std::size_t kLongText = 511;   // the 512-byte buffers
inline constexpr std::size_t kShortText = 255;  // MAIMINT's 256-byte buffer
inline constexpr std::size_t kCasetText = 99;   // caset and strlkp, 100 bytes

}  // namespace korvel::text
