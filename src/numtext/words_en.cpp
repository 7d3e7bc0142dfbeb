// Dollar amounts in English words, in capitals, for cheques. The phrase is
// built from the right: it starts with the cents and each group of digits,
// from the units upward, puts its words in front of what is there.
#include <array>
#include <cstdlib>
#include <span>
#include <string_view>

#include "dates/calendar.h"
#include "frame/buffers.h"
#include "frame/export.h"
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

// The phrase as pieces of the tables above, last piece first: putting a
// piece in front is adding it to the list, and the phrase is written out
// once, from its first piece. A piece may be two words joined; where the
// second starts is kept, since the answer's bytes past its text are as
// writing each word in a slot of its own leaves them.
class Phrase {
 public:
  // Inserts instr in front of the phrase; joined words give where their
  // second word starts.
  void strins(const Word& instr, std::size_t second = 0) {
    if (n_ < kMaxPieces) {
      pieces_[n_++] = {&instr, second};
      len_ += instr.len;
    }
  }
  std::size_t size() const { return len_; }

  // Writes the phrase, cut at the end of out, and answers how far the
  // slots of its words, each written on its own, would have reached with
  // their zeros (every word that starts with a whole slot of room fills
  // it) beyond what the slots written here reach.
  std::size_t write(Out& out) const {
    if (out.size() + len_ + Word::kSlot <= out.capacity()) {
      // Every word has its slot of room, the last one's reaching furthest:
      // the last piece is always a word of its own.
      for (std::size_t i = n_; i-- > 0;) put(out, *pieces_[i].word);
      return 0;
    }
    std::size_t reach = 0, written = 0;
    for (std::size_t i = n_; i-- > 0;) {
      const std::size_t at = out.size();
      if (out.capacity() - at >= Word::kSlot) written = at + Word::kSlot;
      const std::size_t second = at + pieces_[i].second;
      if (pieces_[i].second != 0 && second + Word::kSlot <= out.capacity())
        reach = second + Word::kSlot;
      put(out, *pieces_[i].word);
    }
    return reach > written ? reach : 0;
  }

 private:
  struct Piece {
    const Word* word;
    std::size_t second;
  };
  static constexpr std::size_t kMaxPieces = 32;  // at most 4 per group, 7 groups and the cents
  Piece pieces_[kMaxPieces];
  std::size_t n_ = 0;
  std::size_t len_ = 0;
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
  void put_in_front_of(Phrase& p) const { p.strins(*words); }
  // Its words and the word after them, joined from table when it has one.
  void put_in_front_of(Phrase& p, const Word& after, std::span<const Word> joined) const {
    if (in_range() && static_cast<std::size_t>(value) < joined.size()) {
      p.strins(joined[static_cast<std::size_t>(value)], words->len);
    } else {
      p.strins(after);
      put_in_front_of(p);
    }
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
  return std::atof(numb1) == 0;
}

// The groups of the integer digits, from the right: where each starts
// (its first digit from the right, counting from 1), how many digits it
// has, and the word that follows it.
enum class Group { units, hundreds, thousands, hundred_thousands, millions, hundred_millions, billions };
struct GroupRow {
  std::size_t from_right;
  std::size_t width;
  Group kind;
  const Word* scale;
  std::span<const Word> joined;  // the words of each value with the scale word
};
constexpr GroupRow kGroups[] = {
    {1, 2, Group::units, &kNothing, {}},
    {3, 1, Group::hundreds, &kHundred, kPickHundred},
    {4, 2, Group::thousands, &kThousand, kPickThousand},
    {6, 1, Group::hundred_thousands, &kHundred, kPickHundred},
    {7, 2, Group::millions, &kMillion, kPickMillion},
    {9, 1, Group::hundred_millions, &kHundred, kPickHundred},
    {10, 2, Group::billions, &kBillion, kPickBillion},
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
    return answer(Korvel32::strlkp, "");
  const std::string_view number(numbero, dot);
  std::size_t cents_len = 0;  // the first two characters after the point
  if (has_fraction)
    while (cents_len < 2 && dot + 1 + cents_len < kArgMax && numbero[dot + 1 + cents_len] != '\0')
      ++cents_len;
  const std::string_view fraction(numbero + dot + 1, cents_len);

  Phrase words;
  Subword subword;
  if (has_fraction) {
    // The cents text is read as a whole number: "12.5" has five cents.
    const long c = pickwords(subword, fraction);
    words.strins(c == 1 ? kCent : kCents);
    if (c == 0) {
      words.strins(kBlank);
      words.strins(kNo);
    } else {
      subword.put_in_front_of(words, kBlank, kPickBlank);
    }
  }
  // Without cents the phrase ends with the currency word, not " AND ".
  const Word& and_word = has_fraction ? kAnd : kNothing;

  if (number != "0") {
    const std::size_t len = number.size();
    bool dollar_flag = false;
    bool t_flag = false;
    for (const GroupRow& g : kGroups) {
      if (g.from_right > len) break;
      const std::size_t end = len - g.from_right + 1;
      const std::size_t begin = end > g.width ? end - g.width : 0;
      // Digits only, one or two of them.
      const long v = end - begin == 2 ? (number[begin] - '0') * 10 + (number[begin + 1] - '0')
                                      : number[begin] - '0';
      if (v == 0) continue;
      subword.set(v);
      if (g.kind == Group::units) {
        words.strins(and_word);
        const std::size_t lead = number.find_first_not_of('0');
        const bool one = lead != std::string_view::npos && number.substr(lead) == "1";
        subword.put_in_front_of(words, one ? kDollar : kDollars, one ? std::span<const Word>(kPickDollar) : kPickDollars);
        dollar_flag = true;
        continue;
      }
      if (!dollar_flag) {
        words.strins(and_word);
        words.strins(kDollarsAlone);
        dollar_flag = true;
      }
      switch (g.kind) {
        case Group::thousands:
          t_flag = true;
          break;
        case Group::hundred_thousands:
          if (!t_flag) words.strins(kThousandAlone);
          break;
        case Group::hundred_millions:
          if (number.substr(len - 8, 2) == "00") {
            subword.put_in_front_of(words, kHundredMillion, kPickHundredMillion);
            continue;
          }
          break;
        default:
          break;
      }
      subword.put_in_front_of(words, *g.scale, g.joined);
    }
  }

  // A phrase past the 99 characters of the answer is cut there, and the
  // blanks the cut leaves at its end are dropped.
  Out out(Korvel32::strlkp);
  const std::size_t reach = words.write(out);
  if (words.size() > out.capacity()) {
    std::size_t n = out.size();
    while (n > 0 && Korvel32::strlkp[n - 1] == ' ') --n;
    out.truncate(n);
  } else {
    out.zero_to(reach);  // what the words' slots leave after the phrase
  }
  return out.finish();
}

}  // namespace
}  // namespace korvel

KORVEL_EXPORT const char* KORVEL32_CALL NUM2WORD(const char* numbero) { return korvel::num2word(numbero); }
