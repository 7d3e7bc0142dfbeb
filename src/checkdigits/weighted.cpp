// Check digits computed in one weighted pass. Every member below is one
// row of parameters for the same engine; WDVMT, CDIGIT and MICRCHKDGT
// sum their characters in their own ways and keep their own code.
#include "checkdigits/weighted.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "checkdigits/weighted_simd.h"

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
  simd::Strip strip;  // the weights for the vector steps, where they apply

  constexpr Member(std::string_view n, std::size_t b, Pass p, Mapping m, BufferRef r)
      : name(n), bound(b), pass(p), map(m), buf(r), strip(simd::strip_of(p)) {}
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

consteval bool rows_as_named() {
  if (std::size(members) != std::size(kOnePass) + 2) return false;  // and EAN, UPC
  for (std::size_t i = 0; i < std::size(kOnePass); ++i)
    if (members[i].name != kOnePass[i]) return false;
  return true;
}
static_assert(rows_as_named(), "kOnePass names the one-pass rows in order");

consteval std::size_t index_of(std::string_view name) {
  for (std::size_t i = 0; i < std::size(members); ++i)
    if (members[i].name == name) return i;
  throw "no such member";  // a misspelt name fails to compile
}

consteval const Member& member(std::string_view name) { return members[index_of(name)]; }

std::string_view argument(const char* cad, std::size_t bound) {
  return bound == 0 ? std::string_view(cad) : arg_view(cad, bound);
}

char* answer_char(char* buf, std::size_t size, char c) { return Out(buf, size).put(c).finish(); }

#if KORVEL_WEIGHTED_SIMD
// AVX2 is chosen once, when the library is loaded: use_avx2 is an
// indirect function, bound by the loader to one of two constant answers
// from what the processor and the system offer. The choice lives in the
// loader's table, not in a variable of the library's.
bool avx2_yes() { return true; }
bool avx2_no() { return false; }

using Answer = bool (*)();

// Runs while the library is relocated, before any sanitizer is set up:
// registers only, no calls (the cpuid macros are inline assembly).
// Hidden, so never an export of the library (clang wants a resolver of
// external linkage).
extern "C" __attribute__((visibility("hidden"), no_sanitize_address, no_sanitize("undefined")))
Answer korvel_weighted_pick() {
  unsigned a, b, c, d;
  __cpuid(0, a, b, c, d);
  if (a < 7) return avx2_no;
  __cpuid(1, a, b, c, d);
  const bool osxsave = (c >> 27) & 1, avx = (c >> 28) & 1;
  if (!osxsave || !avx) return avx2_no;
  unsigned xcr0, xcr0_high;
  __asm__("xgetbv" : "=a"(xcr0), "=d"(xcr0_high) : "c"(0));
  if ((xcr0 & 0x6) != 0x6) return avx2_no;  // the system saves the XMM and YMM registers
  __cpuid_count(7, 0, a, b, c, d);
  return (b >> 5) & 1 ? avx2_yes : avx2_no;
}

#if defined(__SANITIZE_THREAD__)
#define KORVEL_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KORVEL_THREAD_SANITIZER 1
#endif
#endif
#ifdef KORVEL_THREAD_SANITIZER
// The thread sanitizer instruments every function's entry, the resolver's
// too, and its runtime is not up while the library is relocated: asked
// once on first use instead.
bool use_avx2() {
  static const bool yes = korvel_weighted_pick()();
  return yes;
}
#else
bool use_avx2() __attribute__((ifunc("korvel_weighted_pick")));
#endif
#else
constexpr bool use_avx2() { return false; }
#endif

// The sum of member I's pass over cad: in vector steps where the pass
// allows them and cad is all digits, else the scalar pass.
template <std::size_t I>
[[gnu::always_inline]] inline long long text_sum(const char* cad, SumPath path = SumPath::chosen) {
  constexpr const Member& m = members[I];
#if KORVEL_WEIGHTED_SIMD
  if constexpr (simd::applies(m.pass)) {
    if (path != SumPath::scalar) {
      constexpr std::size_t len = m.pass.weights.len;
      const simd::TextSum t =
          path == SumPath::avx2 || (path == SumPath::chosen && use_avx2())
              ? simd::avx2_sum<len, m.pass.product, m.pass.dir>(cad, m.strip.w.data())
              : simd::sse2_sum<len, m.pass.product, m.pass.dir>(cad, m.strip.w.data());
      return t.digits ? t.sum : sum_of(std::string_view(cad, t.n), m.pass);
    }
  }
#endif
  return sum_of(argument(cad, m.bound), m.pass);
}

