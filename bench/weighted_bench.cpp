// WMOD10 on arguments of 11, 47 and 200 digits four ways: the export,
// the scalar pass of the engine on its own (what the export ran before it
// took vector steps), the engine's SSE2 steps (what the export runs on a
// processor without AVX2), and a floor: the least an AVX2 pass can do for the
// same answer (find the terminator, weigh the digits by a table lookup,
// add them up), with no test for non-digits and no answer buffer of the
// library's. The ratio table gives each beside the floor.
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <immintrin.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "checkdigits/weighted.h"
#include "checkdigits/weighted_simd.h"
#include "compare.h"

namespace korvel_bench {

namespace {

using Fn = const char* (*)(const char*);

[[gnu::noinline]] const char* scalar_pass(const char* cad) {
  namespace cd = korvel::checkdigits;
  static char out[2];
  out[0] = cd::map_of(cd::sum_of(std::string_view(cad), cd::kWmod10Pass), cd::kWmod10Map);
  return out;
}

[[gnu::noinline]] const char* sse2_steps(const char* cad) {
  namespace cd = korvel::checkdigits;
  static constexpr cd::simd::Strip strip = cd::simd::strip_of(cd::kWmod10Pass);
  static char out[2];
  const auto t = cd::simd::sse2_sum<2, cd::Product::digit_sum, cd::Direction::right>(cad, strip.w.data());
  const long long s = t.digits ? t.sum : cd::sum_of(std::string_view(cad, t.n), cd::kWmod10Pass);
  out[0] = cd::map_of(s, cd::kWmod10Map);
  return out;
}

}  // namespace

// Aligned 32-byte loads only, so no read leaves the terminator's block;
// the sanitizer would flag the aligned bytes outside the string, as it
// would the library's own pass. Also the floor of the checked benchmarks.
__attribute__((target("avx2"), noinline, no_sanitize_address)) const char* avx2_floor(const char* cad) {
  static char out[2];
  const auto start = reinterpret_cast<std::uintptr_t>(cad);
  const std::size_t lead = start % 32;
  const auto* first = reinterpret_cast<const __m256i*>(start - lead);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i* b = first;
  std::uint32_t m = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_load_si256(b), zero)));
  m = m >> lead << lead;
  while (m == 0) m = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_load_si256(++b), zero)));
  const std::size_t n = static_cast<std::size_t>(reinterpret_cast<const char*>(b) + __builtin_ctz(m) - cad);
  long long s = 0;
  if (n > 0) {
    const __m256i lane = _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                          20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
    // 2d, less 9 above 9, for the digits weighed 2: the last and every second before it.
    const __m256i doubled = _mm256_setr_epi8(0, 2, 4, 6, 8, 1, 3, 5, 7, 9, 0, 0, 0, 0, 0, 0, 0, 2, 4, 6, 8, 1, 3,
                                             5, 7, 9, 0, 0, 0, 0, 0, 0);
    const __m256i odd_lanes = _mm256_set1_epi16(static_cast<short>(0xFF00));
    const __m256i twice = (n - 1 + lead) % 2 == 0 ? _mm256_andnot_si256(odd_lanes, _mm256_set1_epi8(-1)) : odd_lanes;
    const auto* last = reinterpret_cast<const __m256i*>(start + n - 1 - (start + n - 1) % 32);
    __m256i acc = zero;
    for (b = first; b <= last; ++b) {
      __m256i x = _mm256_sub_epi8(_mm256_load_si256(b), _mm256_set1_epi8('0'));
      if (b == first) x = _mm256_andnot_si256(_mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(lead)), lane), x);
      if (b == last) {
        const auto tail = static_cast<char>(start + n - reinterpret_cast<std::uintptr_t>(b));
        x = _mm256_and_si256(_mm256_cmpgt_epi8(_mm256_set1_epi8(tail), lane), x);
      }
      x = _mm256_blendv_epi8(x, _mm256_shuffle_epi8(doubled, x), twice);
      acc = _mm256_add_epi64(acc, _mm256_sad_epu8(x, zero));
    }
    const __m128i half = _mm_add_epi64(_mm256_castsi256_si128(acc), _mm256_extracti128_si256(acc, 1));
    s = _mm_cvtsi128_si64(half) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(half, half));
  }
  out[0] = static_cast<char>('0' + (10 - s % 10) % 10);
  return out;
}

namespace {

std::string digits(std::size_t n) {
  std::string s;
  unsigned long long x = 88172645463325252ULL;
  for (std::size_t i = 0; i < n; ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    s += static_cast<char>('0' + x % 10);
  }
  return s;
}

void run(benchmark::State& state, Fn fn, Fn wmod10, std::string arg) {
  if (std::string_view(fn(arg.c_str())) != wmod10(arg.c_str())) {
    state.SkipWithError("gives another answer than WMOD10");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(fn(arg.c_str()));
    benchmark::ClobberMemory();
  }
}

const bool registered = [] {
  auto wmod10 = reinterpret_cast<Fn>(library() ? dlsym(library(), "WMOD10") : nullptr);
  if (!wmod10 || !__builtin_cpu_supports("avx2")) return false;
  for (std::size_t n : {11, 47, 200}) {
    const std::string label = " (WMOD10, " + std::to_string(n) + " digits)";
    const std::string floor = "AVX2 floor" + label;
    for (auto [name, fn] : {std::pair{"export" + label, wmod10}, {"scalar pass" + label, scalar_pass},
                            {"SSE2 steps" + label, sse2_steps}, {floor, avx2_floor}}) {
      benchmark::RegisterBenchmark(name.c_str(), run, fn, wmod10, digits(n))->Unit(benchmark::kNanosecond);
      if (name != floor) extra_ratio_rows().push_back({name, floor});
    }
  }
  return true;
}();

}  // namespace

}  // namespace korvel_bench
