// The weighted check-digit pass shared by every check-digit function:
// walk the argument in one direction, weight each digit by a repeating
// cycle, add the products and map the sum to one answer character.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "frame/checks.h"
#include "frame/out.h"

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

// The pass itself, inlined where the member is known when compiling, so
// that each check digit gets a loop of its own with its parameters folded.
[[gnu::always_inline]] inline long long sum_of(std::string_view cad, const Pass& pass) {
  long long s = 0;
  const std::size_t n = cad.size();
  const std::size_t end = pass.limit != 0 && pass.limit < n ? pass.limit : n;
  if (pass.weights.len == 0) return 0;
  // One turn of the weight cycle per outer round: with the cycle known,
  // each weight is a constant of its own step.
  for (std::size_t i = 0;;) {
    for (std::size_t wi = 0; wi < pass.weights.len; ++wi, ++i) {
      if (i == end) return s;
      const char c = pass.dir == Direction::right ? cad[n - 1 - i] : cad[i];
      const int d = sbyte(c) - '0';
      if (pass.stop == Stop::non_digit && (d < 0 || d > 9)) return s;
      long long p = static_cast<long long>(pass.weights.w[wi]) * d;
      if (p > 9) {
        if (pass.product == Product::digit_sum) p -= 9;
        if (pass.product == Product::units) p %= 10;
      }
      s += p;
    }
  }
}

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

namespace detail {
// Sums of the non-digit-stopping passes are never negative; the
// non-negative remainder keeps every mapping a digit regardless.
inline long long pos_mod(long long a, long long m) {
  const long long r = a % m;
  return r < 0 ? r + m : r;
}

inline char digit(long long v) { return static_cast<char>('0' + v); }
}  // namespace detail

[[gnu::always_inline]] inline char map_of(long long s, const Mapping& m) {
  using detail::digit;
  using detail::pos_mod;
  switch (m.kind) {
    case Map::tens:
      return digit(9 * pos_mod(s, 10) % 10);
    case Map::tens_stepped: {
      // Truncating division on purpose: a negative sum (characters below
      // '0' under no test) gives a character above '9', still one character.
      long long v = 10 * (s / 10 + 1) - s;
      if (v == 10) v = 0;
      return digit(v);
    }
    case Map::tens_plus_108:
      return digit(9 * pos_mod(s + 108, 10) % 10);
    case Map::elevens: {
      const long long c = 10 * pos_mod(s, 11) % 11;
      if (c == 10) return m.sub10;
      if (c == 0 && m.sub_other != '\0') return m.sub_other;
      return digit(c);
    }
    case Map::eleven_minus: {
      const long long c = 11 - pos_mod(s, 11);
      if (c == 10) return m.sub10;
      if (c == 11) return m.sub_other;
      return digit(c);
    }
    case Map::remainder: {
      const long long r = pos_mod(s, 11);
      return r == 10 ? m.sub10 : digit(r);
    }
    case Map::remainder_swaps: {
      const long long r = pos_mod(s, 11);
      if (r == 0) return '1';
      if (r == 1) return '0';
      return digit(11 - r);
    }
  }
  return '0';
}

// WMOD10's and WBRA11's rows, which the slip family also runs over fields
// of a fixed length.
inline constexpr Pass kWmod10Pass{Direction::right, 0, Stop::non_digit, {2, 1}, Product::digit_sum};
inline constexpr Mapping kWmod10Map{Map::tens};
inline constexpr Pass kWbra11Pass{Direction::right, 0, Stop::non_digit, {2, 3, 4, 5, 6, 7, 8, 9},
                                  Product::full};
inline constexpr Mapping kWbra11Map{Map::eleven_minus, '1', '1'};

// The pass over exactly N characters that the caller has found to be
// digits. The stop rule has nothing to stop, so the pass is each
// character's weight laid out in memory order: a dot product, in 16 bits
// (eight characters to a vector step) since the largest sum fits.
template <std::size_t N>
constexpr std::array<std::uint16_t, N> laid_out(const Pass& pass) {
  std::array<std::uint16_t, N> w{};
  for (std::size_t i = 0; i < N; ++i) {
    const std::size_t k = pass.dir == Direction::right ? N - 1 - i : i;
    const int weight = pass.limit != 0 && k >= pass.limit ? 0 : pass.weights.w[k % pass.weights.len];
    if (weight < 0 || N * 9 * weight > 0xFFFF) throw "the sum would not fit in 16 bits";
    w[i] = static_cast<std::uint16_t>(weight);
  }
  return w;
}

