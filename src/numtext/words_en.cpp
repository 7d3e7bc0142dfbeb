// Dollar amounts in English words, in capitals, for cheques. The value of
// every group of digits is read first; the phrase is then written from the
// highest group down to the cents, straight into the answer.
#include <array>
#include <cstddef>
#include <string_view>

#include "frame/session.h"
#include "frame/export.h"
#include "frame/numbers.h"
#include "frame/out.h"
#include "numtext/numtext.h"

namespace korvel {
namespace {

using numtext::Word;

constexpr Word kOnes[20] = {
    "",        "ONE",     "TWO",       "THREE",    "FOUR",     "FIVE",    "SIX",
    "SEVEN",   "EIGHT",   "NINE",      "TEN",      "ELEVEN",   "TWELVE",  "THIRTEEN",
    "FOURTEEN", "FIFTEEN", "SIXTEEN",  "SEVENTEEN", "EIGHTEEN", "NINETEEN"};
constexpr Word kTens[10] = {"",      "",      "TWENTY",  "THIRTY", "FORTY",
                            "FIFTY", "SIXTY", "SEVENTY", "EIGHTY", "NINETY"};
constexpr Word kProblem = "***probmg***";

// The words of every number from 0 to 99, the tens word, a blank and the
// units word joined once here rather than on every call.
constexpr std::array<Word, 100> make_pick() {
  std::array<Word, 100> t{};
  for (std::size_t v = 1; v < 100; ++v) {
    if (v < 20) {
      t[v] += kOnes[v].view();
    } else {
      t[v] += kTens[v / 10].view();
      if (v % 10 != 0) (t[v] += " ") += kOnes[v % 10].view();
    }
  }
  return t;
}
constexpr std::array<Word, 100> kPick = make_pick();
constexpr Word kAnd = " AND ", kDollar = " DOLLAR", kDollars = " DOLLARS";
constexpr Word kDollarsAlone = "DOLLARS AND ", kNoCents = "NO CENTS", kProblemCents = "***probmg*** CENTS";
constexpr Word kHundred = " HUNDRED ", kThousand = " THOUSAND ", kThousandAlone = "THOUSAND ";
constexpr Word kMillion = " MILLION ", kHundredMillion = " HUNDRED MILLION ", kBillion = " BILLION ";

// A number's words followed by the word after them, joined once here: a
// group costs one copy rather than two.
template <std::size_t N>
constexpr std::array<Word, N> make_joined(const Word& after) {
  std::array<Word, N> t{};
  for (std::size_t v = 0; v < N; ++v) {
    t[v] = kPick[v];
    t[v] += after.view();
  }
  return t;
}
constexpr auto kPickHundred = make_joined<10>(kHundred);
constexpr auto kPickThousand = make_joined<100>(kThousand);
constexpr auto kPickMillion = make_joined<100>(kMillion);
constexpr auto kPickHundredMillion = make_joined<10>(kHundredMillion);
constexpr auto kPickBillion = make_joined<100>(kBillion);
// The currency words come with the " AND " that joins the cents, cut off
// when there are none.
constexpr auto kPickDollars = [] {
  auto t = make_joined<100>(kDollars);
  for (Word& w : t) w += kAnd.view();
  return t;
}();
constexpr auto kPickDollar = [] {
  auto t = make_joined<2>(kDollar);
  for (Word& w : t) w += kAnd.view();
  return t;
}();
// The cents with their word: "ONE CENT", "TWO CENTS" and so on.
constexpr auto kPickCents = [] {
  auto t = make_joined<100>(Word(" CENTS"));
  t[1] = make_joined<2>(Word(" CENT"))[1];
  return t;
}();
template <std::size_t N>
constexpr bool whole(const std::array<Word, N>& joined, const Word& after) {
  for (std::size_t v = 0; v < N; ++v)
    if (joined[v].len != kPick[v].len + after.len) return false;
  return true;
}
static_assert(whole(kPickHundred, kHundred) && whole(kPickThousand, kThousand) &&
                  whole(kPickMillion, kMillion) && whole(kPickHundredMillion, kHundredMillion) &&
                  whole(kPickBillion, kBillion) && whole(kPickDollars, Word(" DOLLARS AND ")) &&
                  whole(kPickDollar, Word(" DOLLAR AND ")) && [] {
                    for (std::size_t v = 0; v < 100; ++v)
                      if (kPickCents[v].len != kPick[v].len + (v == 1 ? 5 : 6)) return false;
                    return true;
                  }(),
              "joined words longer than their slot");

// The phrase, written from its first word on straight into the answer,
// each word one copy of its whole slot while the slot fits.
class Phrase {
 public:
  explicit Phrase(Out& out) : out_(out) {}

  // The word, less its last `drop` characters.
  void add(const Word& w, std::size_t drop = 0) { out_.append_slot(w.text, w.len - drop); }

