// Interleaved 2 of 5: texts for the pair font, and the bars and spaces
// spelled as narrow/wide letters and read back.
#include <array>
#include <cstdint>
#include <string_view>

#include "barcodes/barcodes.h"
#include "barcodes/itf.h"
#include "frame/atoi.h"
#include "frame/session.h"
#include "frame/export.h"
#include "frame/numbers.h"
#include "frame/out.h"

namespace korvel::barcodes {
namespace {


const char* i2of5(const char* orig, const char* pttam, const PairTable& table) {
  const std::size_t n = static_cast<std::size_t>(Atoi(pttam));
  const std::string_view data = arg_view(orig, kMaxPairs + 1);
  Out out(current().Korvel32.bufstr);
  // The pairs may reach the terminator but never past it.
  if (n > kMaxPairs || n > data.size() + 1) return out.finish();
  i2of5_text(data, n, table, out);
  return out.finish();
}

const char* codewn(const char* orig) {
  std::string_view digits = arg_view(orig, kMaxCodewn + 1);
  Out out(current().Korvel32.bufstr);
  out.clear();
  if (digits.size() > kMaxCodewn) return out.finish();
  // An odd count gets a leading "0"; the first pair is then "0" and the first digit.
  const bool pad = digits.size() % 2 != 0;
  auto at = [&](std::size_t i) { return pad ? (i == 0 ? '0' : digits[i - 1]) : digits[i]; };
  out.put('<');
  for (std::size_t i = 0; i < digits.size() + pad; i += 2) {
    const char bar = at(i), space = at(i + 1);
    if (!is_digit(bar) || !is_digit(space)) return nullptr;
    for (std::size_t k = 0; k < 5; ++k)
      out.put(wn_letter(tab25[bar - '0'][k] == '1', tab25[space - '0'][k] == '1'));
  }
  return out.put('>').finish();
}

// ---- Reading the letters back ----

// The patterns of tab25 read as decimal numbers.
constexpr std::array<int, 10> tabdec = [] {
  std::array<int, 10> t{};
  for (std::size_t d = 0; d < 10; ++d)
    for (char e : tab25[d]) t[d] = 10 * t[d] + (e - '0');
  return t;
}();
static_assert(tabdec[0] == 110 && tabdec[1] == 10001 && tabdec[7] == 11);

// The bar and space bits of a letter as the two characters "0"/"1",
// high byte first; -1 for any other letter.
int traduz(char n) {
  constexpr std::string_view letters = "nNwW";
  constexpr std::string_view bits = "00011011";
  const std::size_t k = letters.find(n);
  if (k == std::string_view::npos) return -1;
  return (static_cast<unsigned char>(bits[2 * k]) << 8) | static_cast<unsigned char>(bits[2 * k + 1]);
}

// Stores x at p, high byte first.
int stw(int x, unsigned char* p) {
  p[0] = static_cast<unsigned char>((x >> 8) & 0xFF);
  p[1] = static_cast<unsigned char>(x & 0xFF);
  return 2;
}

// '0' plus the index of x in q, or 'A' when q does not hold it.
char pesqn(int x, const int* q, std::size_t t) {
  for (std::size_t i = 0; i < t; ++i)
    if (q[i] == x) return static_cast<char>('0' + i);
  return 'A';
}

// Five bit characters as a decimal number; -1 when one is not a bit (a
// letter that traduz did not know), which no pattern matches.
int pattern(const unsigned char (&bits)[5]) {
  int v = 0;
  for (unsigned char b : bits) {
    if (b != '0' && b != '1') return -1;
    v = 10 * v + (b - '0');
  }
  return v;
}

const char* decodewn(std::string_view pentrada) {
  Out out(current().Korvel32.psaida);
  out.clear();
  if (pentrada.size() < 2 || pentrada.front() != '<' || pentrada.back() != '>') return blank();
  const std::string_view letters = pentrada.substr(1, pentrada.size() - 2);
  if (letters.size() > kMaxDecodewn) return out.finish();
  for (std::size_t g = 0; g + 5 <= letters.size(); g += 5) {
    unsigned char bar[5], space[5];
    for (std::size_t k = 0; k < 5; ++k) {
      unsigned char two[2];
      stw(traduz(letters[g + k]), two);
      bar[k] = two[0];
      space[k] = two[1];
    }
    out.put(pesqn(pattern(bar), tabdec.data(), tabdec.size()));
    out.put(pesqn(pattern(space), tabdec.data(), tabdec.size()));
  }
  return out.finish();
}

}  // namespace

void i2of5_text(std::string_view data, std::size_t n, const PairTable& table, Out& out) {
  // A copy of the writer that no byte written can alias keeps its length
  // in a register; it hands its state back at the end.
  Out o = out;
  o.put(kPairStart);
  auto pair = [&](char a, char b) {
    // Without branches: an error pair looks up entry 0 and is replaced.
    const unsigned da = static_cast<unsigned char>(a - '0'), db = static_cast<unsigned char>(b - '0');
    const bool ok = da < 10 && db < 10;
    const char byte = static_cast<char>(table[ok ? 10 * da + db : 0]);
    o.put(ok ? byte : kPairError);
  };
  if (n >= 2 && n % 2 == 0 && n <= data.size()) {
    // Every pair inside the text (a slip's 44 digits).
    for (std::size_t i = 0; i < n; i += 2) pair(data[i], data[i + 1]);
  } else {
    // Past the text reads as its terminator: a non-digit.
    auto at = [&](std::size_t i) { return i < data.size() ? data[i] : '\0'; };
    std::size_t i = 0;
    do {
      pair(at(i), at(i + 1));
      i += 2;
    } while (i < n);
  }
  o.put(kPairStop);
  out = o;
}

}  // namespace korvel::barcodes

namespace bc = korvel::barcodes;

KORVEL_EXPORT const char* KORVEL32_CALL I2OF5(const char* orig, const char* pttam) {
  return bc::i2of5(orig, pttam, bc::tab2);
}
KORVEL_EXPORT const char* KORVEL32_CALL I2OF5C(const char* orig, const char* pttam) {
  return bc::i2of5(orig, pttam, bc::tab2c);
}
KORVEL_EXPORT const char* KORVEL32_CALL CODEWN(const char* orig) { return bc::codewn(orig); }
KORVEL_EXPORT const char* KORVEL32_CALL DECODEWN(const char* pentrada) { return bc::decodewn(pentrada); }
