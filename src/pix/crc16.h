// The check code of a payment payload: CRC-16/CCITT-FALSE (polynomial
// 0x1021, initial value 0xFFFF, no reflection, no final xor), one table
// look-up per byte.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace korvel::pix {

inline constexpr std::array<std::uint16_t, 256> kCrcTable = [] {
  std::array<std::uint16_t, 256> t{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned c = i << 8;
    for (int b = 0; b < 8; ++b) c = c & 0x8000 ? (c << 1) ^ 0x1021 : c << 1;
    t[i] = static_cast<std::uint16_t>(c);
  }
  return t;
}();

inline std::uint16_t crc16(std::string_view bytes, std::uint16_t crc = 0xFFFF) {
  for (char ch : bytes)
    crc = static_cast<std::uint16_t>((crc << 8) ^
                                     kCrcTable[((crc >> 8) ^ static_cast<unsigned char>(ch)) & 0xFF]);
  return crc;
}

// The code as the payload writes it: 4 upper-case hex digits.
inline void crc_hex(std::uint16_t crc, char (&out)[4]) {
  constexpr char hex[] = "0123456789ABCDEF";
  for (int i = 3; i >= 0; --i, crc = static_cast<std::uint16_t>(crc >> 4)) out[i] = hex[crc & 15];
}

}  // namespace korvel::pix
