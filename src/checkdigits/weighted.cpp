// Check digits computed in one weighted pass. Every member below is one
// row of parameters for the same engine; WDVMT, CDIGIT and MICRCHKDGT
// sum their characters in their own ways and keep their own code.
#include "checkdigits/weighted.h"

#include <cstring>
#include <string_view>

#include "frame/session.h"
#include "frame/export.h"
#include "frame/numbers.h"
#include "frame/out.h"

namespace korvel::checkdigits {

long long weighted_sum(std::string_view cad, const Pass& pass) { return sum_of(cad, pass); }

char map_sum(long long s, const Mapping& m) { return map_of(s, m); }

namespace {

struct Member {
  std::string_view name;
  std::size_t bound;  // longest argument read (its local copy); 0 for none
  Pass pass;
  Mapping map;
  BufferRef buf;  // the export's answer buffer
};

constexpr auto R = Direction::right;
constexpr auto L = Direction::left;
constexpr auto DIG = Stop::non_digit;
constexpr auto ALL = Stop::no_test;
constexpr auto FULL = Product::full;
constexpr auto DSUM = Product::digit_sum;
constexpr auto UNITS = Product::units;
using enum Map;

constexpr Weights w2to9{2, 3, 4, 5, 6, 7, 8, 9};
constexpr Weights w9to2{9, 8, 7, 6, 5, 4, 3, 2};

#define BUF(m, b) KORVEL_BUFFER_REF(m, b)

// name, longest argument read, {direction, limit, stop rule, weights,
// product rule}, {mapping, substitute for 10, other substitute}, buffer
constexpr Member members[] = {
    {"WMOD10", 0, kWmod10Pass, kWmod10Map, BUF(Commfunc, mod10resp)},
    {"MOD10EVEN", 0, {R, 0, DIG, {1, 2}, DSUM}, {tens}, BUF(Korvel32, mod10resp)},
    {"MOD10ODD", 49, {R, 0, ALL, {2, 1}, DSUM}, {tens_stepped}, BUF(Korvel32, mod10resp)},
    {"WMOD10PS", 0, {L, 7, DIG, {9, 7, 3, 1, 9, 7, 3}, FULL}, {tens_plus_108}, BUF(PrintK32, bufcad)},
    {"WMOD10173", 0, {L, 0, DIG, {1, 7, 3}, FULL}, {tens}, BUF(Korvel32, bufcad)},
    {"WMOD7319", 0, {L, 0, DIG, {7, 3, 1, 9}, UNITS}, {tens}, BUF(Korvel32, bufcad)},
    {"WMOD10D13", 0, {R, 0, DIG, {3, 1}, FULL}, {tens}, BUF(Korvel32, bufcad)},
    {"WMODCEP", 0, {R, 0, DIG, {1}, FULL}, {tens}, BUF(Korvel32, bufcad)},
    {"WMOD11", 0, {R, 0, DIG, w2to9, FULL}, {elevens, 'X'}, BUF(Commfunc, mod11resp)},
    {"WDVM11", 0, {R, 0, DIG, w2to9, FULL}, {elevens, '0'}, BUF(Commfunc, dvm11resp)},
    {"WDVM11P", 0, {R, 0, DIG, {2, 3, 4, 5, 6, 7}, FULL}, {elevens, 'P'}, BUF(Korvel32, resp)},
    {"WDVM11CR", 0, {L, 0, DIG, {8, 6, 4, 2, 3, 5, 9, 7}, FULL}, {elevens, '0', '5'},
     BUF(Korvel32, bufcad)},
    {"WBRA11", 0, kWbra11Pass, kWbra11Map, BUF(Korvel32, bra11resp)},
    {"WDVM11SAN", 0, {R, 0, DIG, w2to9, FULL}, {eleven_minus, '0', '1'}, BUF(Korvel32, bra11resp)},
    {"WDVM11CEN", 0, {R, 0, DIG, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, FULL}, {remainder_swaps},
     BUF(Korvel32, bufcad)},
    {"WBB11A", 0, {R, 0, DIG, w9to2, FULL}, {remainder, 'X'}, BUF(Korvel32, mod11resp)},
    {"WDVM11HS", 0, {R, 0, DIG, w9to2, FULL}, {remainder, '0'}, BUF(Korvel32, mod11resp)},
    {"MOD11", 0, {R, 0, DIG, {7, 6, 5, 4, 3, 2, 1, 9}, FULL}, {remainder, '1'}, BUF(Korvel32, mod11resp)},
    {"WDVM11ED", 0, {L, 8, DIG, w2to9, FULL}, {remainder, '0'}, BUF(Korvel32, mod11resp)},
    // The barcodes' digits: a character to the barcode functions, no buffer.
    {"EAN", 0, {L, 0, ALL, {3, 1}, FULL}, {tens_stepped}, BufferRef{}},
    {"UPC", 0, {R, 0, ALL, {3, 1}, FULL}, {tens_stepped}, BufferRef{}},
};

#undef BUF

consteval const Member& member(std::string_view name) {
  for (const Member& m : members)
    if (m.name == name) return m;
  throw "no such member";  // a misspelt name fails to compile
}

std::string_view argument(const char* cad, std::size_t bound) {
  return bound == 0 ? std::string_view(cad) : arg_view(cad, bound);
}

char* answer_char(char* buf, std::size_t size, char c) { return Out(buf, size).put(c).finish(); }

// Inlined into each export with its member's row, a constant there.
[[gnu::always_inline]] inline const char* weighted(const char* cad, const Member& m) {
  const long long s = sum_of(argument(cad, m.bound), m.pass);
  return answer_char(m.buf.get(), m.buf.size, map_of(s, m.map));
}

// UPC and EAN: weight 3 on the even positions (from 0), 1 on the odd.
const char* wdvmt(std::string_view cad) {
  long long odd = 0;
  for (std::size_t i = 0; i < cad.size(); i += 2) {
    const int d = sbyte(cad[i]) - '0';
    if (d < 0 || d > 9) break;
    odd += d;
  }
  long long even = 0;
  for (std::size_t i = 1; i < cad.size(); i += 2) even += sbyte(cad[i]) - '0';
  return answer_char(current().Commfunc.dvmresp, sizeof current().Commfunc.dvmresp, map_sum(3 * odd + even, {tens_stepped}));
}

template <std::size_t N>
const char* decimal_answer(char (&buf)[N], long long v) {
  return Out(buf).clear().append_decimal(v).finish();
}

const char* cdigit(std::string_view s_string) {
  long long t = 0;
  for (char c : s_string)
    if (is_digit(c)) t += c - '0';
  long long v = 10 - t % 10;
  if (v == 10) v = 0;
  return decimal_answer(current().Korvel32.cdg, v);
}

// Characters below '0' make the sum negative; the truncated remainder
// then gives an answer above 9, still short decimal text.
const char* micrchkdgt(std::string_view cad) {
  long long s = 0;
  for (char c : cad) s += sbyte(c) - '0';
  return decimal_answer(current().Korvel32.strlkp, 9 - s % 9);
}

}  // namespace

// The members' loops folded with their rows, as in the exports.
char wmod10_digit(std::string_view cad) {
  constexpr const Member& m = member("WMOD10");
  return map_of(sum_of(cad, m.pass), m.map);
}

long long wbra11_sum(std::string_view cad) { return sum_of(cad, member("WBRA11").pass); }

char ean_digit(std::string_view data) {
  constexpr const Member& m = member("EAN");
  return map_of(sum_of(data, m.pass), m.map);
}

char upc_digit(std::string_view data) {
  constexpr const Member& m = member("UPC");
  return map_of(sum_of(data, m.pass), m.map);
}

std::optional<Reading> reading_of(std::string_view name) {
  for (const Member& m : members)
    if (m.name == name) return Reading{m.pass.dir, m.pass.limit, m.pass.stop, m.bound};
  return std::nullopt;
}

int d11(std::string_view cad) {
  constexpr Pass pass{Direction::right, 0, Stop::non_digit, {2, 3, 4, 5, 6, 7}, Product::full};
  return static_cast<int>(weighted_sum(cad, pass) % 11);
}

void control_digits(std::string_view digits, char (&d)[2]) {
  char work[65];
  Out w(work);
  w.append(digits.substr(0, sizeof work - 2));  // room for D1 and the terminator
  const std::size_t n = w.size();
  char d1 = wmod10_digit(std::string_view(work, n));
  w.put(d1);
  int r = d11(std::string_view(work, n + 1));
  // Each raise adds 2 to the weighted sum (9 to 0 subtracts 18): one
  // always suffices; the bound keeps the loop finite by construction.
  for (int raises = 0; r == 1 && raises < 10; ++raises) {
    d1 = d1 == '9' ? '0' : static_cast<char>(d1 + 1);
    work[n] = d1;
    r = d11(std::string_view(work, n + 1));
  }
  d[0] = d1;
  d[1] = r == 0 ? '0' : static_cast<char>('0' + (11 - r) % 10);
}

}  // namespace korvel::checkdigits

