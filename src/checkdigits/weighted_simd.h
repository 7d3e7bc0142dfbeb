// The weighted pass over a NUL-terminated argument in vector steps, for
// the common case of an argument of digits only: one scan finds the first
// character that is not a digit; when that is the terminator, a second
// scan over the same blocks weighs every digit. Any other argument is
// left to the scalar pass, which then only needs its length.
//
// Every load is of a whole aligned block (16 or 32 bytes), which never
// crosses a page: the blocks read are those that hold a byte of the
// argument or its terminator, so nothing past the terminator's block is
// touched. Bytes of a block outside the argument are masked off. The
// loads are kept out of AddressSanitizer's sight, which would report the
// bytes of the aligned block that lie outside the argument.
//
// Built only for x86-64 on ELF targets (SSE2 is always there, AVX2 is
// asked of the processor once); the Windows DLLs and WebAssembly take the
// scalar pass, with the same answers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "checkdigits/weighted.h"

#if defined(__x86_64__) && defined(__ELF__) && (defined(__GNUC__) || defined(__clang__))
#define KORVEL_WEIGHTED_SIMD 1
#include <cpuid.h>
#include <immintrin.h>
#else
#define KORVEL_WEIGHTED_SIMD 0
#endif

namespace korvel::checkdigits::simd {

// A pass the vector steps can take: it stops at a non-digit, reads to the
// end, and each product of a digit and a weight fits a signed byte.
constexpr bool applies(const Pass& pass) {
  if (pass.stop != Stop::non_digit || pass.limit != 0 || pass.weights.len == 0) return false;
  for (std::size_t k = 0; k < pass.weights.len; ++k)
    if (pass.weights.w[k] < 0 || pass.weights.w[k] * 9 > 127) return false;
  return true;
}

// The weight cycle laid out so that the weights of a block are one
// unaligned load: lane j of the load at strip + off weighs w[(off + j) mod L]
// when reading from the left, and w[(-(off + j)) mod L] from the right,
// where the k-th character read is the (n-1-k)-th in memory.
struct Strip {
  std::array<std::uint8_t, 64> w{};
};

constexpr Strip strip_of(const Pass& pass) {
  Strip s;
  if (!applies(pass)) return s;
  const std::size_t len = pass.weights.len;
  for (std::size_t j = 0; j < s.w.size(); ++j) {
    const std::size_t k = pass.dir == Direction::left ? j % len : (len - j % len) % len;
    s.w[j] = static_cast<std::uint8_t>(pass.weights.w[k]);
  }
  return s;
}

// What a scan of the argument found: its length, and whether every
// character is a digit, in which case sum is the pass's sum.
struct TextSum {
  std::size_t n;
  long long sum;
  bool digits;
};

#if KORVEL_WEIGHTED_SIMD

#define KORVEL_NO_ASAN __attribute__((no_sanitize_address))

// The first weight's offset in the strip for the block that starts `lead`
// bytes before the argument.
template <std::size_t L, Direction D>
inline std::size_t first_offset(std::size_t n, std::size_t lead) {
  if constexpr (D == Direction::left) return (L - lead % L) % L;
  else return (L - (n - 1 + lead) % L) % L;
}

// Helpers are inlined into the loops below, so that the loads stay in
// functions out of AddressSanitizer's sight (a lambda would not be).
[[gnu::always_inline]] inline unsigned sse2_non_digits(const __m128i* b) {
  const __m128i x = _mm_sub_epi8(_mm_load_si128(b), _mm_set1_epi8('0'));
  const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(9)), x);
  return ~static_cast<unsigned>(_mm_movemask_epi8(digit)) & 0xFFFFu;
}

template <Product P>
[[gnu::always_inline]] inline __m128i sse2_rule(__m128i p) {
  if constexpr (P == Product::digit_sum) {
    const __m128i nine = _mm_set1_epi16(9);
    return _mm_sub_epi16(p, _mm_and_si128(_mm_cmpgt_epi16(p, nine), nine));
  } else if constexpr (P == Product::units) {
    // (p * 6554) >> 16 is p / 10 for p up to 126
    const __m128i tens = _mm_mullo_epi16(_mm_mulhi_epu16(p, _mm_set1_epi16(6554)), _mm_set1_epi16(10));
    return _mm_sub_epi16(p, tens);
  } else {
    return p;
  }
}

