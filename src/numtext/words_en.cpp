// Dollar amounts in English words, in capitals, for cheques. The phrase is
// built from the right: it starts with the cents and each group of digits,
// from the units upward, puts its words in front of what is there.
#include <cstdlib>
#include <string_view>

#include "dates/calendar.h"
#include "frame/buffers.h"
#include "frame/export.h"
#include "frame/out.h"
#include "numtext/numtext.h"

namespace korvel {
namespace {

constexpr std::string_view kOnes[20] = {
    "",        "ONE",     "TWO",       "THREE",    "FOUR",     "FIVE",    "SIX",
    "SEVEN",   "EIGHT",   "NINE",      "TEN",      "ELEVEN",   "TWELVE",  "THIRTEEN",
    "FOURTEEN", "FIFTEEN", "SIXTEEN",  "SEVENTEEN", "EIGHTEEN", "NINETEEN"};
constexpr std::string_view kTens[10] = {"",      "",      "TWENTY",  "THIRTY", "FORTY",
                                        "FIFTY", "SIXTY", "SEVENTY", "EIGHTY", "NINETY"};
constexpr std::string_view kProblem = "***probmg***";

// The phrase as pieces of constant text, last piece first: putting a piece
// in front is adding it to the list, and the phrase is written out once.
class Phrase {
 public:
  // Inserts instr in front of the phrase.
  void strins(std::string_view instr) {
    if (n_ < kMaxPieces) {
      pieces_[n_++] = instr;
      len_ += instr.size();
    }
  }
  std::size_t size() const { return len_; }
  void write(Out& out) const {
    for (std::size_t i = n_; i-- > 0;) out.append(pieces_[i]);
  }

 private:
  static constexpr std::size_t kMaxPieces = 48;  // at most 5 per group, 7 groups and the cents
  std::string_view pieces_[kMaxPieces];
  std::size_t n_ = 0;
  std::size_t len_ = 0;
};

// The words for a number from 0 to 99: one or two words, or the marker.
struct Subword {
  std::string_view tens, ones;
  void put_in_front_of(Phrase& p) const {
    p.strins(ones);
    if (!tens.empty() && !ones.empty()) p.strins(" ");
    p.strins(tens);
  }
};

// Reads numbuf as the runtime's atol does, puts its words in wordbuf and
// answers the value.
long pickwords(Subword& wordbuf, std::string_view numbuf) {
  const long v = read_long(numbuf);
  wordbuf = {};
  if (v < 0 || v > 99)
    wordbuf.ones = kProblem;
  else if (v < 20)
    wordbuf.ones = kOnes[v];
  else
    wordbuf = {kTens[v / 10], kOnes[v % 10]};
  return v;
}

// The groups of the integer digits, from the right: where each starts
// (its first digit from the right, counting from 1), how many digits it
// has, and the word that follows it.
enum class Group { units, hundreds, thousands, hundred_thousands, millions, hundred_millions, billions };
struct GroupRow {
  std::size_t from_right;
  std::size_t width;
  Group kind;
  std::string_view scale;
};
constexpr GroupRow kGroups[] = {
    {1, 2, Group::units, ""},
    {3, 1, Group::hundreds, " HUNDRED "},
    {4, 2, Group::thousands, " THOUSAND "},
    {6, 1, Group::hundred_thousands, " HUNDRED "},
    {7, 2, Group::millions, " MILLION "},
    {9, 1, Group::hundred_millions, " HUNDRED "},
    {10, 2, Group::billions, " BILLION "},
};
constexpr std::size_t kMaxIntegerDigits = 11;

bool all_digits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

const char* num2word(const char* numbero) {
  char numb1[100];
  const std::string_view arg = numtext::cut(numbero, numb1);
  if (std::atof(numb1) == 0) return answer(Korvel32::strlkp, "");

  const std::size_t dot = arg.find('.');
  const bool has_fraction = dot != std::string_view::npos;
  const std::string_view number = has_fraction ? arg.substr(0, dot) : arg;
  const std::string_view fraction = has_fraction ? arg.substr(dot + 1, 2) : std::string_view{};
  if (number.size() > kMaxIntegerDigits || !all_digits(number)) return answer(Korvel32::strlkp, "");

  Phrase words;
  Subword subword;
  if (has_fraction) {
    // The cents text is read as a whole number: "12.5" has five cents.
    const long c = pickwords(subword, fraction);
    words.strins(c == 1 ? "CENT" : "CENTS");
    words.strins(" ");
    if (c == 0)
      words.strins("NO");
    else
      subword.put_in_front_of(words);
  }
  // Without cents the phrase ends with the currency word, not " AND ".
  const std::string_view and_word = has_fraction ? " AND " : "";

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
        words.strins(read_long(number) == 1 ? " DOLLAR" : " DOLLARS");
        subword.put_in_front_of(words);
        dollar_flag = true;
        continue;
      }
      if (!dollar_flag) {
        words.strins(and_word);
        words.strins("DOLLARS");
        dollar_flag = true;
      }
      switch (g.kind) {
        case Group::thousands:
          t_flag = true;
          words.strins(g.scale);
          break;
        case Group::hundred_thousands:
          if (!t_flag) words.strins("THOUSAND ");
          words.strins(g.scale);
          break;
        case Group::hundred_millions:
          words.strins(number.substr(len - 8, 2) == "00" ? " HUNDRED MILLION " : g.scale);
          break;
        default:
          words.strins(g.scale);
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
