// Dollar amounts in English words, in capitals, for cheques. The phrase is
// built from the right: it starts with the cents and each group of digits,
// from the units upward, puts its words in front of what is there.
#include <array>
#include <cstdlib>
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

// The phrase as pieces of the tables above, last piece first: putting a
// piece in front is adding it to the list, and the phrase is written out
// once, from its first piece.
class Phrase {
 public:
  // Inserts instr in front of the phrase.
  void strins(const Word& instr) {
    if (n_ < kMaxPieces) {
      pieces_[n_++] = &instr;
      len_ += instr.len;
    }
  }
  std::size_t size() const { return len_; }
  void write(Out& out) const {
    for (std::size_t i = n_; i-- > 0;) put(out, *pieces_[i]);
  }

 private:
  static constexpr std::size_t kMaxPieces = 32;  // at most 4 per group, 7 groups and the cents
  const Word* pieces_[kMaxPieces];
  std::size_t n_ = 0;
  std::size_t len_ = 0;
};

// The words for a number from 0 to 99, or the marker.
struct Subword {
  const Word* words = &kNothing;
  void put_in_front_of(Phrase& p) const { p.strins(*words); }
};

bool digit(char c) { return c >= '0' && c <= '9'; }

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
  wordbuf.words = v < 0 || v > 99 ? &kProblem : &kPick[static_cast<std::size_t>(v)];
  return v;
}

// Whether the runtime's atof reads the argument as 0, given that it is
// digits up to dot (significant when one of them is not "0") and then a
// "." or its end. With more digits after the point it is 0 exactly when
// none is significant, unless an exponent follows (it could take a small
// value below the smallest double): that is left to atof itself.
bool reads_as_zero(std::string_view arg, std::size_t dot, bool significant) {
  std::size_t i = dot + 1;
  for (; i < arg.size() && digit(arg[i]); ++i) significant |= arg[i] != '0';
  if (i >= arg.size() || (arg[i] != 'e' && arg[i] != 'E')) return !significant;
  char numb1[100];
  numtext::cut(arg.data(), numb1);
  return numtext::read_atof(numb1) == 0;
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
};
constexpr GroupRow kGroups[] = {
    {1, 2, Group::units, &kNothing},
    {3, 1, Group::hundreds, &kHundred},
    {4, 2, Group::thousands, &kThousand},
    {6, 1, Group::hundred_thousands, &kHundred},
    {7, 2, Group::millions, &kMillion},
    {9, 1, Group::hundred_millions, &kHundred},
    {10, 2, Group::billions, &kBillion},
};
constexpr std::size_t kMaxIntegerDigits = 11;

const char* num2word(const char* numbero) {
  // The argument counts to its 99th character. Its integer text runs to
  // the first "." and may hold digits only, at most 11: a scan of digits
  // that stops anywhere but at a "." or the end rejects it, as a value of
  // 0 does (both answer the empty text).
  const std::string_view arg(numbero, bounded_len(numbero, 99));
  std::size_t dot = 0;
  bool significant = false;
  while (dot < arg.size() && digit(arg[dot])) significant |= arg[dot++] != '0';
  const bool has_fraction = dot < arg.size();
  if ((has_fraction && arg[dot] != '.') || dot > kMaxIntegerDigits ||
      reads_as_zero(arg, dot, significant))
    return answer(Korvel32::strlkp, "");
  const std::string_view number = arg.substr(0, dot);
  const std::string_view fraction = has_fraction ? arg.substr(dot + 1, 2) : std::string_view{};

  Phrase words;
  Subword subword;
  if (has_fraction) {
    // The cents text is read as a whole number: "12.5" has five cents.
    const long c = pickwords(subword, fraction);
    words.strins(c == 1 ? kCent : kCents);
    words.strins(kBlank);
    if (c == 0)
      words.strins(kNo);
    else
      subword.put_in_front_of(words);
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
      const std::string_view subnumber = number.substr(begin, end - begin);
      if (pickwords(subword, subnumber) == 0) continue;
      if (g.kind == Group::units) {
        words.strins(and_word);
        const std::size_t lead = number.find_first_not_of('0');
        words.strins(lead != std::string_view::npos && number.substr(lead) == "1" ? kDollar : kDollars);
        subword.put_in_front_of(words);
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
          words.strins(*g.scale);
          break;
        case Group::hundred_thousands:
          if (!t_flag) words.strins(kThousandAlone);
          words.strins(*g.scale);
          break;
        case Group::hundred_millions:
          words.strins(number.substr(len - 8, 2) == "00" ? kHundredMillion : *g.scale);
          break;
        default:
          words.strins(*g.scale);
          break;
      }
      subword.put_in_front_of(words);
    }
  }

  // A phrase past the 99 characters of the answer is cut there, and the
  // blanks the cut leaves at its end are dropped.
  Out out(Korvel32::strlkp);
  words.write(out);
  if (words.size() > out.capacity()) {
    std::size_t n = out.size();
    while (n > 0 && Korvel32::strlkp[n - 1] == ' ') --n;
    out.truncate(n);
  }
  return out.finish();
}

}  // namespace
}  // namespace korvel

KORVEL_EXPORT const char* KORVEL32_CALL NUM2WORD(const char* numbero) { return korvel::num2word(numbero); }
