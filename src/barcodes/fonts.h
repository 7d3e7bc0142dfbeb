// The barcode font layouts: for every font the library writes, the byte
// that the font draws as each symbol. These bytes are a contract with
// fonts outside the library, so they live in one place, read by the
// encoders and by the korvel command's picture writer alike.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace korvel::barcodes {

using Bytes128 = std::array<unsigned char, 128>;
using Bytes256 = std::array<unsigned char, 256>;

// A table entry for byte c of an argument. The bytes are read as signed
// characters, so 128 and above would index below zero: no entry (0).
template <std::size_t N>
constexpr unsigned char entry(const std::array<unsigned char, N>& t, char c) {
  const int i = static_cast<signed char>(c);
  return i >= 0 && static_cast<std::size_t>(i) < N ? t[static_cast<std::size_t>(i)] : 0;
}

// ---- Code 128 ----------------------------------------------------------

// Symbol values with a meaning of their own.
inline constexpr int kFnc1 = 102;
inline constexpr int kCodeA = 101;  // switch to set A (FNC4 in set A)
inline constexpr int kCodeB = 100;  // switch to set B (FNC4 in set B)
inline constexpr int kCodeC = 99;
inline constexpr int kStartA = 103;
inline constexpr int kStartB = 104;
inline constexpr int kStartC = 105;
inline constexpr int kStop = 106;
inline constexpr int kSincr = 86;  // the value that `sincr` appends

// Layout T: the byte of value v, for 0 to 105 (digit pairs and check).
inline constexpr std::array<unsigned char, 106> cod128 = [] {
  std::array<unsigned char, 106> t{};
  for (int v = 0; v < 106; ++v) t[v] = static_cast<unsigned char>(v <= 92 ? v + 33 : v + 128);
  return t;
}();
inline constexpr unsigned char kStopT = 0xEA;

// The symbol value of a character in sets A and B.
inline constexpr Bytes128 asc_dv103g = [] {
  Bytes128 t{};
  for (int c = 0; c < 128; ++c) t[c] = static_cast<unsigned char>(c < 0x20 ? c + 64 : c - 32);
  return t;
}();

// Layout T: the byte printed for a data character; 0 where there is none.
inline constexpr Bytes256 tab_ean128_tt = [] {
  Bytes256 t{};
  for (int c = 0x20; c <= 0x7C; ++c) t[c] = static_cast<unsigned char>(c + 1);
  t[0x7D] = 0xD0;
  t[0x7E] = 0xD1;
  return t;
}();

// Layout T: the byte printed for a control character in set A.
inline constexpr std::array<unsigned char, 32> especial = [] {
  std::array<unsigned char, 32> t{};
  for (int c = 0x01; c <= 0x1C; ++c) t[c] = static_cast<unsigned char>(c + 97);
  t[0x1D] = 0xD0;
  t[0x1E] = 0xD1;
  t[0x1F] = 0xDF;
  return t;
}();

// The value of a character in COD128A's check, including the control
// characters that stand for special symbols.
inline constexpr Bytes128 asc_dv103 = [] {
  Bytes128 t{};
  for (int c = 0x20; c < 0x80; ++c) t[c] = static_cast<unsigned char>(c - 32);
  t[0x01] = 64;
  t[0x02] = 95;
  t[0x03] = 96;
  t[0x05] = 97;
  t[0x08] = 98;
  t[0x09] = 99;
  t[0x10] = 104;
  t[0x15] = 100;
  t[0x16] = 101;
  t[0x17] = 102;
  return t;
}();

// Layout A: the byte of COD128A's check character, for values 0 to 102.
inline constexpr std::array<unsigned char, 103> dv103_asc = [] {
  std::array<unsigned char, 103> t{};
  t[0] = 0xAE;
  for (int v = 1; v < 103; ++v) t[v] = static_cast<unsigned char>(v <= 90 ? v + 32 : v + 70);
  return t;
}();
inline constexpr char kStartLayoutA = '{';
inline constexpr char kStopLayoutA = '~';

// ---- Interleaved 2 of 5 ------------------------------------------------

// Narrow ('0') and wide ('1') elements of each digit.
inline constexpr std::array<std::string_view, 10> tab25 = {
    "00110", "10001", "01001", "11000", "00101", "10100", "01100", "00011", "10010", "01010"};

using PairTable = std::array<unsigned char, 100>;

// The pair font: the byte that draws a pair of digits.
inline constexpr PairTable tab2 = [] {
  PairTable t{};
  for (int v = 0; v < 100; ++v) t[v] = static_cast<unsigned char>(v <= 91 ? v + 35 : v + 69);
  return t;
}();
// I2OF5C's font draws pair 67 at another byte.
inline constexpr PairTable tab2c = [] {
  PairTable t = tab2;
  t[67] = 0xC1;
  return t;
}();
inline constexpr char kPairStart = '!';
inline constexpr char kPairStop = '"';
inline constexpr char kPairError = '\x1F';

// Narrow/wide letters: bar and space of one position of a pair.
inline constexpr char wn_letter(bool wide_bar, bool wide_space) {
  return wide_bar ? (wide_space ? 'W' : 'w') : (wide_space ? 'N' : 'n');
}

// ---- EAN and UPC -------------------------------------------------------

inline constexpr std::array<std::string_view, 10> posi_ean = {
    "AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
    "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
inline constexpr std::string_view tab_numinic = "NOPQRSTUVW";
inline constexpr std::string_view tab_numesq_tabelaA = "0123456789";
inline constexpr std::string_view tab_numesq_tabelaB = ":;<=>?@ABC";
inline constexpr std::string_view tab_numdir = "DEFGHIJKLM";
inline constexpr char kEan13Guard = 'c';
inline constexpr char kEan13Centre = 'b';

inline constexpr char kEan8Guard = '*';
inline constexpr char kEan8Centre = '|';
inline constexpr int kEan8RightShift = 17;  // right-half digit d prints as '0' + d + 17

// The two UPC-A fonts: each part of the symbol is its base byte plus the digit.
struct UpcaFont {
  int type;            // CODBAR's type number
  unsigned char first;  // the first digit, printed before the symbol
  unsigned char digit1;
  unsigned char left;   // digits 2 to 6
  char centre;
  unsigned char right;  // digits 7 to 11
  unsigned char check;
  char end;
};
inline constexpr UpcaFont upca_fonts[] = {
    {10, 0x90, 0xB0, 0xA0, '*', 0xC0, 0xD0, '*'},
    {11, 0x50, 0x70, 0x70, 'K', 0x80, 0x80, 'K'},
};
inline constexpr std::size_t kUpcaLength = 15;

}  // namespace korvel::barcodes