namespace cd = korvel::checkdigits;

#define KORVEL_WEIGHTED(NAME) \
  KORVEL_EXPORT const char* KORVEL32_CALL NAME(const char* cad) { return cd::weighted(cad, cd::member(#NAME)); }

KORVEL_WEIGHTED(WMOD10)
KORVEL_WEIGHTED(MOD10EVEN)
KORVEL_WEIGHTED(WMOD10PS)
KORVEL_WEIGHTED(WMOD10173)
KORVEL_WEIGHTED(WMOD7319)
KORVEL_WEIGHTED(WMOD10D13)
KORVEL_WEIGHTED(WMODCEP)
KORVEL_WEIGHTED(WMOD11)
KORVEL_WEIGHTED(WDVM11)
KORVEL_WEIGHTED(WDVM11P)
KORVEL_WEIGHTED(WDVM11CR)
KORVEL_WEIGHTED(WBRA11)
KORVEL_WEIGHTED(WDVM11SAN)
KORVEL_WEIGHTED(WDVM11CEN)
KORVEL_WEIGHTED(WBB11A)
KORVEL_WEIGHTED(WDVM11HS)
KORVEL_WEIGHTED(MOD11)
KORVEL_WEIGHTED(WDVM11ED)

#undef KORVEL_WEIGHTED

KORVEL_EXPORT const char* KORVEL32_CALL MOD10ODD(const char* s_string) {
  return cd::weighted(s_string, cd::member("MOD10ODD"));
}
KORVEL_EXPORT const char* KORVEL32_CALL WDVMT(const char* cad) { return cd::wdvmt(cad); }
KORVEL_EXPORT const char* KORVEL32_CALL CDIGIT(const char* s_string) { return cd::cdigit(s_string); }
KORVEL_EXPORT const char* KORVEL32_CALL MICRCHKDGT(const char* cad) {
  return cd::micrchkdgt(cd::argument(cad, cd::kMicrMax));
}
