// The checks of the numtext family's functions, in name order.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "frame/atoi.h"
#include "frame/checks.h"
#include "frame/numbers.h"
#include "frame/reason.h"
#include "numtext/numtext.h"

namespace korvel {
namespace {

// An argument as the function receives it; the interface has checked the count.
const char* c_arg(const Args& a, std::size_t i) { return i < a.n && a.v[i] ? a.v[i] : ""; }

// Indexed by the zero-based argument number; calc_before goes up to index 4, so a check of a sixth
// argument would need another word here.
constexpr std::string_view kOrdinal[] = {"first", "second", "third", "fourth", "fifth"};

// An argument read by its first `max` characters: reported when it is longer.
void read_by_first(const Args& a, std::size_t i, std::string_view what, std::size_t max, Verdict& v) {
  // Reports without cutting: a later step that needs the shortened text takes substr itself. A
  // text of exactly max characters passes.
  if (a[i].size() > max)
    v.outside(Reason() << what << " has " << a[i].size() << " characters and is read by its first "
                       << max);
}

// True for an empty text as well, so a caller to whom empty matters tests for it first, as
// width_is_number does.
bool all_digits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return is_digit(c); });
}

// Skips separators and other characters instead of stopping at them: "1.234,56" counts 6.
std::size_t count_digits(std::string_view s) {
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return is_digit(c); }));
}

// The digits of a number from its first significant one on, as the words
// of a whole number count them.
std::size_t significant_digits(std::string_view s) {
  // Zeros after the first nonzero digit do count: "001.200,50" is counted from "1.200,50" and
  // gives 6.
  std::size_t first = s.find_first_of("123456789");
  // Without a digit 1 to 9 the count is 0, however many zeros the text holds; substr must not be
  // reached with npos.
  return first == std::string_view::npos ? 0 : count_digits(s.substr(first));
}

// ---- ADDSTR, SUBSTR ----

constexpr std::size_t kFieldWidth = 18;

// The width as Atoi reads it: its first five characters, all digits.
bool width_is_number(std::string_view w) {
  // Characters past the fifth have no say: "00000x" passes as a number, "12a" does not.
  w = w.substr(0, 5);
  return !w.empty() && all_digits(w);
}

// Lays both operands out as digitwise() does, to tell before the call what the answer will lose.
// Add selects the last test: a lost carry for ADDSTR, a larger second operand for SUBSTR.
template <bool Add>
void digitwise_before(const Args& a, Verdict& v) {
  const int w = Atoi(c_arg(a, 2));
  if (w > static_cast<int>(kFieldWidth))
    v.outside(Reason() << "the width " << w << " is above " << kFieldWidth << "; the answer has "
                       << kFieldWidth << " digits");
  // Negative widths are raised to 0 before the cast, which would otherwise turn them into huge
  // unsigned values. A width of -3 gives 0 and one of 25 gives 18, so field is not overrun.
  const std::size_t tam = std::min<std::size_t>(static_cast<std::size_t>(std::max(w, 0)), kFieldWidth);
  // With no positions there is nothing to compare; digitwise_after reports this case from the
  // empty answer.
  if (tam == 0) return;
  char field[2][kFieldWidth];
  bool digits = true;
  for (std::size_t k = 0; k < 2; ++k) {
    std::string_view op = a[k];
    // The front of a long operand is kept, not its low-order end: "12345" at width 3 counts as
    // "123".
    if (op.size() > tam)
      v.outside(Reason() << "the " << kOrdinal[k] << " operand has " << op.size()
                         << " characters and the width is " << tam << "; its last "
                         << op.size() - tam << " are dropped");
    op = op.substr(0, tam);
    // Searched after the cut, so a stray character in the dropped tail is not reported. The first
    // bad one of each operand is named.
    std::size_t bad = op.find_first_not_of("0123456789");
    if (bad != std::string_view::npos) {
      digits = false;
      v.outside(Reason() << "the " << kOrdinal[k] << " operand holds " << quoted(op.substr(bad, 1))
                         << ", which is not a digit; it counts as its code minus that of \"0\"");
    }
    // Right-aligns the operand behind zeros: "42" at width 5 becomes "00042". The cut above keeps
    // op.size() within tam, so the subtraction cannot wrap.
    std::memset(field[k], '0', tam - op.size());
    std::memcpy(field[k] + (tam - op.size()), op.data(), op.size());
  }
  // The tests below hold for digits alone: memcmp on two digit fields of equal length orders them
  // as numbers, and the carry rule expects values 0 to 9.
  if (!digits) return;
  // Whatever is carried or borrowed out of the leftmost digit is lost.
  const int out = std::memcmp(field[0], field[1], tam);
  if constexpr (Add) {
    int carry = 0;
    // Follows the carry from the rightmost position and keeps no sum. For "95" and "07" at width
    // 2, 5+7 carries 1, then 9+0+1 is 10 and carries again: the sum 102 needs 3 digits.
    for (std::size_t i = tam; i-- > 0;) carry = (field[0][i] - '0') + (field[1][i] - '0') + carry > 9;
    if (carry)
      v.outside(Reason() << "the sum needs " << tam + 1 << " digits and the width is " << tam
                         << "; its leftmost digit is dropped");
  } else if (out < 0) {
    // The borrow out of the leftmost position is lost, so the answer is taken modulo 10^width: 5
    // minus 7 at width 3 comes out as 998.
    v.outside(Reason() << "the second operand is larger than the first; the answer is the ten's "
                          "complement of the difference");
  }
}