 private:
  Out& out_;
};

// The argument counts to its 99th character; it is scanned in place, up
// to its terminator or that bound.
constexpr std::size_t kArgMax = 99;

// The end of the run of digits of arg from i on; significant tells
// whether one of them is not "0".
std::size_t digits_end(const char* arg, std::size_t i, bool& significant) {
  for (; i < kArgMax && is_digit(arg[i]); ++i) significant |= arg[i] != '0';
  return i;
}

// The cents text (at most two characters) as the runtime's atol reads it.
long cents_value(std::string_view fraction) {
  if (fraction.size() == 2 && is_digit(fraction[0]) && is_digit(fraction[1]))
    return (fraction[0] - '0') * 10 + (fraction[1] - '0');
  if (fraction.size() == 1 && is_digit(fraction[0])) return fraction[0] - '0';
  return read_long(fraction);
}

// Whether the runtime's atof reads the argument as 0, given that it is
// digits up to dot (significant when one of them is not "0") and then a
// "." or its end. With more digits after the point it is 0 exactly when
// none is significant, unless an exponent follows (it could take a small
// value below the smallest double): that is left to the number reader.
bool reads_as_zero(const char* arg, std::size_t dot, bool has_fraction, bool significant) {
  if (!has_fraction) return !significant;
  const std::size_t i = digits_end(arg, dot + 1, significant);
  if (i >= kArgMax || (arg[i] != 'e' && arg[i] != 'E')) return !significant;
  return read_double(std::string_view(arg, bounded_len(arg, kArgMax))) == 0;
}

constexpr std::size_t kMaxIntegerDigits = 11;

const char* num2word(const char* numbero) {
  // The argument counts to its 99th character. Its integer text runs to
  // the first "." and may hold digits only, at most 11: a scan of digits
  // that stops anywhere but at a "." or the end rejects it, as a value of
  // 0 does (both answer the empty text).
  bool significant = false;
  const std::size_t dot = digits_end(numbero, 0, significant);
  const bool has_fraction = dot < kArgMax && numbero[dot] != '\0';
  if ((has_fraction && numbero[dot] != '.') || dot > kMaxIntegerDigits ||
      reads_as_zero(numbero, dot, has_fraction, significant))
    return answer(current().Korvel32.strlkp, "");
  // Without cents the phrase ends with the currency word, not " AND ".
  const std::size_t no_and = has_fraction ? 0 : kAnd.len;

  // The integer digit at a place from the right (1 for the last), 0 for
  // the places the integer text does not reach.
  const char* const end = numbero + dot;
  auto place = [&](std::size_t from_right) -> std::size_t {
    return from_right <= dot ? static_cast<std::size_t>(end[-static_cast<std::ptrdiff_t>(from_right)] - '0') : 0;
  };
  // The groups, from the left: billions, hundreds of millions, millions,
  // hundreds of thousands, thousands, hundreds, units. A group of value 0
  // adds nothing.
  const std::size_t billions = place(11) * 10 + place(10), hundred_millions = place(9),
                    millions = place(8) * 10 + place(7), hundred_thousands = place(6),
                    thousands = place(5) * 10 + place(4), hundreds = place(3),
                    units = place(2) * 10 + place(1);
  const bool above_units =
      (billions | hundred_millions | millions | hundred_thousands | thousands | hundreds) != 0;

  Out out(current().Korvel32.strlkp);
  Phrase words(out);
  if (billions) words.add(kPickBillion[billions]);
  // Hundreds of millions with no millions take the scale word.
  if (hundred_millions)
    words.add(millions == 0 ? kPickHundredMillion[hundred_millions] : kPickHundred[hundred_millions]);
  if (millions) words.add(kPickMillion[millions]);
  if (hundred_thousands) {
    words.add(kPickHundred[hundred_thousands]);
    if (thousands == 0) words.add(kThousandAlone);
  }
  if (thousands) words.add(kPickThousand[thousands]);
  if (hundreds) words.add(kPickHundred[hundreds]);
  // The currency word follows the units, or else the lowest group with
  // words; "DOLLAR" when the number is 1.
  if (units)
    words.add(!above_units && units == 1 ? kPickDollar[units] : kPickDollars[units], no_and);
  else if (above_units)
    words.add(kDollarsAlone, no_and);
  if (has_fraction) {
    // The first two characters after the point, read as a whole number:
    // "12.5" has five cents.
    std::size_t cents_len = 0;
    while (cents_len < 2 && dot + 1 + cents_len < kArgMax && numbero[dot + 1 + cents_len] != '\0')
      ++cents_len;
    const long c = cents_value(std::string_view(numbero + dot + 1, cents_len));
    words.add(c == 0                ? kNoCents
              : c > 0 && c <= 99 ? kPickCents[static_cast<std::size_t>(c)]
                                 : kProblemCents);
  }

  // A phrase past the 99 characters of the answer is cut there, and the
  // blanks the cut leaves at its end are dropped (a whole phrase ends with
  // a word).
  if (out.size() == out.capacity()) {
    std::size_t n = out.size();
    while (n > 0 && current().Korvel32.strlkp[n - 1] == ' ') --n;
    out.truncate(n);
  }
  return out.finish();
}

}  // namespace
}  // namespace korvel

KORVEL_EXPORT const char* KORVEL32_CALL NUM2WORD(const char* numbero) { return korvel::num2word(numbero); }
