// Code 128 texts for three fonts: set A only (layout A), set B only and
// the automatic choice of sets (layout T), digits only (layout X).
#include <algorithm>
#include <cstring>
#include <string_view>

#include "barcodes/barcodes.h"
#include "barcodes/fonts.h"
#include "frame/session.h"
#include "frame/export.h"
#include "frame/numbers.h"
#include "frame/out.h"

namespace korvel::barcodes {
namespace {


// BAR128B and BARC128TT clear and fill only the first 256 bytes of bufcad.
constexpr std::size_t kCleared = 256;

// An option is on only when its numeric value, read as the long
// conversion reads it (white space, a sign, digits), is exactly 1.
bool option(const char* s) { return read_long(s) == 1; }
int digit(char c) { return c - '0'; }

// The running modulo-103 sum: the start value, then each symbol's value
// times its position.
class Check {
 public:
  explicit Check(int start) : sum_(start) {}
  void add(int value) { sum_ += static_cast<long>(value) * position_++; }
  int value() const { return static_cast<int>(sum_ % 103); }

 private:
  long sum_;
  long position_ = 1;
};

char byte(unsigned char b) { return static_cast<char>(b); }

// Layout A's check character, also left in s_aux.
const char* mod103(std::string_view str, std::size_t tam128) {
  Check check(kStartA);
  for (std::size_t i = 0; i < tam128; ++i) check.add(entry(asc_dv103, str[i]));
  return Out(current().PrintK32.s_aux).put(byte(dv103_asc[static_cast<std::size_t>(check.value())])).finish();
}

const char* cod128a(const char* origem, const char* tam) {
  const std::string_view data = arg_view(origem, kMaxCod128A);
  const long asked = read_long(tam);
  const std::size_t n = asked < 0 ? 0 : std::min(static_cast<std::size_t>(asked), data.size());
  Out out(current().PrintK32.destino);
  out.clear().put(kStartLayoutA);
  // A character the font cannot print leaves a NUL, which ends the text there.
  for (std::size_t i = 0; i < n; ++i) out.put(data[i] >= 0x20 && data[i] <= 0x5F ? data[i] : '\0');
  out.put(mod103(data, n)[0]).put(kStopLayoutA);
  return out.finish();
}

// The empty answer of BAR128B and BARC128TT: data they refuse gets no
// text rather than a symbol of other data.
const char* no_symbol() { return Out(current().Korvel32.bufcad, kCleared).clear().finish(); }

inline const char* finish_t(Out& out, Check& check, bool sincr) {
  if (sincr) {
    out.put(byte(cod128[kSincr]));
    check.add(kSincr);
  }
  out.put(byte(cod128[static_cast<std::size_t>(check.value())])).put(byte(kStopT));
  return out.finish();
}

const char* bar128b(std::string_view orig, bool sincr, bool fnct1) {
  if (orig.empty() || orig.size() > kMaxBar128B) return no_symbol();
  Out out(current().Korvel32.bufcad, kCleared);
  out.clear().put(byte(cod128[kStartB]));
  Check check(kStartB);
  if (fnct1) {
    out.put(byte(cod128[kFnc1]));
    check.add(kFnc1);
  }
  for (char c : orig) {
    const unsigned char b = entry(tab_ean128_tt, c);
    if (b == 0) return no_symbol();  // set B has no such character
    out.put(byte(b));
    check.add(entry(asc_dv103g, c));
  }
  return finish_t(out, check, sincr);
}

// ---- The automatic choice of sets ----

enum class Set : unsigned char { A, B, C, none };

bool only_a(char c) { return c >= 0x01 && c <= 0x1F; }
bool only_b(char c) { return sbyte(c) >= 0x60 && sbyte(c) <= 0x7F; }

// The data, with the run of digits and the deciding set ahead of a
// position. The encoder asks about positions in increasing order, so each
// answer is kept until the position passes it: the data is scanned once.
class Data {
 public:
  explicit Data(std::string_view s) : s_(s) {}
  std::size_t size() const { return s_.size(); }
  char operator[](std::size_t i) const { return s_[i]; }

  // Consecutive digits from p.
  std::size_t run(std::size_t p) {
    if (p >= run_end_) {
      run_end_ = p;
      while (run_end_ < s_.size() && is_digit(s_[run_end_])) ++run_end_;
    }
    return run_end_ - p;
  }

  // The set of the first character from p on that only one of A and B holds.
  Set deciding(std::size_t p) {
    if (!scanned_ || p > next_) {
      scanned_ = true;
      next_ = p;
      while (next_ < s_.size() && !only_a(s_[next_]) && !only_b(s_[next_])) ++next_;
      ahead_ = next_ == s_.size() ? Set::none : only_a(s_[next_]) ? Set::A : Set::B;
    }
    return ahead_;
  }