// Serves ADDSTR and SUBSTR alike. An empty answer is put down to the width, and the text of the
// third argument decides which of the two reasons is given.
void digitwise_after(const Args& a, const char* answer, Verdict& v) {
  if (!answer || *answer != '\0') return;
  if (width_is_number(a[2]))
    v.refused("the width is 0; the answer is empty");
  else
    v.refused(Reason() << "the width " << quoted(a[2])
                       << " is not a number (it reads as 0); the answer is empty");
}

// ---- CALC ----

constexpr std::size_t kCalcArg = 31;

// Covers both limits and refusals, which is why CALC's row has no check after the call. The five
// arguments are left operand, operator, right operand, second operator and second right operand.
void calc_before(const Args& a, Verdict& v) {
  for (std::size_t i = 0; i < 5; ++i)
    if (a[i].size() > kCalcArg)
      v.outside(Reason() << "the " << kOrdinal[i] << " argument has " << a[i].size()
                         << " characters and is read by its first " << kCalcArg);
  // Told before the call: the call writes the second step into the first
  // three arguments.
  numtext::CalcDiagnosis d = numtext::calc_diagnosis(c_arg(a, 0), c_arg(a, 1), c_arg(a, 2), c_arg(a, 3), c_arg(a, 4));
  if (d.fault == numtext::CalcFault::none) return;
  // A fault belongs to one of two chained steps, and d.second picks the arguments to quote: a[1]
  // and a[2] for the first, a[3] and a[4] for the second.
  std::string_view step = d.second ? "the second operation" : "the first operation";
  std::string_view op = d.second ? a[3] : a[1];
  // A description, not a quoted value: the left side of the second step is the first result, which
  // is no argument of the call.
  std::string_view left = d.second ? "the first result" : "the left operand";
  std::string_view right = d.second ? a[4] : a[2];
  Reason r;
  switch (d.fault) {
    case numtext::CalcFault::bad_operator:
      r << "the operator " << quoted(op) << " of " << step << " is none of \"+-*/%^\"";
      break;
    case numtext::CalcFault::bad_left:
      // Quotes a[0] directly, as the first step is the one whose left operand comes from the
      // caller.
      r << "the left operand " << quoted(a[0])
        << " is empty, begins with one of \"*/%^\" or has an operator second";
      break;
    case numtext::CalcFault::bad_right:
      r << "the right operand " << quoted(right) << " of " << step
        << " is empty, begins with one of \"*/%^\" or has an operator second";
      break;
    case numtext::CalcFault::zero_divisor:
      r << "the divisor " << quoted(right) << " of " << step << " is 0";
      break;
    case numtext::CalcFault::zero_modulus:
      // Differs from the zero divisor in that the operand is truncated first: 0.5 is not 0 but
      // becomes 0 as a modulus.
      r << "the right operand " << quoted(right) << " of the remainder in " << step
        << " is 0 once truncated";
      break;
    case numtext::CalcFault::modulus_range:
      // The fault does not say which operand is out of range, so the message names both.
      r << "an operand of the remainder in " << step << " (" << left
        << " or " << quoted(right) << ") lies beyond the 32-bit integer range";
      break;
    case numtext::CalcFault::not_finite:
      r << "the result of " << step << " is not a finite number";
      break;
    // Stands for the one remaining fault, a result that is too long. A new CalcFault value without
    // its own case would get this message too.
    default:
      r << "the result of " << step << " has more than " << kCalcArg
        << " characters with two decimals";
      break;
  }
  r << "; the answer is empty";
  v.refused(r);
}

