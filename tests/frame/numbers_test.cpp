// The frame's own reading and writing of floating-point numbers, held to
// what glibc's conversions do in the C locale (the answers the library has
// always given on Linux): decimal and hexadecimal texts, halfway cases,
// subnormals, the ends of the range, and random texts in bulk.
#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "frame/numbers.h"
#include "frame/out.h"

namespace {

using korvel::multiply_extended;
using korvel::read_double;
using korvel::read_extended;

// Bit for bit, so that -0 and 0 differ and any NaN equals any NaN of its sign.
::testing::AssertionResult same(double got, double want) {
  // NaNs are settled first because their payload bits may differ, for instance after reading
  // "NaN(123)", and the byte comparison below would then report a mismatch.
  if (std::isnan(got) && std::isnan(want) && std::signbit(got) == std::signbit(want))
    return ::testing::AssertionSuccess();
  if (std::memcmp(&got, &want, sizeof got) == 0) return ::testing::AssertionSuccess();
  // Hexadecimal output shows the exact bits, so two neighbouring doubles that print alike in
  // rounded decimal can be told apart.
  char g[40], w[40];
  std::snprintf(g, sizeof g, "%a", got);
  std::snprintf(w, sizeof w, "%a", want);
  return ::testing::AssertionFailure() << "got " << g << ", want " << w;
}

// read_double rounds once, read_extended twice: to a 64-bit significand, then to double. They can
// differ. 18446744073709557759 is 2^64 + 6143; direct rounding gives 2^64 + 4096, but the 64-bit
// step first makes it 2^64 + 6144, a tie that then goes to the even neighbour, 2^64 + 8192.
void expect_reads_as_runtime(const std::string& t) {
  EXPECT_TRUE(same(read_double(t), std::strtod(t.c_str(), nullptr))) << '"' << t << '"';
  const long double wide = std::strtold(t.c_str(), nullptr);
  EXPECT_TRUE(same(read_extended(t), static_cast<double>(wide))) << '"' << t << "\" as long double";
}

std::string fixed(double v, int decimals) {
  // The longest case is -DBL_MAX to 100 decimals: a sign, 309 digits, a point and 100 more digits
  // make 411 characters.
  char text[600];
  korvel::Out out(text);
  korvel::write_fixed(out, v, decimals);
  return std::string(text, out.size());
}

std::string printf_fixed(double v, int decimals) {
  char text[600];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

// The exact decimal of the value halfway between a double and the next.
std::string halfway(double v) {
  // The midpoint of two adjacent doubles needs one bit more than a double has, which long double's
  // 64-bit significand holds exactly. The 800 decimals printed below then leave room for its whole
  // decimal expansion.
  const long double mid = (static_cast<long double>(v) + std::nextafter(v, HUGE_VAL)) / 2;
  char text[1200];
  std::snprintf(text, sizeof text, "%.800Le", mid);
  return text;
}

TEST(Numbers, ReadAsTheRuntimeDoes) {
  // strtod and strtold follow the locale: under a decimal comma the reference would read "1,5" as
  // 1.5 instead of 1, so the test stops here at once.
  ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  // Several limits appear from both sides. 1.7976931348623158e308 still rounds to DBL_MAX and
  // ...159e308 to infinity; 2.4703282292062327e-324 is just under half the smallest subnormal and
  // gives 0, while ...328e-324 gives that subnormal. Unfinished exponents such as "1.5e+" end the
  // number before the e.
  const std::string texts[] = {
      "", " ", "+", "-", ".", "-.", "e5", "0", "-0", "+0", "00012", "  \t-42.5x", "1,5", "1.5e",
      "1.5e+", "1.5e-3", "1e+3", "5.", ".5", "-.5e1", "2.5", "0.1", "0.3333333", "1e23",
      "8.5e-1", "123456789.25", "9007199254740993", "9007199254740993.0000000000001",
      "18446744073709551616", "99999999999999999999", "123456789012345678901234567890",
      "1.7976931348623157e308", "1.7976931348623158e308", "1.7976931348623159e308", "1e309",
      "-1e400", "2.2250738585072011e-308", "2.2250738585072014e-308", "4.9406564584124654e-324",
      "2.4703282292062327e-324", "2.4703282292062328e-324", "1e-310", "1e-330", "1e-400",
      "0e99999999999", "1e-99999999999", "1e99999999999", "0.000000000000000000000000001e27",
      "inf", "-INF", "infinity", "Infinite", "nan", "-nan", "NaN(123)", "0x", "0x.", "0xg",
      "-0x", "0x1A", "0X1a.8", "0x.8", "0x1p3", "0x1p", "0x1P-2", "0x1.fffffffffffff8p0",
      "0x1.fffffffffffff800000001p0", "0x1.00000000000008p0", "0x1.000000000000080000000001p0",
      "0x1p-1074", "0x1p-1075", "0x1.8p-1075", "0x1p1024", "0xffffffffffffffffffffffffffffffffff",
      "0xinf", "0xnan",
      // Ties of a 64-bit significand that the second rounding turns.
      "9223372036854775809", "18446744073709557759", "18446744073709557761", "36893488147419107328",
      std::string(2000, '9'), "0." + std::string(1000, '0') + "1", "1." + std::string(1500, '0') + "1",
  };
  for (const std::string& t : texts) expect_reads_as_runtime(t);
}

TEST(Numbers, ReadHalfwayCasesAsTheRuntimeDoes) {
  std::mt19937_64 rng(11);
  const double seeds[] = {1.0, 0.1, 3.0, 1e22, 1e23, 9007199254740992.0, 5e-324, 2.2250738585072014e-308,
                          std::nextafter(DBL_MAX, 0), 1e-310, 123456789.0};
  // The tie itself must go to the even significand, yet one more digit at the far end must push it
  // to the upper neighbour. A reader that ignored digits beyond some length could not tell these
  // two apart.
  auto check_around = [](double v) {
    std::string mid = halfway(v);
    expect_reads_as_runtime(mid);
    // Just below and just above the tie.
    const std::size_t e = mid.find('e');
    std::string below = mid, above = mid;
    above.insert(e, "1");
    std::size_t last = e - 1;
    while (below[last] == '0') below[last--] = '9';
    --below[last];
    expect_reads_as_runtime(below);
    expect_reads_as_runtime(above);
  };
  for (double v : seeds) check_around(v);
  for (int i = 0; i < 300; ++i) {
    double v;
    // The mask clears the sign and the lowest exponent bit, so the exponent field cannot be all
    // ones and v is neither negative, infinite nor NaN.
    const std::uint64_t bits = rng() & 0x7FEFFFFFFFFFFFFFull;
    std::memcpy(&v, &bits, sizeof v);
    check_around(v);
  }
}

TEST(Numbers, ReadRandomTextsAsTheRuntimeDoes) {
  std::mt19937_64 rng(5);
  // A length of 0 gives an empty string, so the loop below also forms texts like "-", "0x" or a
  // bare exponent.
  auto digits = [&](std::size_t n, bool hex) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += "0123456789abcdef"[rng() % (hex ? 16 : 10)];
    return s;
  };
  for (int i = 0; i < 20000; ++i) {
    const bool hex = rng() % 5 == 0;
    std::string t = rng() % 3 == 0 ? "-" : "";
    if (hex) t += "0x";
    t += digits(rng() % 30, hex);
    if (rng() % 2) t += "." + digits(rng() % 30, hex);
    // Exponents run from -350 to 349, which takes decimal texts past both ends of a double's
    // range.
    if (rng() % 2) t += (hex ? "p" : "e") + std::to_string(static_cast<int>(rng() % 700) - 350);
    expect_reads_as_runtime(t);
  }
}

TEST(Numbers, WriteFixedAsPrintfDoes) {
  // 0.5, 1.5, 2.5, 0.125 and 0.375 are exact in binary and so make true ties, which go to even:
  // 2.5 to 0 decimals is "2", 0.125 to 2 is "0.12". 1.005 is stored slightly low and gives "1.00".
  const double values[] = {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, 1.005, 2.675, 1e-7, -1e-7,
                           0.0049999, 123456792.0, 1e15, 1e22, 1e23, 4951760157141521099596496896.0,
                           DBL_MAX, -DBL_MAX, 5e-324, 2.2250738585072014e-308, 1.0 / 3, HUGE_VAL,
                           -HUGE_VAL, std::nan(""), -std::nan("")};
  for (double v : values)
    for (int decimals : {0, 1, 2, 5, 6, 20, 100})
      EXPECT_EQ(fixed(v, decimals), printf_fixed(v, decimals)) << v << " to " << decimals;
  std::mt19937_64 rng(3);
  for (int i = 0; i < 20000; ++i) {
    double v;
    const std::uint64_t bits = rng();
    std::memcpy(&v, &bits, sizeof v);
    // Odd rounds replace the raw bit pattern by a whole number divided by a power of two: moderate
    // values that can fall exactly on a tie, as 5 / 2 does.
    if (i % 2) v = std::ldexp(static_cast<double>(rng() % 100000000), -static_cast<int>(rng() % 40));
    const int decimals = static_cast<int>(rng() % 8);
    EXPECT_EQ(fixed(v, decimals), printf_fixed(v, decimals)) << v << " to " << decimals;
  }
  // Cut to the writer's array like any other write.
  char small[5];
  // Five bytes hold four characters and the terminator, so "12345.68" is cut to "1234".
  korvel::Out out(small);
  korvel::write_fixed(out, 12345.678, 2);
  EXPECT_STREQ(out.finish(), "1234");
}

TEST(Numbers, MultiplyInExtendedPrecision) {
  std::mt19937_64 rng(9);
  const double eleventh = 0.09090909090909091;
  // The exact product of two doubles can take 106 bits. Rounding it to 64 and then to 53 may
  // differ in the last bit from a plain double product, so the reference has to go through long
  // double.
  auto x87 = [](double a, double b) {
    return static_cast<double>(static_cast<long double>(a) * static_cast<long double>(b));
  };
  // Infinity times 0 gives a NaN whose sign must match too, DBL_MAX times 2 overflows on
  // narrowing, and the smallest subnormal times 0.5 ties down to 0 while times 0.75 it rounds back
  // up to itself.
  const double cases[][2] = {{0, 5}, {-0.0, 5}, {HUGE_VAL, 0}, {HUGE_VAL, -2}, {std::nan(""), 1},
                             {DBL_MAX, 2}, {5e-324, 0.5}, {5e-324, 0.75}, {1e-300, 1e-20}, {3, eleventh}};
  for (const auto& c : cases) EXPECT_TRUE(same(multiply_extended(c[0], c[1]), x87(c[0], c[1])));
  for (int i = 0; i < 20000; ++i) {
    // Shifting by 0 to 63 bits spreads the whole numbers over all magnitudes instead of leaving
    // nearly all of them close to 2^64; the sign alternates by round.
    const double n = static_cast<double>(rng() >> (rng() % 64)) * (i % 2 ? 1 : -1);
    EXPECT_TRUE(same(multiply_extended(n, eleventh), x87(n, eleventh))) << n;
    double a, b;
    const std::uint64_t ba = rng(), bb = rng();
    std::memcpy(&a, &ba, sizeof a);
    std::memcpy(&b, &bb, sizeof b);
    EXPECT_TRUE(same(multiply_extended(a, b), x87(a, b))) << a << " * " << b;
  }
}

}  // namespace