// Inlined into each export with its member's row, a constant there.
template <std::size_t I>
[[gnu::always_inline]] inline const char* weighted(const char* cad) {
  constexpr const Member& m = members[I];
  return answer_char(m.buf.get(), m.buf.size, map_of(text_sum<I>(cad), m.map));
}

// Whether the checks would find the call on arg clean: digits only,
// within the member's limit and its local copy (checks.cpp's reading).
template <std::size_t I>
[[gnu::always_inline]] inline bool read_whole(std::string_view arg) {
  constexpr const Member& m = members[I];
  if (m.bound != 0 && arg.size() > m.bound) return false;
  if (m.pass.limit != 0 && arg.size() > m.pass.limit) return false;
  for (char c : arg)
    if (c < '0' || c > '9') return false;
  return true;
}

// The items a kernel takes: a clean call's answer, one character.
template <std::size_t I, SumPath Path>
[[gnu::always_inline]] inline std::size_t items_of(BulkItems& b) {
  constexpr const Member& m = members[I];
  std::size_t k = 0, at = b.at;
  for (; k < b.n; ++k) {
    const char* cad = b.args[k];
    if (!cad || b.size - at < 2) break;
    long long s;
#if KORVEL_WEIGHTED_SIMD
    if constexpr (simd::applies(m.pass) && Path != SumPath::scalar) {
      constexpr std::size_t len = m.pass.weights.len;
      const simd::TextSum t = Path == SumPath::avx2
                                  ? simd::avx2_sum<len, m.pass.product, m.pass.dir>(cad, m.strip.w.data())
                                  : simd::sse2_sum<len, m.pass.product, m.pass.dir>(cad, m.strip.w.data());
      if (!t.digits) break;
      s = t.sum;
    } else
#endif
    {
      const std::string_view arg(cad);
      if (!read_whole<I>(arg)) break;
      s = sum_of(arg, m.pass);
    }
    const char c = map_of(s, m.map);
    if (c == '\0') break;  // an empty answer: the whole call tells it
    Out answer(b.out + at, b.size - at);
    answer.put(c).finish();
    at += answer.size() + 1;
    b.offsets[k + 1] = at;
    b.statuses[k] = KORVEL_OK;
  }
  b.at = at;
  return k;
}

#if KORVEL_WEIGHTED_SIMD
template <std::size_t I>
__attribute__((target("avx2"))) std::size_t avx2_items(BulkItems& b) {
  return items_of<I, SumPath::avx2>(b);
}
#endif

template <std::size_t... I>
std::optional<long long> sum_by_name(std::string_view name, const char* cad, SumPath path,
                                     std::index_sequence<I...>) {
  std::optional<long long> s;
  ((members[I].name == name ? (void)(s = text_sum<I>(cad, path)) : (void)0), ...);
  return s;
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

std::optional<long long> member_sum(std::string_view name, const char* cad, SumPath path) {
  if (path == SumPath::avx2 && !avx2_available()) return std::nullopt;
  if (path == SumPath::sse2 && !KORVEL_WEIGHTED_SIMD) return std::nullopt;
  return sum_by_name(name, cad, path, std::make_index_sequence<std::size(members)>{});
}

bool avx2_available() { return use_avx2(); }

template <std::size_t I>
std::size_t member_items(BulkItems& items) {
#if KORVEL_WEIGHTED_SIMD
  if (simd::applies(members[I].pass)) {
    if (use_avx2()) return avx2_items<I>(items);
    return items_of<I, SumPath::sse2>(items);
  }
#endif
  return items_of<I, SumPath::scalar>(items);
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

#define KORVEL_WEIGHTED(NAME)                                                                        \
  KORVEL_EXPORT const char* KORVEL32_CALL NAME(const char* cad) { return cd::weighted<cd::index_of(#NAME)>(cad); } \
  template std::size_t cd::member_items<cd::one_pass(#NAME)>(korvel::BulkItems&);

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
  return cd::weighted<cd::index_of("MOD10ODD")>(s_string);
}
template std::size_t cd::member_items<cd::one_pass("MOD10ODD")>(korvel::BulkItems&);
KORVEL_EXPORT const char* KORVEL32_CALL WDVMT(const char* cad) { return cd::wdvmt(cad); }
KORVEL_EXPORT const char* KORVEL32_CALL CDIGIT(const char* s_string) { return cd::cdigit(s_string); }
KORVEL_EXPORT const char* KORVEL32_CALL MICRCHKDGT(const char* cad) {
  return cd::micrchkdgt(cd::argument(cad, cd::kMicrMax));
}