// ---- ROUND, DIVISION ----

constexpr std::size_t kRoundArg = 98;

void round_before(const Args& a, Verdict& v) {
  read_by_first(a, 0, "the value", kRoundArg, v);
  read_by_first(a, 1, "the precision", kRoundArg, v);
}

// One blank is the error answer. The precision is read from the same first 98 characters that
// round_before announces; if it is not negative, nothing is reported.
void round_after(const Args& a, const char* answer, Verdict& v) {
  if (!answer || std::strcmp(answer, " ") != 0) return;
  if (read_long(a[1].substr(0, kRoundArg)) < 0)
    v.refused(Reason() << "the precision " << quoted(a[1]) << " is negative; the answer is one blank");
}

void division_before(const Args& a, Verdict& v) {
  read_by_first(a, 0, "the dividend", kRoundArg, v);
  read_by_first(a, 1, "the divisor", kRoundArg, v);
  read_by_first(a, 2, "the precision", kRoundArg, v);
}

// Tests the precision before the divisor, so a call with both wrong is told about the precision.
// The divisor is narrowed to float before the comparison: 1e-50 is nonzero as a double but 0 as a
// float.
void division_after(const Args& a, const char* answer, Verdict& v) {
  if (!answer || std::strcmp(answer, " ") != 0) return;
  if (read_long(a[2].substr(0, kRoundArg)) < 0)
    v.refused(Reason() << "the precision " << quoted(a[2]) << " is negative; the answer is one blank");
  else if (static_cast<float>(read_double(a[1].substr(0, kRoundArg))) == 0)
    v.refused(Reason() << "the divisor " << quoted(a[1])
                       << " is 0 in single precision; the answer is one blank");
}

// ---- DIVSTR, MULTSTR ----

template <bool Quotient>
void whole_after(const Args& a, const char* answer, Verdict& v) {
  // Any answer with text in it counts as a success; the reasons below explain an empty one.
  if (!answer || *answer != '\0') return;
  // Quotient comes first, so a zero second factor of a product is not taken for a zero divisor.
  // For a quotient, a nonzero divisor leaves a result that is not finite.
  if (Quotient && read_double(a[1]) == 0)
    v.refused(Reason() << "the divisor " << quoted(a[1]) << " reads as 0; the answer is empty");
  else
    v.refused(Reason() << "the " << (Quotient ? "quotient" : "product")
                       << " is not a finite number; the answer is empty");
}

// ---- EXTENSOMOEDA, VALNUM, VALOREXTENSO ----

constexpr std::size_t kValnumDigits = 511;  // the 512-byte bufcad
// Limits the whole part. extensomoeda_after allows two digits more for the cents, while
// valorextenso_after names the limit as it is.
constexpr std::size_t kWordsDigits = 57;
// An answer that reaches this length is reported as cut.
constexpr std::size_t kMoedaAnswer = 1023;

