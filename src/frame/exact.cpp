// Decimal text to binary floating point and back, worked out in whole
// numbers: no runtime conversion or formatting is called, so the decimal
// point is "." whatever the host's locale, and every system (each C
// runtime, and those whose C++ library has no floating-point charconv)
// gives the same bytes. Both directions round to nearest, ties to even,
// on the exact value, as the C runtime does in the C locale.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "frame/numbers.h"
#include "frame/out.h"

namespace korvel {
namespace {

using u32 = std::uint32_t;
using u64 = std::uint64_t;

// A non-negative whole number of up to kLimbs 32-bit limbs, least
// significant first. The largest one made is a reading's 900 kept digits
// shifted left to give 70 bits after division by 10^1230: some 4200
// bits. Anything beyond the limbs would be dropped, never written past.
class Big {
 public:
  static constexpr int kLimbs = 192;

  explicit Big(u64 v = 0) {
    while (v != 0) {
      limb_[n_++] = static_cast<u32>(v);
      v >>= 32;
    }
  }

  bool is_zero() const { return n_ == 0; }

  // *this = *this * m + a.
  void mul_add(u32 m, u32 a) {
    u64 carry = a;
    for (int i = 0; i < n_; ++i) {
      const u64 t = static_cast<u64>(limb_[i]) * m + carry;
      limb_[i] = static_cast<u32>(t);
      carry = t >> 32;
    }
    if (carry != 0 && n_ < kLimbs) limb_[n_++] = static_cast<u32>(carry);
  }

  // *this *= 10^n.
  void mul_pow10(long long n) {
    for (; n >= 9; n -= 9) mul_add(1000000000u, 0);
    if (n > 0) mul_add(kPow10[n], 0);
  }

  // *this /= d; answers the remainder.
  u32 div(u32 d) {
    u64 rem = 0;
    for (int i = n_; i-- > 0;) {
      const u64 t = (rem << 32) | limb_[i];
      limb_[i] = static_cast<u32>(t / d);
      rem = t % d;
    }
    trim();
    return static_cast<u32>(rem);
  }

  // *this /= 10^n; answers whether anything was left over.
  bool div_pow10(long long n) {
    bool inexact = false;
    for (; n >= 9; n -= 9) inexact |= div(1000000000u) != 0;
    if (n > 0) inexact |= div(kPow10[n]) != 0;
    return inexact;
  }

  void shift_left(int bits) {
    if (n_ == 0 || bits <= 0) return;
    const int whole = bits / 32, part = bits % 32;
    const int top = n_ + whole + 1 < kLimbs ? n_ + whole + 1 : kLimbs;
    for (int i = top; i-- > 0;) {
      const int from = i - whole;
      const u64 hi = from >= 0 && from < n_ ? limb_[from] : 0;
      const u64 lo = from - 1 >= 0 && from - 1 < n_ ? limb_[from - 1] : 0;
      limb_[i] = static_cast<u32>(part == 0 ? hi : (hi << part) | (lo >> (32 - part)));
    }
    n_ = top;
    trim();
  }

  void shift_right(int bits) {
    if (bits <= 0) return;
    const int whole = bits / 32, part = bits % 32;
    for (int i = 0; i < n_; ++i) {
      const int from = i + whole;
      const u64 lo = from < n_ ? limb_[from] : 0;
      const u64 hi = from + 1 < n_ ? limb_[from + 1] : 0;
      limb_[i] = static_cast<u32>(part == 0 ? lo : (lo >> part) | (hi << (32 - part)));
    }
    n_ = whole < n_ ? n_ - whole : 0;
    trim();
  }

  void add_one() {
    for (int i = 0; i < n_; ++i)
      if (++limb_[i] != 0) return;
    if (n_ < kLimbs) limb_[n_++] = 1;
  }

  int bit_length() const {
    if (n_ == 0) return 0;
    int b = 32 * (n_ - 1);
    for (u32 top = limb_[n_ - 1]; top != 0; top >>= 1) ++b;
    return b;
  }

  bool bit(int i) const { return i >= 0 && i / 32 < n_ && ((limb_[i / 32] >> (i % 32)) & 1u) != 0; }

