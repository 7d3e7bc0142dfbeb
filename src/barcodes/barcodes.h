// The barcodes family's shared pieces: the longest data each encoder
// handles whole (its engines and the checks of their calls).
#pragma once

#include <cstddef>
#include <string_view>

namespace korvel::barcodes {

// Longest data that always fits the cleared part of the Code 128 buffers.
inline constexpr std::size_t kMaxCod128A = 252;
inline constexpr std::size_t kMaxBar128B = 250;
inline constexpr std::size_t kMaxAuto = 125;  // BARC128TT and BARC128XER

// The longest texts whose answers always fit their buffers.
inline constexpr std::size_t kMaxPairs = 1018;    // characters of I2OF5 and I2OF5C
inline constexpr std::size_t kMaxCodewn = 202;    // digits of CODEWN
inline constexpr std::size_t kMaxDecodewn = 127;  // letters of DECODEWN

inline constexpr std::size_t kMaxModupc = 15;  // MODUPC's working text
inline constexpr std::size_t kUpcaDigits = 11;

}  // namespace korvel::barcodes