// Shared by EXTENSOMOEDA and VALNUM. The limit is on digits, not on characters, so separators do
// not use it up.
void digits_before(const Args& a, Verdict& v) {
  std::size_t n = count_digits(a[0]);
  if (n > kValnumDigits)
    v.outside(Reason() << "the text holds " << n << " digits and the answer " << kValnumDigits
                       << "; the last " << n - kValnumDigits << " are dropped");
}

void extensomoeda_after(const Args& a, const char* answer, Verdict& v) {
  if (!answer) return;
  // The last two of these digits are the cents: "1.234,56" gives 6, four whole digits and two
  // cents.
  std::size_t t = std::min(significant_digits(a[0]), kValnumDigits);
  if (t == 0) {
    v.refused("the amount holds no digit 1 to 9; the answer is one blank");
  } else if (t > kWordsDigits + 2) {
    // 59 significant digits still pass, as 57 whole ones and 2 cents; with 60 the whole part has
    // 58 and is refused.
    v.refused(Reason() << "the whole part of the amount has " << t - 2 << " digits, more than "
                       << kWordsDigits << "; it has no words");
  } else if (std::strlen(answer) >= kMoedaAnswer) {
    v.outside(Reason() << "the currency and cent words take the answer past its " << kMoedaAnswer
                       << " characters; its end is cut");
  }
}

// Tells two cases apart by the answer: an empty one means too many digits, while any other is
// reported only if the text held no digit at all. "000" does hold digits and passes.
void valorextenso_after(const Args& a, const char* answer, Verdict& v) {
  if (!answer) return;
  if (*answer == '\0') {
    v.refused(Reason() << "the number has " << significant_digits(a[0])
                       << " digits after its leading zeros, more than " << kWordsDigits
                       << "; the answer is empty");
  } else if (count_digits(a[0]) == 0) {
    v.refused("the number holds no digit; the answer is \"zero\"");
  }
}

// ---- MASCARA, MASCARADIR ----

constexpr std::size_t kMaskValue = 255;

// Warns of digits lost on the left, using mask_shape, which reads the mask with the same read_mask
// as the formatting itself.
void mask_before(const Args& a, Verdict& v) {
  std::string_view value = a[0];
  read_by_first(a, 0, "the value", kMaskValue, v);
  numtext::MaskShape shape = numtext::mask_shape(a[1]);
  if (shape.fault != numtext::MaskFault::none) return;  // refused after the call
  // Cut as the formatting cuts it, so that a value of 300 digits is compared with the mask as 255.
  value = value.substr(0, kMaskValue);
  std::size_t id = shape.digit_positions;
  // These are the conditions under which lay_value cuts from the left: "12345" in "999" keeps
  // "345". A value with another character, or a mask without digit positions, is taken from its
  // first character instead.
  if (id != 0 && value.size() > id && all_digits(value))
    v.outside(Reason() << "the value has " << value.size() << " digits and the mask " << id
                       << " digit " << plural(id, "position", "positions") << "; "
                       << (value.size() - id == 1 ? Reason() << "the leftmost digit is cut"
                                                  : Reason() << "the " << value.size() - id
                                                             << " leftmost digits are cut"));
}