  // Whether any bit below bit i is set.
  bool any_below(int i) const {
    if (i <= 0) return false;
    const int whole = i / 32 < n_ ? i / 32 : n_;
    for (int k = 0; k < whole; ++k)
      if (limb_[k] != 0) return true;
    return whole < n_ && i % 32 != 0 && (limb_[whole] & ((1u << (i % 32)) - 1)) != 0;
  }

  // The 64 bits from bit `from` (>= 0) up.
  u64 bits64(int from) const {
    const int word = from / 32, part = from % 32;
    const u64 low = limb(word) | (static_cast<u64>(limb(word + 1)) << 32);
    return part == 0 ? low : (low >> part) | (static_cast<u64>(limb(word + 2)) << (64 - part));
  }

 private:
  static constexpr u32 kPow10[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

  u32 limb(int i) const { return i >= 0 && i < n_ ? limb_[i] : 0; }

  void trim() {
    while (n_ > 0 && limb_[n_ - 1] == 0) --n_;
  }

  u32 limb_[kLimbs];  // only the first n_ hold the number; the rest are never read
  int n_ = 0;
};

// A positive value (hi + f) * 2^e with hi's top bit set and f in [0, 1):
// half tells f >= 1/2, rest that f is neither 0 nor 1/2.
struct Wide {
  u64 hi = 0;
  bool half = false, rest = false;
  int e = 0;
};

// v * 2^exp2, with `inexact` telling that the value lies a little above v
// (v then has more than 64 bits, so what is lost is below half).
Wide widen(const Big& v, long long exp2, bool inexact) {
  Wide w;
  const int len = v.bit_length();
  if (len <= 64) {
    w.hi = v.bits64(0) << (64 - len);
    w.rest = inexact;
    w.e = static_cast<int>(exp2) - (64 - len);
  } else {
    w.hi = v.bits64(len - 64);
    w.half = v.bit(len - 65);
    w.rest = inexact || v.any_below(len - 65);
    w.e = static_cast<int>(exp2) + (len - 64);
  }
  return w;
}

// Rounded to the 64-bit significand of an x87 extended value, whose
// exponent reaches far beyond any double.
Wide round_extended(Wide w) {
  if (w.half && (w.rest || (w.hi & 1u) != 0)) {
    if (++w.hi == 0) {
      w.hi = u64{1} << 63;
      ++w.e;
    }
  }
  w.half = w.rest = false;
  return w;
}

// Rounded to a double: 53 bits, none below 2^-1074 (the subnormals),
// infinity beyond the largest.
double round_double(const Wide& w) {
  constexpr int kLowest = -1074;
  int drop = 64 - 53;
  if (w.e + drop < kLowest) drop = kLowest - w.e;
  if (drop >= 65) return 0.0;  // below half the smallest subnormal
  u64 kept;
  bool round, sticky;
  if (drop == 64) {
    kept = 0;
    round = true;
    sticky = (w.hi << 1) != 0 || w.half || w.rest;
  } else {
    kept = w.hi >> drop;
    round = ((w.hi >> (drop - 1)) & 1u) != 0;
    sticky = (w.hi & ((u64{1} << (drop - 1)) - 1)) != 0 || w.half || w.rest;
  }
  if (round && (sticky || (kept & 1u) != 0)) ++kept;
  return std::ldexp(static_cast<double>(kept), w.e + drop);
}

enum class Via { direct, extended };

double round_to_double(Wide w, Via via) {
  return round_double(via == Via::extended ? round_extended(w) : w);
}

bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int hex_value(char c) { return is_digit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c; }

bool starts_with_word(std::string_view t, std::string_view word) {
  if (t.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (lower(t[i]) != word[i]) return false;
  return true;
}

// An exponent's digits from t[i] on, as a saturated count; i is left past
// the exponent when it has digits, where it was otherwise.
long long read_exponent(std::string_view t, std::size_t& i) {
  std::size_t j = i + 1;
  const bool negative = j < t.size() && t[j] == '-';
  if (j < t.size() && (t[j] == '-' || t[j] == '+')) ++j;
  if (j >= t.size() || !is_digit(t[j])) return 0;
  long long e = 0;
  for (; j < t.size() && is_digit(t[j]); ++j) e = e < 100000000 ? e * 10 + (t[j] - '0') : e;
  i = j;
  return negative ? -e : e;
}

// "0x" already passed: hexadecimal digits, a point, more digits and a
// binary exponent "p"; no digit at all reads as the 0 before the "x".
double read_hex(std::string_view t, Via via) {
  constexpr int kKeptDigits = 32;  // 128 bits: what lies below only rounds
  Big v;
  int kept = 0;
  long long exp2 = 0;
  bool inexact = false, point = false, any = false;
  std::size_t i = 0;
  for (; i < t.size(); ++i) {
    if (t[i] == '.' && !point) {
      point = true;
      continue;
    }
    if (!is_hex(t[i])) break;
    any = true;
    const int d = hex_value(t[i]);
    if (v.is_zero() && d == 0) {
      if (point) exp2 -= 4;
    } else if (kept < kKeptDigits) {
      v.mul_add(16, static_cast<u32>(d));
      ++kept;
      if (point) exp2 -= 4;
    } else {
      inexact |= d != 0;
      if (!point) exp2 += 4;
    }
  }
  if (!any || v.is_zero()) return 0.0;
  if (i < t.size() && (t[i] == 'p' || t[i] == 'P')) exp2 += read_exponent(t, i);
  const long long top = exp2 + v.bit_length();
  if (top > 1100) return HUGE_VAL;
  if (top < -1200) return 0.0;
  return round_to_double(widen(v, exp2, inexact), via);
}

// Digits with at most one point and an exponent "e"; at least one digit,
// or there is no number, which `none` tells.
double read_decimal(std::string_view t, Via via, bool& none) {
  // Every value of a double, or of an extended one rounded on to a
  // double, that a rounding must tell apart from its neighbours has fewer
  // significant digits than this; the digits past it only round.
  constexpr int kKeptDigits = 900;
  Big v;
  int kept = 0;
  long long exp10 = 0;
  bool inexact = false, point = false, any = false;
  u32 chunk = 0;
  int chunk_len = 0;
  static constexpr u32 kChunkScale[10] = {1,       10,       100,       1000,      10000,
                                          100000,  1000000,  10000000,  100000000, 1000000000};
  std::size_t i = 0;
  for (; i < t.size(); ++i) {
    if (t[i] == '.' && !point) {
      point = true;
      continue;
    }
    if (!is_digit(t[i])) break;
    any = true;
    const int d = t[i] - '0';
    if (kept == 0 && d == 0) {
      if (point) --exp10;
    } else if (kept < kKeptDigits) {
      chunk = chunk * 10 + static_cast<u32>(d);
      if (++chunk_len == 9) {
        v.mul_add(kChunkScale[9], chunk);
        chunk = 0;
        chunk_len = 0;
      }
      ++kept;
      if (point) --exp10;
    } else {
      inexact |= d != 0;
      if (!point) ++exp10;
    }
  }
  if (chunk_len > 0) v.mul_add(kChunkScale[chunk_len], chunk);
  none = !any;
  if (!any) return 0.0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) exp10 += read_exponent(t, i);
  if (v.is_zero()) return 0.0;
  // The value lies in [10^(magnitude - 1), 10^magnitude).
  const long long magnitude = exp10 + kept;
  if (magnitude > 310) return HUGE_VAL;
  if (magnitude < -330) return 0.0;
  if (exp10 >= 0) {
    v.mul_pow10(exp10);
    return round_to_double(widen(v, 0, false), via);
  }
  // v / 10^n, scaled by 2^shift first so that at least 70 bits remain
  // (3322/1000 is just above log2(10)); whole divisions by small numbers
  // in turn give the floor of the whole quotient, and whether any of them
  // left a remainder tells whether the quotient was exact.
  const long long n = -exp10;
  long long shift = 70 + (n * 3322 + 999) / 1000 - v.bit_length();
  if (shift < 0) shift = 0;
  v.shift_left(static_cast<int>(shift));
  inexact |= v.div_pow10(n);
  return round_to_double(widen(v, -shift, inexact), via);
}

double read_number(std::string_view text, Via via) {
  bool negative;
  std::string_view t = text.substr(skip_space_and_sign(text, negative));
  if (t.empty() || t[0] == '+' || t[0] == '-') return 0.0;
  double v;
  if (t.size() > 2 && t[0] == '0' && lower(t[1]) == 'x') {
    v = read_hex(t.substr(2), via);
  } else if (starts_with_word(t, "inf")) {
    v = HUGE_VAL;
  } else if (starts_with_word(t, "nan")) {
    v = std::nan("");
  } else {
    bool none;
    v = read_decimal(t, via, none);
    if (none) return 0.0;  // no sign without a number
  }
  return negative ? -v : v;
}

// The high and low halves of the 128-bit product a * b.
void multiply_128(u64 a, u64 b, u64& hi, u64& lo) {
  const u64 a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
  const u64 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const u64 mid = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  lo = (mid << 32) | (p00 & 0xFFFFFFFFu);
  hi = p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
}

// A finite double's significand and exponent: v = m * 2^e.
void split(double v, u64& m, int& e, bool& negative) {
  u64 bits;
  std::memcpy(&bits, &v, sizeof bits);
  negative = (bits >> 63) != 0;
  const int field = static_cast<int>((bits >> 52) & 0x7FF);
  m = bits & ((u64{1} << 52) - 1);
  if (field != 0) m |= u64{1} << 52;
  e = (field != 0 ? field : 1) - 1075;
}

}  // namespace

double read_double(std::string_view text) { return read_number(text, Via::direct); }

double read_extended(std::string_view text) { return read_number(text, Via::extended); }

double multiply_extended(double a, double b) {
  if (!std::isfinite(a) || !std::isfinite(b) || a == 0 || b == 0) return a * b;
  u64 ma, mb;
  int ea, eb;
  bool na, nb;
  split(a, ma, ea, na);
  split(b, mb, eb, nb);
  u64 hi, lo;
  multiply_128(ma, mb, hi, lo);
  // The exact product (at most 106 bits) as a Wide, then rounded twice.
  Wide w;
  if (hi == 0) {
    int len = 0;
    for (u64 t = lo; t != 0; t >>= 1) ++len;
    w.hi = lo << (64 - len);
    w.e = ea + eb - (64 - len);
  } else {
    int s = 0;  // the bits of lo below the top 64 of the product
    for (u64 t = hi; t != 0; t >>= 1) ++s;
    w.hi = (hi << (64 - s)) | (lo >> s);
    w.half = ((lo >> (s - 1)) & 1u) != 0;
    w.rest = (lo & ((u64{1} << (s - 1)) - 1)) != 0;
    w.e = ea + eb + s;
  }
  const double v = round_to_double(w, Via::extended);
  return na != nb ? -v : v;
}

Out& write_fixed(Out& out, double v, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > kMaxFixedDecimals) decimals = kMaxFixedDecimals;
  u64 m;
  int e;
  bool negative;
  split(v, m, e, negative);
  if (negative) out.put('-');
  if (std::isinf(v)) return out.append("inf");
  if (std::isnan(v)) return out.append("nan");
  // The value times 10^decimals, rounded to a whole number.
  Big n(m);
  if (e >= 0) {
    n.shift_left(e);
    n.mul_pow10(decimals);
  } else {
    n.mul_pow10(decimals);
    const bool round = n.bit(-e - 1);
    const bool sticky = n.any_below(-e - 1);
    n.shift_right(-e);
    if (round && (sticky || n.bit(0))) n.add_one();
  }
  // Its digits, last first, nine at a time; at least one before the point.
  char digits[330 + kMaxFixedDecimals];
  std::size_t count = 0;
  while (!n.is_zero() && count + 9 <= sizeof digits) {
    u32 group = n.div(1000000000u);
    for (int k = 0; k < 9; ++k, group /= 10) digits[count++] = static_cast<char>('0' + group % 10);
  }
  while (count > 1 && digits[count - 1] == '0') --count;
  const std::size_t wanted = static_cast<std::size_t>(decimals) + 1;
  while (count < wanted && count < sizeof digits) digits[count++] = '0';
  for (std::size_t k = count; k-- > 0;) {
    if (k + 1 == static_cast<std::size_t>(decimals)) out.put('.');
    out.put(digits[k]);
  }
  return out;
}

}  // namespace korvel