// SSE2: 16 bytes a step, products in 16-bit lanes.
template <std::size_t L, Product P, Direction D>
KORVEL_NO_ASAN TextSum sse2_sum(const char* cad, const std::uint8_t* strip) {
  constexpr std::size_t B = 16;
  const auto start = reinterpret_cast<std::uintptr_t>(cad);
  const std::size_t lead = start % B;
  const auto* first = reinterpret_cast<const __m128i*>(start - lead);
  const __m128i zero = _mm_setzero_si128();
  const __m128i c0 = _mm_set1_epi8('0');

  // The first character that is not a digit (the terminator is none).
  const __m128i* b = first;
  unsigned m = sse2_non_digits(b) >> lead << lead;
  while (m == 0) m = sse2_non_digits(++b);
  const char* stop = reinterpret_cast<const char*>(b) + __builtin_ctz(m);
  if (*stop != '\0') return {std::strlen(cad), 0, false};
  const std::size_t n = static_cast<std::size_t>(stop - cad);
  if (n == 0) return {0, 0, true};

  const __m128i lane = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  __m128i acc = zero;
  std::size_t off = first_offset<L, D>(n, lead);
  const auto* last = reinterpret_cast<const __m128i*>(start + n - 1 - (start + n - 1) % B);
  for (b = first; b <= last; ++b) {
    __m128i x = _mm_sub_epi8(_mm_load_si128(b), c0);
    if (b == first) x = _mm_andnot_si128(_mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(lead)), lane), x);
    if (b == last) {
      const auto tail = static_cast<char>(start + n - reinterpret_cast<std::uintptr_t>(b));
      x = _mm_and_si128(_mm_cmpgt_epi8(_mm_set1_epi8(tail), lane), x);
    }
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(strip + off));
    const __m128i lo = sse2_rule<P>(_mm_mullo_epi16(_mm_unpacklo_epi8(x, zero), _mm_unpacklo_epi8(w, zero)));
    const __m128i hi = sse2_rule<P>(_mm_mullo_epi16(_mm_unpackhi_epi8(x, zero), _mm_unpackhi_epi8(w, zero)));
    // Two products of at most 126 each: the sum stays in the low byte.
    acc = _mm_add_epi64(acc, _mm_sad_epu8(_mm_add_epi16(lo, hi), zero));
    off += B % L;
    if (off >= L) off -= L;
  }
  const auto sum = static_cast<long long>(_mm_cvtsi128_si64(acc)) +
                   static_cast<long long>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(acc, acc)));
  return {n, sum, true};
}

#define KORVEL_AVX2 __attribute__((target("avx2"), always_inline)) inline

KORVEL_AVX2 std::uint32_t avx2_non_digits(const __m256i* b) {
  const __m256i x = _mm256_sub_epi8(_mm256_load_si256(b), _mm256_set1_epi8('0'));
  const __m256i digit = _mm256_cmpeq_epi8(_mm256_min_epu8(x, _mm256_set1_epi8(9)), x);
  return ~static_cast<std::uint32_t>(_mm256_movemask_epi8(digit));
}

template <Product P>
KORVEL_AVX2 __m256i avx2_rule(__m256i p) {
  if constexpr (P == Product::digit_sum) {
    const __m256i nine = _mm256_set1_epi16(9);
    return _mm256_sub_epi16(p, _mm256_and_si256(_mm256_cmpgt_epi16(p, nine), nine));
  } else if constexpr (P == Product::units) {
    const __m256i tens = _mm256_mullo_epi16(_mm256_mulhi_epu16(p, _mm256_set1_epi16(6554)), _mm256_set1_epi16(10));
    return _mm256_sub_epi16(p, tens);
  } else {
    return p;
  }
}

#undef KORVEL_AVX2

// AVX2: 32 bytes a step, digit times weight by pmaddubsw.
template <std::size_t L, Product P, Direction D>
__attribute__((target("avx2"))) KORVEL_NO_ASAN TextSum avx2_sum(const char* cad, const std::uint8_t* strip) {
  constexpr std::size_t B = 32;
  const auto start = reinterpret_cast<std::uintptr_t>(cad);
  const std::size_t lead = start % B;
  const auto* first = reinterpret_cast<const __m256i*>(start - lead);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i c0 = _mm256_set1_epi8('0');

  const __m256i* b = first;
  std::uint32_t m = avx2_non_digits(b) >> lead << lead;
  while (m == 0) m = avx2_non_digits(++b);
  const char* stop = reinterpret_cast<const char*>(b) + __builtin_ctz(m);
  if (*stop != '\0') return {std::strlen(cad), 0, false};
  const std::size_t n = static_cast<std::size_t>(stop - cad);
  if (n == 0) return {0, 0, true};

  const __m256i lane = _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
                                        19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
  const __m256i even = _mm256_set1_epi16(0x00FF);
  __m256i acc = zero;
  std::size_t off = first_offset<L, D>(n, lead);
  const auto* last = reinterpret_cast<const __m256i*>(start + n - 1 - (start + n - 1) % B);
  for (b = first; b <= last; ++b) {
    __m256i x = _mm256_sub_epi8(_mm256_load_si256(b), c0);
    if (b == first) x = _mm256_andnot_si256(_mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(lead)), lane), x);
    if (b == last) {
      const auto tail = static_cast<char>(start + n - reinterpret_cast<std::uintptr_t>(b));
      x = _mm256_and_si256(_mm256_cmpgt_epi8(_mm256_set1_epi8(tail), lane), x);
    }
    const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(strip + off));
    __m256i p;
    if constexpr (P == Product::full) {
      // Neighbouring products added: at most 2 x 126, in the low byte.
      p = _mm256_maddubs_epi16(x, w);
    } else {
      // Each product on its own, for the rule to see it.
      p = _mm256_add_epi16(avx2_rule<P>(_mm256_maddubs_epi16(x, _mm256_and_si256(w, even))),
                           avx2_rule<P>(_mm256_maddubs_epi16(x, _mm256_andnot_si256(even, w))));
    }
    acc = _mm256_add_epi64(acc, _mm256_sad_epu8(p, zero));
    off += B % L;
    if (off >= L) off -= L;
  }
  const __m128i half = _mm_add_epi64(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1));
  const auto sum = static_cast<long long>(_mm_cvtsi128_si64(half)) +
                   static_cast<long long>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(half, half)));
  return {n, sum, true};
}

#undef KORVEL_NO_ASAN

#endif  // KORVEL_WEIGHTED_SIMD

}  // namespace korvel::checkdigits::simd
