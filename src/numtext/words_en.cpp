// Dollar amounts in English words, in capitals, for cheques. The value of
// every group of digits is read first; the phrase is then written from the
// highest group down to the cents, straight into the answer.
#include <array>
#include <cstdlib>
#include <span>
#include <string_view>

#include "frame/session.h"
#include "frame/export.h"
#include "frame/numbers.h"
#include "frame/out.h"
#include "numtext/numtext.h"

namespace korvel {
namespace {

using numtext::put;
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
constexpr Word kNothing = "", kBlank = " ", kNo = "NO", kCent = "CENT", kCents = "CENTS";
constexpr Word kAnd = " AND ", kDollar = " DOLLAR", kDollars = " DOLLARS", kDollarsAlone = "DOLLARS";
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
constexpr auto kPickDollars = make_joined<100>(kDollars);
constexpr auto kPickDollar = make_joined<2>(kDollar);
constexpr auto kPickBlank = make_joined<100>(kBlank);
template <std::size_t N>
constexpr bool whole(const std::array<Word, N>& joined, const Word& after) {
  for (std::size_t v = 0; v < N; ++v)
    if (joined[v].len != kPick[v].len + after.len) return false;
  return true;
}
static_assert(whole(kPickHundred, kHundred) && whole(kPickThousand, kThousand) &&
                  whole(kPickMillion, kMillion) && whole(kPickHundredMillion, kHundredMillion) &&
                  whole(kPickBillion, kBillion) && whole(kPickDollars, kDollars) &&
                  whole(kPickDollar, kDollar) && whole(kPickBlank, kBlank),
              "joined words longer than their slot");

// The phrase, written from its first word on, each word copied with its
// whole slot as put does. A word joined from two gives where the second
// starts: the answer's bytes past its text must be as writing each word
// in a slot of its own leaves them (every word that starts with a whole
// slot of room fills it, its text then zeros).
class Phrase {
 public:
  explicit Phrase(Out& out) : out_(out) {}

  void add(const Word& w, std::size_t second = 0) {
    const std::size_t at = out_.size();
    if (at + Word::kSlot <= out_.capacity()) written_ = at + Word::kSlot;
    if (second != 0 && at + second + Word::kSlot <= out_.capacity())
      reach_ = at + second + Word::kSlot;
    put(out_, w);
    len_ += w.len;
  }
  // The whole phrase's length, cut or not.
  std::size_t size() const { return len_; }
  // The zeros a second word's slot would have left past the phrase.
  void zero_reach() {
    if (reach_ > written_) out_.zero_to(reach_);
  }

 private:
  Out& out_;
  std::size_t len_ = 0;
  std::size_t written_ = 0;  // how far the slots written reach
  std::size_t reach_ = 0;    // how far a second word's slot reaches
};

// The words for a number from 0 to 99, or the marker.
struct Subword {
  long value = 0;
  const Word* words = &kNothing;
  bool in_range() const { return value >= 0 && value <= 99; }
  void set(long v) {
    value = v;
    words = in_range() ? &kPick[static_cast<std::size_t>(v)] : &kProblem;
  }
};

bool digit(char c) { return c >= '0' && c <= '9'; }

// The argument counts to its 99th character; it is scanned in place, up
// to its terminator or that bound.
constexpr std::size_t kArgMax = 99;

// The end of the run of digits of arg from i on; significant tells
// whether one of them is not "0".
std::size_t digits_end(const char* arg, std::size_t i, bool& significant) {
  for (; i < kArgMax && digit(arg[i]); ++i) significant |= arg[i] != '0';
  return i;
}

// Reads numbuf as the runtime's atol does, puts its words in wordbuf and
// answers the value.
long pickwords(Subword& wordbuf, std::string_view numbuf) {
  long v;
  if (numbuf.size() == 2 && digit(numbuf[0]) && digit(numbuf[1]))
    v = (numbuf[0] - '0') * 10 + (numbuf[1] - '0');
  else if (numbuf.size() == 1 && digit(numbuf[0]))
    v = numbuf[0] - '0';
  else
    v = read_long(numbuf);
  wordbuf.set(v);
  return v;
}

// Whether the runtime's atof reads the argument as 0, given that it is
// digits up to dot (significant when one of them is not "0") and then a
// "." or its end. With more digits after the point it is 0 exactly when
// none is significant, unless an exponent follows (it could take a small
// value below the smallest double): that is left to atof itself.
bool reads_as_zero(const char* arg, std::size_t dot, bool has_fraction, bool significant) {
  if (!has_fraction) return !significant;
  const std::size_t i = digits_end(arg, dot + 1, significant);
  if (i >= kArgMax || (arg[i] != 'e' && arg[i] != 'E')) return !significant;
  char numb1[kArgMax + 1];
  numtext::cut(arg, numb1);
  return numtext::read_atof(numb1) == 0;
}

// The groups of the integer digits, from the right: where each starts
// (its first digit from the right, counting from 1), how many digits it
// has, and the words of each of its values with the scale word after them.
enum class Group { units, hundreds, thousands, hundred_thousands, millions, hundred_millions, billions };
struct GroupRow {
  std::size_t from_right;
  std::size_t width;
  Group kind;
  std::span<const Word> joined;
};
constexpr GroupRow kGroups[] = {
    {1, 2, Group::units, {}},
    {3, 1, Group::hundreds, kPickHundred},
    {4, 2, Group::thousands, kPickThousand},
    {6, 1, Group::hundred_thousands, kPickHundred},
    {7, 2, Group::millions, kPickMillion},
    {9, 1, Group::hundred_millions, kPickHundred},
    {10, 2, Group::billions, kPickBillion},
};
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
  const std::string_view number(numbero, dot);
  std::size_t cents_len = 0;  // the first two characters after the point
  if (has_fraction)
    while (cents_len < 2 && dot + 1 + cents_len < kArgMax && numbero[dot + 1 + cents_len] != '\0')
      ++cents_len;
  const std::string_view fraction(numbero + dot + 1, cents_len);