  // Positions up to the answer need no decision for a symbol in `set`:
  // the deciding set ahead, known from an earlier position, is `set` or
  // none, and they lie before the final run of digits. Most characters of
  // a text are so.
  std::size_t settled_until(Set set) {
    if (tail_ > s_.size()) {
      tail_ = s_.size();
      while (tail_ > 0 && is_digit(s_[tail_ - 1])) --tail_;
    }
    if (!scanned_ || (ahead_ != set && ahead_ != Set::none)) return 0;
    return std::min(next_ + 1, tail_);
  }

 private:
  std::string_view s_;
  std::size_t tail_ = std::string_view::npos;  // where the final run of digits begins, once known
  std::size_t run_end_ = 0;  // the end of the run scanned last: digits up to it
  bool scanned_ = false;
  std::size_t next_ = 0;     // the first character of one set at or after the last query
  Set ahead_ = Set::none;    // its set
};

const char* barc128tt(std::string_view orig, bool sincr, bool fnct1) {
  if (orig.empty() || orig.size() > kMaxAuto) return no_symbol();
  Data data(orig);
  Out out(current().Korvel32.bufcad, kCleared);
  out.clear();

  Set set = data.run(0) >= 4 ? Set::C : data.deciding(0) == Set::A ? Set::A : Set::B;
  const int start = set == Set::C ? kStartC : set == Set::A ? kStartA : kStartB;
  out.put(byte(cod128[static_cast<std::size_t>(start)]));
  Check check(start);
  auto symbol = [&](int value) {
    out.put(byte(cod128[static_cast<std::size_t>(value)]));
    check.add(value);
  };
  if (fnct1) symbol(kFnc1);

  std::size_t i = 0;
  while (i < data.size()) {
    if (set == Set::C) {
      for (std::size_t pairs = data.run(i) / 2; pairs > 0; --pairs, i += 2)
        symbol(10 * digit(data[i]) + digit(data[i + 1]));
      if (i == data.size()) break;
      // With sincr the symbol leaves set C for set A, unless what follows
      // is a character that only set B holds.
      const bool to_a = sincr ? !only_b(data[i]) : data.deciding(i) == Set::A;
      set = to_a ? Set::A : Set::B;
      symbol(to_a ? kCodeA : kCodeB);
      continue;
    }
    // One character, then on while no decision is due.
    const std::size_t until = std::max(i + 1, data.settled_until(set));
    const bool in_a = set == Set::A;
    for (; i < until && i < data.size(); ++i) {
      const char c = data[i];
      const unsigned char b = in_a && only_a(c) ? entry(especial, c) : entry(tab_ean128_tt, c);
      if (b == 0) return no_symbol();  // no byte of the font prints it
      out.put(byte(b));
      check.add(entry(asc_dv103g, c));
    }
    if (i == data.size()) break;

    const std::size_t r = data.run(i);
    if (r >= 4 && r % 2 == 0) {
      if (i + r == data.size()) {
        set = Set::C;
        symbol(kCodeC);
      }
      continue;
    }
    const Set ahead = data.deciding(i);
    if (set == Set::A && ahead == Set::B) {
      set = Set::B;
      symbol(kCodeB);
    } else if (set == Set::B && ahead == Set::A) {
      set = Set::A;
      symbol(kCodeA);
    }
  }
  return finish_t(out, check, sincr);
}

// Layout T to layout X, byte for byte.
char layout_x(unsigned char b) {
  if (b == 0x21) return byte(0xAD);
  if (b >= 0x22 && b <= 0x7D) return byte(static_cast<unsigned char>(b - 1));
  if (b >= 0xDD && b <= 0xDF) return byte(static_cast<unsigned char>(b - 0x60));
  if (b >= 0xE0 && b <= 0xEA) return byte(static_cast<unsigned char>(b - 0x3F));
  return ' ';
}

const char* barc128xer(const char* cad) {
  const std::string_view data(cad);
  for (char c : data)
    if (!is_digit(c)) return nullptr;
  const char* t = barc128tt(data, false, false);
  Out out(current().Korvel32.bufcad2);
  for (const char* p = t; *p; ++p) out.put(layout_x(static_cast<unsigned char>(*p)));
  return out.finish();
}

}  // namespace
}  // namespace korvel::barcodes

namespace bc = korvel::barcodes;

KORVEL_EXPORT const char* KORVEL32_CALL COD128A(const char* origem, const char* tam) {
  return bc::cod128a(origem, tam);
}
KORVEL_EXPORT const char* KORVEL32_CALL BAR128B(const char* orig, const char* sincr, const char* fnct1) {
  return bc::bar128b(orig, bc::option(sincr), bc::option(fnct1));
}
KORVEL_EXPORT const char* KORVEL32_CALL BARC128TT(const char* orig, const char* sincr,
                                                  const char* fnct1) {
  return bc::barc128tt(orig, bc::option(sincr), bc::option(fnct1));
}
KORVEL_EXPORT const char* KORVEL32_CALL BARC128XER(const char* cad) { return bc::barc128xer(cad); }