template <std::size_t N, const Pass& pass>
[[gnu::always_inline]] inline int digits_sum(const char* digits) {
  static_assert(pass.weights.len > 0);
  static constexpr auto w = laid_out<N>(pass);
  std::uint16_t s = 0;
  for (std::size_t i = 0; i < N; ++i) {
    const auto d = static_cast<std::uint16_t>(static_cast<unsigned char>(digits[i]) - '0');
    auto p = static_cast<std::uint16_t>(w[i] * d);
    if (pass.product == Product::digit_sum && p > 9) p = static_cast<std::uint16_t>(p - 9);
    if (pass.product == Product::units) p = static_cast<std::uint16_t>(p % 10);
    s = static_cast<std::uint16_t>(s + p);
  }
  return s;
}

// The same dot product for a length known only when running, up to 32
// characters: the weights laid out once (when the tables are compiled),
// then summed over characters known to be digits.
struct LaidOut {
  std::array<std::uint8_t, 32> w{};
  std::uint8_t len = 0;
  Product product = Product::full;
};

constexpr LaidOut lay_out(const Pass& pass, std::size_t n) {
  LaidOut l;
  if (n > l.w.size() || pass.weights.len == 0) throw "no room to lay out the weights";
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t k = pass.dir == Direction::right ? n - 1 - i : i;
    const int weight = pass.limit != 0 && k >= pass.limit ? 0 : pass.weights.w[k % pass.weights.len];
    if (weight < 0 || weight > 255) throw "a weight out of range";
    l.w[i] = static_cast<std::uint8_t>(weight);
  }
  l.len = static_cast<std::uint8_t>(n);
  l.product = pass.product;
  return l;
}

inline int laid_sum(const LaidOut& l, const char* digits) {
  int s = 0;
  for (std::size_t i = 0; i < l.len; ++i) {
    int p = l.w[i] * (static_cast<unsigned char>(digits[i]) - '0');
    if (l.product == Product::digit_sum && p > 9) p -= 9;
    if (l.product == Product::units) p %= 10;
    s += p;
  }
  return s;
}

// The longest MICR line that MICRCHKDGT reads (its local copy).
inline constexpr std::size_t kMicrMax = 99;

// The WMOD10 check digit of cad, computed without touching WMOD10's buffer.
char wmod10_digit(std::string_view cad);

// The sum of WBRA11's pass (weights 2..9 from the right, full products,
// stopping at a non-digit), for mappings of its sum other than WBRA11's.
long long wbra11_sum(std::string_view cad);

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

// The two digits of the control number of WMOD10DV1 and WMOD10BNSP for a
// run of digits (at most 63), computed in a local array: D1 by WMOD10's
// row, raised while the remainder of d11 over the digits and D1 is 1, then
// D2 from that remainder. Several banks' slips carry it over a key.
void control_digits(std::string_view digits, char (&d)[2]);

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

// The ways a one-pass export can sum its argument: the one it takes, the
// scalar pass, or the vector steps of either width (where its pass allows
// them; elsewhere the scalar pass).
enum class SumPath { chosen, scalar, sse2, avx2 };

// The sum the export of that name computes from cad along path; nullopt
// for no such member, or a path this build or processor lacks.
std::optional<long long> member_sum(std::string_view name, const char* cad, SumPath path);

// Whether the exports take the AVX2 steps.
bool avx2_available();

// The one-pass members' names, in the order of the engine's rows (its
// table holds them to it).
inline constexpr std::string_view kOnePass[] = {
    "WMOD10",   "MOD10EVEN", "MOD10ODD",  "WMOD10PS",  "WMOD10173", "WMOD7319", "WMOD10D13",
    "WMODCEP",  "WMOD11",    "WDVM11",    "WDVM11P",   "WDVM11CR",  "WBRA11",   "WDVM11SAN",
    "WDVM11CEN", "WBB11A",   "WDVM11HS",  "MOD11",     "WDVM11ED"};

consteval std::size_t one_pass(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kOnePass); ++i)
    if (kOnePass[i] == name) return i;
  throw "not a one-pass member";  // a misspelt name fails to compile
}

// The kernel of one-pass member I (one_pass) for the bulk call
// (frame/checks.h): the engine's pass over each item, its answer written
// straight into the bulk call's output. Instantiated for every member.
template <std::size_t I>
std::size_t member_items(BulkItems& items);

}  // namespace korvel::checkdigits