// Finds the reason for a blank answer by reading the mask again, since the answer itself does not
// carry it.
void mask_after(const Args& a, const char* answer, Verdict& v) {
  if (!answer || std::strcmp(answer, " ") != 0) return;
  numtext::MaskShape shape = numtext::mask_shape(a[1]);
  Reason r;
  switch (shape.fault) {
    // One blank can also be a proper result: MASCARADIR with value "0" and mask "Z" gives it, and
    // that is not a refusal.
    case numtext::MaskFault::none: return;
    case numtext::MaskFault::too_long:
      // Uses the argument's own size, because mask_shape returns before reading such a mask and
      // leaves its counts unset.
      r << "the mask has " << a[1].size() << " characters, more than 255";
      break;
    case numtext::MaskFault::count_not_digits:
      r << "a repeat count of the mask holds a character other than a digit";
      break;
    case numtext::MaskFault::count_not_closed:
      r << "a repeat count of the mask is not closed by \")\"";
      break;
    case numtext::MaskFault::count_too_long:
      // At most three characters of a count are tested as digits before its length, so "9(123x)"
      // lands here and "9(12x)" among the counts that are not digits.
      r << "a repeat count of the mask has more than 3 digits";
      break;
    case numtext::MaskFault::too_many_digit_positions:
      r << "the mask has " << shape.digit_positions << " digit positions, more than 255";
      break;
    case numtext::MaskFault::too_wide:
      // Digit positions are tested before the width: "9(600)" is refused for its positions,
      // "X(600)", which has none, for its width.
      r << "the mask formats " << shape.width << " characters, more than 511";
      break;
  }
  r << "; the answer is one blank";
  v.refused(r);
}

// ---- NUM2WORD ----

constexpr std::size_t kAmountArg = 99;
// Compared with the length of the digit run, so leading zeros count: "000000000012" has 12 digits
// and is over the limit.
constexpr std::size_t kIntegerDigits = 11;

void num2word_before(const Args& a, Verdict& v) { read_by_first(a, 0, "the amount", kAmountArg, v); }

// Asks for a whole word at the end, one with a blank before it or nothing: a text ending in
// "CENTS" does not end with "CENT". The size test comes first to keep the subtractions from
// wrapping.
bool ends_with_word(std::string_view text, std::string_view word) {
  return text.size() >= word.size() && text.substr(text.size() - word.size()) == word &&
         (text.size() == word.size() || text[text.size() - word.size() - 1] == ' ');
}

// Sorts the answer in three steps: an empty one is refused with its cause, one with the marker is
// refused for its cents, and the rest is checked for a cut end.
void num2word_after(const Args& a, const char* answer, Verdict& v) {
  if (!answer) return;
  std::string_view arg = a[0].substr(0, kAmountArg);
  // Equals arg.size() when the text is digits throughout, which later means there is no fraction:
  // 2 of 4 for "12.5", 2 of 2 for "12".
  std::size_t dot = std::min(arg.find_first_not_of("0123456789"), arg.size());
  std::string_view number = arg.substr(0, dot);
  // The causes are tried in order: a wrong character, then too many digits. An amount that shows
  // neither is taken to read as 0.
  if (*answer == '\0') {
    if (dot < arg.size() && arg[dot] != '.')
      v.refused(Reason() << "the amount holds " << quoted(arg.substr(dot, 1))
                         << " before its decimal point \".\", where only digits may stand; the "
                            "answer is empty");
    else if (number.size() > kIntegerDigits)
      v.refused(Reason() << "the amount has " << number.size() << " digits before its decimal point, more than "
                         << kIntegerDigits << "; the answer is empty");
    else
      v.refused("the amount reads as 0; the answer is empty");
    return;
  }
  std::string_view text(answer);
  if (text.find("***probmg***") != std::string_view::npos) {
    v.refused("the cents after the decimal point read as a negative number; they are shown as "
              "\"***probmg***\"");
    return;
  }
  // A whole phrase ends with its currency or cent word; a cut one does not.
  const bool has_fraction = dot < arg.size();
  std::string_view last;
  if (has_fraction) {
    // Two characters at most are read as cents: "3.01" expects "CENT", "3.10" expects "CENTS". As
    // dot lies inside arg, dot + 1 is at most its size, which substr accepts even for "12.".
    last = read_long(arg.substr(dot + 1, 2)) == 1 ? "CENT" : "CENTS";
  } else {
    std::size_t first = number.find_first_not_of('0');
    // Leading zeros are skipped, so "001" expects "DOLLAR". The npos test must stay first: substr
    // throws on a start past the end.
    last = first != std::string_view::npos && number.substr(first) == "1" ? "DOLLAR" : "DOLLARS";
  }
  // The message quotes the last 20 characters of the phrase, or the whole of it when shorter, to
  // show where it stops.
  if (!ends_with_word(text, last))
    v.outside(Reason() << "the phrase is longer than the " << kAmountArg
                       << " characters of the answer; it is cut after "
                       << quoted(text.substr(text.size() > 20 ? text.size() - 20 : 0)));
}

