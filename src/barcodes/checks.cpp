// The checks of the barcodes family's functions, in name order.
#include <cstring>
#include <string>

#include "barcodes/barcodes.h"
#include "checkdigits/weighted.h"
#include "frame/atoi.h"
#include "frame/session.h"
#include "frame/checks.h"
#include "frame/numbers.h"
#include "frame/reason.h"

namespace korvel {
namespace {

using namespace reasons;
using namespace barcodes;
constexpr auto npos = std::string_view::npos;

// Indexes s without a bounds check, so i must be below s.size(). Callers pass a loop index or the
// answer of a search already compared with npos.
std::string at_char(std::string_view s, std::size_t i) {
  return character(i) + " (" + shown(s[i]) + ")";
}

// ---- Code 128 ----

void cod128a_before(const Args& a, Verdict& v) {
  // Cut to the same 252 characters the encoder reads, so that the count and the characters are
  // judged against what can really be printed.
  const std::string_view data = a[0].substr(0, kMaxCod128A);
  const auto tam = scan_long(a[1]);
  if (!tam) {
    v.outside("the count " + in_quotes(a[1]) + " is not a number; it reads as 0 and no data is encoded");
    return;
  }
  // Tested before the cast below, where a negative count would wrap to a huge unsigned one.
  if (*tam < 0) {
    v.outside("the count " + std::to_string(*tam) + " is below 0; no data is encoded");
    return;
  }
  std::size_t n = static_cast<std::size_t>(*tam);
  if (n > data.size()) {
    // The wording depends on what set the limit. A count of 260 on 300 characters is beyond the
    // 252 that fit, while 260 on 10 characters is beyond the 10 of the data.
    v.outside("the count " + std::to_string(n) + " is beyond the " + count(data.size()) +
              (a[0].size() > kMaxCod128A ? " that fit" : " of the data") + "; " +
              std::to_string(data.size()) + " are encoded");
    // The scan below goes on with the count the encoder falls back to, which also keeps its index
    // inside data.
    n = data.size();
  }
  for (std::size_t i = 0; i < n; ++i)
    if (data[i] < 0x20 || data[i] > 0x5F) {
      // Bytes from 0x80 up land here whether char is signed (negative, so below 0x20) or unsigned
      // (above 0x5F). The encoder writes a NUL for such a character, and the C string ends there.
      // Only the first one is told, since nothing after it is seen.
      v.outside(at_char(data, i) + " is outside space to '_' of code set A; the text ends before it");
      return;
    }
}

// Shared by the encoders that answer oversized data with an empty text. It speaks before the call,
// because the empty answer alone does not tell length from a bad character.
void too_long(std::string_view data, std::size_t max, Verdict& v) {
  if (data.size() > max)
    v.outside("the data has " + count(data.size()) + "; at most " + std::to_string(max) +
              " fit the symbol and no symbol is made");
}

void bar128b_before(const Args& a, Verdict& v) { too_long(a[0], kMaxBar128B, v); }
void auto_before(const Args& a, Verdict& v) { too_long(a[0], kMaxAuto, v); }

// An empty answer: the data gives no symbol.
void no_symbol(std::string_view data, const char* answer, bool (*in_set)(char),
               std::string_view set, Verdict& v) {
  // Only an empty, non-null answer means that no symbol was made; any other answer leaves nothing
  // to explain.
  if (!answer || *answer != '\0') return;
  if (data.empty()) {
    v.refused("the data is empty; no symbol is made");
    return;
  }
  // Names the first character outside the set. Data that was only too long passes through without
  // a word, as too_long has already told it.
  for (std::size_t i = 0; i < data.size(); ++i)
    if (!in_set(data[i])) {
      v.refused(at_char(data, i) + " is not in " + std::string(set) + "; no symbol is made");
      return;
    }
}

// With a signed char, bytes from 0x80 up are negative and fail the lower bound; with an unsigned
// one they fail the upper bound.
bool in_set_b(char c) { return c >= 0x20 && c <= 0x7E; }
bool in_sets_ab(char c) { return c >= 0x01 && c <= 0x7E; }

void bar128b_after(const Args& a, const char* answer, Verdict& v) {
  no_symbol(a[0], answer, in_set_b, "code set B (space to '~')", v);
}

void barc128tt_after(const Args& a, const char* answer, Verdict& v) {
  no_symbol(a[0], answer, in_sets_ab, "code sets A and B (0x01 to '~')", v);
}

void barc128xer_before(const Args& a, Verdict& v) {
  if (all_digits(a[0])) too_long(a[0], kMaxAuto, v);  // else no text at all, told after
}

// Two failures with different answers: a non-digit makes the encoder return null, while empty data
// passes its digit test and comes back as an empty text. Null is therefore tested first and
// reported under its own status.
void barc128xer_after(const Args& a, const char* answer, Verdict& v) {
  const std::string_view data = a[0];
  if (!answer) {
    const std::size_t at = first_non_digit(data);
    if (at != npos) v.report(Status::null_answer, at_char(data, at) + " is not a digit; no text is made");
    return;
  }
  if (data.empty()) v.refused("the data is empty; no symbol is made");
}

// ---- Interleaved 2 of 5 ----

// The count of characters to encode, as Atoi reads it.
void pair_count_before(const Args& a, Verdict& v) {
  const std::string_view orig = a[0], pttam = a[1];
  // A missing or null count reads as the empty text, so Atoi is never handed a null pointer.
  const std::size_t n = static_cast<std::size_t>(Atoi(a.n > 1 && a.v[1] ? a.v[1] : ""));
  if (pttam.empty() || pttam.size() > 5 || !all_digits(pttam)) {
    v.outside("the count " + in_quotes(pttam) + " is not a number of one to five digits; it reads as " +
              std::to_string(n));
    return;
  }
  // The limits are tried from the widest inwards and only the first that applies is told.
  if (n > kMaxPairs) {
    v.outside("the count " + std::to_string(n) + " is above " + std::to_string(kMaxPairs) +
              "; no text is made");
  } else if (n > orig.size()) {
    // With 5 characters of data, a count of 6 is told as the last pair taking the end of the text,
    // and a count of 7 as giving no text.
    v.outside("the count " + std::to_string(n) + " is beyond the " + count(orig.size()) +
              " of the data" + (n > orig.size() + 1 ? "; no text is made" : "; the last pair takes the end of the text"));
  } else if (n % 2 != 0 && n < orig.size()) {
    // The index n is the character just after the counted ones: a count of 3 on 5 characters pairs
    // the third with the fourth. An odd count equal to the data's length is not told here;
    // pairs_after sees its incomplete last pair.
    v.outside("the count " + std::to_string(n) + " is odd; the last pair also takes " + character(n));
  }
}

void pairs_after(const Args& a, const char* answer, Verdict& v) {
  if (!answer) return;
  const char* mark = std::strchr(answer, '\x1F');
  // A mark in the first byte stands for no pair, and the subtraction below would go negative on
  // it.
  if (!mark || mark == answer) return;
  // One leading byte, then one byte for each pair. A mark at offset 3 is the third pair, so first
  // = 2 * (3 - 0 - 1) = 4, which is characters 5 and 6.
  const std::size_t first = 2 * static_cast<std::size_t>(mark - answer - 1);
  const std::string_view orig = a[0];
  // The pair needs both first and first + 1 inside the data. With first = 4, five characters are
  // too few and six are enough; past this test the substr below is in range.
  if (first + 1 >= orig.size()) {
    v.refused("the last pair reaches past the end of the data; it prints as the error byte 0x1F");
    return;
  }
  v.refused("the pair at characters " + std::to_string(first + 1) + " and " + std::to_string(first + 2) + " (" +
            in_quotes(orig.substr(first, 2)) + ") holds a non-digit; it prints as the error byte 0x1F");
}

void codewn_before(const Args& a, Verdict& v) {
  const std::string_view orig = a[0];
  if (orig.empty())
    v.outside("the data is empty; the answer is the frame \"<>\" alone");
  else if (orig.size() > kMaxCodewn)
    v.outside("the data has " + count(orig.size()) + "; at most " + std::to_string(kMaxCodewn) +
              " fit and no text is made");
}

void codewn_after(const Args& a, const char* answer, Verdict& v) {
  const std::size_t at = first_non_digit(a[0]);
  // A null answer to data made of digits alone is not explained here; codewn_before has the remark
  // on length.
  if (!answer && at != npos)
    v.report(Status::null_answer, at_char(a[0], at) + " is not a digit; no text is made");
}

// The size test comes first because front() and back() are undefined on an empty text. It also
// keeps size() - 2 in decodewn_before from wrapping.
bool framed(std::string_view s) { return s.size() >= 2 && s.front() == '<' && s.back() == '>'; }

void decodewn_before(const Args& a, Verdict& v) {
  const std::string_view text = a[0];
  if (!framed(text)) return;  // refused after the call
  const std::size_t letters = text.size() - 2;
  // The limit is tested before the grouping, so 130 letters are told as too many although they are
  // whole groups. With 12 letters, two groups are read and the last 2 letters are ignored.
  if (letters > kMaxDecodewn)
    v.outside("the text has " + count(letters, "letter") + " between its frame; at most " +
              std::to_string(kMaxDecodewn) + " are read and the answer is empty");
  else if (letters % 5 != 0)
    v.outside("the " + count(letters, "letter") + " between the frame are not whole groups of five; the last " +
              std::to_string(letters % 5) + " are ignored");
}

void decodewn_after(const Args& a, const char* answer, Verdict& v) {
  if (!answer) return;
  const std::string_view text = a[0], got = answer;
  if (!framed(text)) {
    v.refused("the text does not begin with '<' and end with '>'; the answer is a blank");
    return;
  }
  const std::size_t at = got.find('A');
  if (at == npos) return;
  // Each group of five letters gives two characters of the answer, the bars' digit and then the
  // spaces'; the 1 skips the '<'. An 'A' at index 3 belongs to group 3 / 2 = 1, so first = 6,
  // which is characters 7 to 11, and the odd index means the spaces.
  const std::size_t first = 1 + 5 * (at / 2);
  v.refused("the letters at characters " + std::to_string(first + 1) + " to " + std::to_string(first + 5) + " (" +
            in_quotes(text.substr(first, 5)) + ") are not the " + (at % 2 == 0 ? "bars" : "spaces") +
            " of a digit; the answer has 'A' in its place");
}

// ---- EAN and UPC ----

// A check digit given as the last digit, against the one computed from the others.
void given_check(std::string_view digits, std::string_view which, Verdict& v) {
  // The digits must not be empty: size() - 1 would wrap and back() would be undefined. Both
  // callers pass a fixed length, 8 or 13, already found to be all digits.
  const char computed = checkdigits::upc_digit(digits.substr(0, digits.size() - 1));
  if (digits.back() != computed)
    v.outside("the " + std::string(which) + " digit " + shown(digits.back()) + " is not the check digit " +
              shown(computed) + " of the others; it is printed as given");
}

void ean8_before(const Args& a, Verdict& v) {
  const std::string_view origem = a[0], pttam = a[1];
  // The count is compared as text, so "07" or " 8" is told as wrong even though its number would
  // fit.
  if (pttam != "7" && pttam != "8") {
    v.outside("the count " + in_quotes(pttam) + " is not 7 or 8");
    return;
  }
  const std::size_t n = pttam == "7" ? 7 : 8;
  if (origem.size() < n) {
    v.outside("the data has " + count(origem.size()) + " and the count asks for " + std::to_string(n));
    return;
  }
  // Only the n counted characters are examined; whatever follows them is not remarked on. The
  // substring starts at 0, so its index also serves for origem.
  const std::size_t at = first_non_digit(origem.substr(0, n));
  if (at != npos) {
    v.outside(at_char(origem, at) + " is not a digit; it counts by its code");
    return;
  }
  if (n == 8) given_check(origem.substr(0, 8), "eighth", v);
}

void ean13_before(const Args& a, Verdict& v) {
  const std::string_view cad = a[0];
  // Any other length, or a non-digit, is left to ean13_after, which explains the blank answer.
  if (cad.size() == 13 && all_digits(cad)) given_check(cad, "thirteenth", v);
}

void ean13_after(const Args& a, const char* answer, Verdict& v) {
  // A single blank is the mark of a refused code. Length is told before a non-digit, so a code
  // wrong in both ways gets only the first reason.
  if (!answer || std::string_view(answer) != " ") return;
  const std::string_view cad = a[0];
  if (cad.size() != 12 && cad.size() != 13) {
    v.refused("the code has " + count(cad.size()) + ", not 12 or 13; the answer is a blank");
    return;
  }
  const std::size_t at = first_non_digit(cad);
  if (at != npos) v.refused(at_char(cad, at) + " is not a digit; the answer is a blank");
}

void modupc_before(const Args& a, Verdict& v) {
  const std::string_view cad = a[0];
  if (cad.size() > kMaxModupc)
    v.outside("the argument has " + count(cad.size()) + "; only the first " +
              std::to_string(kMaxModupc) + " are read");
  // Runs even after the remark on length, but only over the characters that are read: a letter in
  // sixteenth place is not told.
  const std::size_t at = first_non_digit(cad.substr(0, kMaxModupc));
  if (at != npos) v.outside(at_char(cad, at) + " is not a digit; it counts by its code");
}

bool upca_type(std::string_view opt) {
  // The type is judged by its numeric value, unlike the count of EAN8, which is matched as text.
  const long t = read_long(opt);
  return t == 10 || t == 11;
}

void codbar_before(const Args& a, Verdict& v) {
  const std::string_view cad = a[0];
  if (!upca_type(a[1]) || cad.size() < kUpcaDigits || !all_digits(cad.substr(0, kUpcaDigits)))
    return;  // refused after the call
  if (cad.size() > kUpcaDigits)
    v.outside("the code has " + count(cad.size()) + "; only the first 11 are encoded");
}

void codbar_after(const Args& a, const char* answer, Verdict& v) {
  if (!answer || std::string_view(answer) != "  ") return;
  const std::string_view cad = a[0];
  if (!upca_type(a[1])) {
    v.refused("the type " + in_quotes(a[1]) + " is not 10 or 11; the answer is two blanks");
    return;
  }
  // A short code is searched for a non-digit before its length is told: "12A" is reported for its
  // 'A', "123" for having 3 characters.
  const std::size_t at = first_non_digit(cad.substr(0, kUpcaDigits));
  if (at != npos)
    v.refused(at_char(cad, at) + " is not a digit; the answer is two blanks");
  else if (cad.size() < kUpcaDigits)
    v.refused("the code has " + count(cad.size()) + "; a UPC-A symbol takes 11 digits and the answer is two blanks");
}

// Shared by I2OF5 and I2OF5C, which use the same two checks. The 1018 is written out by hand and
// has to follow kMaxPairs.
constexpr std::string_view kPairCountLine =
    "the count is a number from 0 to the data's length, at most 1018; an odd count below the "
    "length also takes the character after it";

// Each row pairs a function's name with its checks before and after the call, then the text of
// what they hold outside and of what they refuse. A null second check goes with an empty last
// text. The limits in the texts are literals, so a changed constant in barcodes.h must be changed
// here too.
constexpr CheckRow rows[] = {
    {"BAR128B", {bar128b_before, bar128b_after}, "the data is at most 250 characters",
     "empty data, or a character outside space to '~': no symbol (an empty answer)"},
    {"BARC128TT", {auto_before, barc128tt_after}, "the data is at most 125 characters",
     "empty data, or a character outside 0x01 to '~': no symbol (an empty answer)"},
    {"BARC128XER", {barc128xer_before, barc128xer_after}, "the data is at most 125 digits",
     "a non-digit: no text (a null answer)\nempty data: no symbol (an empty answer)"},
    {"COD128A", {cod128a_before, nullptr},
     "the count is a number from 0 to the data's length, at most 252\n"
     "the characters encoded are space to '_'",
     ""},
    {"CODBAR", {codbar_before, codbar_after}, "the code is 11 digits",
     "a type other than 10 and 11, or a code that is not 11 digits: the answer is two blanks"},
    {"CODEWN", {codewn_before, codewn_after}, "the data is 1 to 202 digits",
     "a non-digit: no text (a null answer)"},
    {"DECODEWN", {decodewn_before, decodewn_after},
     "the letters between the frame are whole groups of five, at most 127",
     "a text without its frame '<' and '>': the answer is a blank\n"
     "a group that is no digit's pattern: 'A' in place of the digit"},
    {"EAN13", {ean13_before, ean13_after}, "a thirteenth digit is the check digit of the other twelve",
     "a code that is not 12 or 13 digits: the answer is a blank"},
    {"EAN8", {ean8_before, nullptr},
     "the count is 7 or 8 and the data holds that many digits\n"
     "an eighth digit is the check digit of the other seven",
     ""},
    {"I2OF5", {pair_count_before, pairs_after},
     kPairCountLine,
     "a pair with a non-digit, or past the data: the error byte 0x1F in its place"},
    {"I2OF5C", {pair_count_before, pairs_after},
     kPairCountLine,
     "a pair with a non-digit, or past the data: the error byte 0x1F in its place"},
    {"MODUPC", {modupc_before, nullptr}, "the argument is at most 15 digits", ""},
};

// A row added out of order stops the build. Digits sort before letters, so BAR128B precedes
// BARC128TT and COD128A precedes CODBAR.
static_assert(rows_in_name_order(rows));

}  // namespace

// The span views an array of static storage, so it stays valid for the whole run and callers own
// nothing.
std::span<const CheckRow> barcodes_checks() { return rows; }

}  // namespace korvel