  Subword subword;
  // The cents text is read as a whole number: "12.5" has five cents.
  const long c = has_fraction ? pickwords(subword, fraction) : 0;
  // Without cents the phrase ends with the currency word, not " AND ".
  const Word& and_word = has_fraction ? kAnd : kNothing;

  Out out(current().Korvel32.strlkp);
  Phrase words(out);
  if (number != "0") {
    // The value of each group (digits only, one or two of them), units
    // first; 0 for the groups the number does not reach.
    const std::size_t len = number.size();
    long value[std::size(kGroups)] = {};
    std::size_t groups = 0, with_words = 0, lowest = std::size(kGroups);
    for (; groups < std::size(kGroups) && kGroups[groups].from_right <= len; ++groups) {
      const std::size_t end = len - kGroups[groups].from_right + 1;
      const std::size_t begin = end > kGroups[groups].width ? end - kGroups[groups].width : 0;
      const long v = end - begin == 2 ? (number[begin] - '0') * 10 + (number[begin + 1] - '0')
                                      : number[begin] - '0';
      value[groups] = v;
      if (v != 0 && with_words++ == 0) lowest = groups;
    }
    // The currency word follows the units, or the lowest group with words;
    // "DOLLAR" when the number is 1.
    const bool one = with_words == 1 && value[0] == 1;
    for (std::size_t k = groups; k-- > 0;) {
      if (value[k] == 0) continue;
      const GroupRow& g = kGroups[k];
      const std::size_t v = static_cast<std::size_t>(value[k]), second = kPick[v].len;
      if (g.kind == Group::units) {
        words.add(one ? kPickDollar[v] : kPickDollars[v], second);
        words.add(and_word);
        continue;
      }
      // Hundreds of millions with no millions take the scale word.
      const bool whole_millions = g.kind == Group::hundred_millions && value[k - 1] == 0;
      words.add(whole_millions ? kPickHundredMillion[v] : g.joined[v], second);
      if (g.kind == Group::hundred_thousands && value[k - 1] == 0) words.add(kThousandAlone);
      if (k == lowest) {
        words.add(kDollarsAlone);
        words.add(and_word);
      }
    }
  }
  if (has_fraction) {
    if (c == 0) {
      words.add(kNo);
      words.add(kBlank);
    } else if (subword.in_range()) {
      words.add(kPickBlank[static_cast<std::size_t>(c)], subword.words->len);
    } else {
      words.add(*subword.words);
      words.add(kBlank);
    }
    words.add(c == 1 ? kCent : kCents);
  }

  // A phrase past the 99 characters of the answer is cut there, and the
  // blanks the cut leaves at its end are dropped.
  if (words.size() > out.capacity()) {
    std::size_t n = out.size();
    while (n > 0 && current().Korvel32.strlkp[n - 1] == ' ') --n;
    out.truncate(n);
  } else {
    words.zero_reach();
  }
  return out.finish();
}

}  // namespace
}  // namespace korvel

KORVEL_EXPORT const char* KORVEL32_CALL NUM2WORD(const char* numbero) { return korvel::num2word(numbero); }