// Each row holds a name, the checks before and after the call (nullptr for none), then the limits
// reported through outside and the cases reported through refused, one per line. The numbers in
// these texts are written by hand, so a changed constant above needs its text changed too.
constexpr CheckRow kRows[] = {
    {"ADDSTR", {digitwise_before<true>, digitwise_after},
     "the width is at most 18\n"
     "each operand has at most the width's characters\n"
     "each operand is digits\n"
     "the sum fits the width",
     "a width of 0 or one that is not a number answers the empty text"},
    {"CALC", {calc_before, nullptr},
     "each argument has at most 31 characters",
     "a bad operator or operand, a zero divisor or remainder, a remainder operand beyond 32 bits "
     "or a result that is not finite or passes 31 characters answers the empty text"},
    {"DIVISION", {division_before, division_after},
     "each argument has at most 98 characters",
     "a negative precision answers one blank\n"
     "a divisor of 0 in single precision answers one blank"},
    {"DIVSTR", {nullptr, whole_after<true>}, "",
     "a divisor of 0 or a quotient that is not finite answers the empty text"},
    {"EXTENSOMOEDA", {digits_before, extensomoeda_after},
     "the amount holds at most 511 digits\n"
     "the answer stays within 1023 characters",
     "an amount without a digit 1 to 9 answers one blank\n"
     "a whole part of more than 57 digits has no words"},
    {"MASCARA", {mask_before, mask_after},
     "the value has at most 255 characters\n"
     "a value of digits has no more digits than the mask has digit positions",
     "a mask of more than 255 characters answers one blank\n"
     "a repeat count that is not digits, not closed or of more than 3 digits answers one blank\n"
     "a mask of more than 255 digit positions or 511 characters answers one blank"},
    {"MASCARADIR", {mask_before, mask_after},
     "the value has at most 255 characters\n"
     "a value of digits has no more digits than the mask has digit positions",
     "a mask of more than 255 characters answers one blank\n"
     "a repeat count that is not digits, not closed or of more than 3 digits answers one blank\n"
     "a mask of more than 255 digit positions or 511 characters answers one blank"},
    {"MULTSTR", {nullptr, whole_after<false>}, "",
     "a product that is not finite answers the empty text"},
    {"NUM2WORD", {num2word_before, num2word_after},
     "the amount has at most 99 characters\n"
     "the phrase fits the 99 characters of the answer",
     "an amount of 0, of more than 11 integer digits or with a character other than a digit "
     "before its \".\" answers the empty text\n"
     "negative cents are shown as \"***probmg***\""},
    {"ROUND", {round_before, round_after},
     "each argument has at most 98 characters",
     "a negative precision answers one blank"},
    {"SUBSTR", {digitwise_before<false>, digitwise_after},
     "the width is at most 18\n"
     "each operand has at most the width's characters\n"
     "each operand is digits\n"
     "the second operand is not larger than the first",
     "a width of 0 or one that is not a number answers the empty text"},
    {"VALNUM", {digits_before, nullptr}, "the text holds at most 511 digits", ""},
    {"VALOREXTENSO", {nullptr, valorextenso_after}, "",
     "a number of more than 57 digits answers the empty text\n"
     "a text without any digit answers \"zero\""},
};
// A row added out of name order stops the build here.
static_assert(rows_in_name_order(kRows));

}  // namespace

// The span refers to a constant array with static storage, so it stays valid for the whole run and
// the caller frees nothing.
std::span<const CheckRow> numtext_checks() { return kRows; }

}  // namespace korvel
