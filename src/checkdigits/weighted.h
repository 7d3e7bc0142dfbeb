// The weighted check-digit pass shared by every check-digit function:
// walk the argument in one direction, weight each digit by a repeating
// cycle, add the products and map the sum to one answer character.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace korvel::checkdigits {

enum class Direction { right, left };  // right: the last character is read first

enum class Stop {
  non_digit,  // reading ends at the first character that is not '0'..'9'
  no_test,    // every character counts as its code minus 48
};

enum class Product {
  full,       // added unchanged
  digit_sum,  // above 9: minus 9
  units,      // above 9: its last decimal digit
};

// A weight cycle: the k-th character read weighs w[k mod len].
struct Weights {
  std::array<int, 14> w{};
  std::size_t len = 0;
  constexpr Weights(std::initializer_list<int> ws) {
    for (int x : ws) w[len++] = x;
  }
};

struct Pass {
  Direction dir;
  std::size_t limit;  // characters read at most; 0 for no limit
  Stop stop;
  Weights weights;
  Product product;
};

// The weighted sum S of the pass over cad.
long long weighted_sum(std::string_view cad, const Pass& pass);

enum class Map {
  tens,             // (10 - S mod 10) mod 10
  tens_stepped,     // 10 * (S / 10 + 1) - S, truncating; 10 gives 0
  tens_plus_108,    // (9 * (S + 108)) mod 10
  elevens,          // (10 * S) mod 11; 10 gives sub10, 0 gives sub_other if set
  eleven_minus,     // 11 - S mod 11; 10 gives sub10, 11 gives sub_other
  remainder,        // S mod 11; 10 gives sub10
  remainder_swaps,  // S mod 11; 0 gives '1', 1 gives '0', else the digit 11 - r
};

struct Mapping {
  Map kind;
  char sub10 = '\0';
  char sub_other = '\0';
};

// The answer character for the sum S.
char map_sum(long long s, const Mapping& mapping);

// The longest MICR line that MICRCHKDGT reads (its local copy).
inline constexpr std::size_t kMicrMax = 99;

// The WMOD10 check digit of cad, computed without touching WMOD10's buffer.
char wmod10_digit(std::string_view cad);

// The sum of WBRA11's pass (weights 2..9 from the right, full products,
// stopping at a non-digit), for mappings of its sum other than WBRA11's.
long long wbra11_sum(std::string_view cad);

// WBRA11's digit for the sum of its pass.
char wbra11_map(long long sum);

// The WBRA11 check digit of cad (11 minus the remainder, 10 and 11 giving
// '1'), computed without touching WBRA11's buffer.
char wbra11_digit(std::string_view cad);

// The EAN and UPC check digits: weight 3 on the first character and every
// second one after it (EAN), or on the last and every second one before it
// (UPC), 1 on the others. Every character counts as its code minus '0',
// digit or not: characters below '0' can make the sum negative, and the
// answer is then a character above '9', still one character.
char ean_digit(std::string_view data);
char upc_digit(std::string_view data);

// S mod 11 of the pass from the right with weights 2..7, stopping at a
// non-digit: the modulus-11 remainder of the two-digit control numbers.
int d11(std::string_view cad);

// How a one-pass member reads its argument, for the checks of its calls:
// which characters its digit is computed from.
struct Reading {
  Direction dir;
  std::size_t limit;  // characters read at most; 0 for no limit
  Stop stop;
  std::size_t bound;  // longest argument read (its local copy); 0 for none
};

// The reading of the one-pass member of that name; nullopt for none.
std::optional<Reading> reading_of(std::string_view name);

}  // namespace korvel::checkdigits
