// The checks of the text family's functions, in name order.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "frame/atoi.h"
#include "frame/checks.h"
#include "frame/numbers.h"
#include "frame/reason.h"
#include "frame/session.h"
#include "text/text.h"

namespace korvel {
namespace {

// An argument as the function receives it; the interface has checked the count.
const char* c_arg(const Args& a, std::size_t i) { return i < a.n && a.v[i] ? a.v[i] : ""; }

// These bounds count characters, one less than the buffer they stand for, so that the terminating
// zero still fits. They must follow the buffers the functions write to, since the messages quote
// them as what an answer holds.
constexpr std::size_t kLong = 511;   // the 512-byte buffers
constexpr std::size_t kShort = 256;  // the 257-byte buffers
constexpr std::size_t kDestino = 255;

// An argument read by its first `max` characters: reported when it is longer.
void read_by_first(const Args& a, std::size_t i, std::string_view what, std::size_t max, Verdict& v) {
  // A text of exactly `max` characters is read whole and reports nothing; only the first character
  // beyond it does.
  if (a[i].size() > max)
    v.outside(Reason() << what << " has " << a[i].size() << " characters and is read by its first "
                       << max);
}

// The bound is a template parameter because a row of kRows holds a plain function without room for
// a number: text_within<98> and text_within<256> are two such functions.
template <std::size_t Max>
void text_within(const Args& a, Verdict& v) {
  read_by_first(a, 0, "the text", Max, v);
}

// Whether Atoi takes the text as a number: its first five characters digits.
bool atoi_number(std::string_view s) {
  // Taking the first five characters also works on a shorter text, since substr stops at its end.
  // "12345x" passes, because the x is never looked at; "12a", "-5" and the empty text do not.
  s = s.substr(0, 5);
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// ---- CESPE ----

void cespe_before(const Args& a, Verdict& v) {
  std::string_view cad = a[0];
  // An empty text has no first character to read, so a zero byte stands in for it. That byte is
  // neither digit nor letter, which is why the empty case is tested first below and gets its own
  // message.
  char c = cad.empty() ? '\0' : cad[0];
  bool digit = is_digit(c), letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  if (cad.empty())
    v.outside("the text is empty; the answer is the \"1\" of \"0\" and \"A\"");
  else if (!digit && !letter)
    v.outside(Reason() << "the character " << quoted(cad.substr(0, 1))
                       << " is neither a digit nor a letter; the answer is the \"1\" of \"0\" and \"A\"");
}

// ---- CHR ----

void chr_before(const Args& a, Verdict& v) {
  // c_arg turns an absent or null argument into "", so Atoi always receives a terminated text.
  int n = Atoi(c_arg(a, 0));
  if (n < 1 || n > 255)
    v.outside(Reason() << "the code " << quoted(a[0]) << " is not a number from 1 to 255; the answer is empty");
}

// ---- COMPLABLANC ----

void complablanc_before(const Args& a, Verdict& v) {
  // The missing number must be ruled out before the width is dereferenced. A width of 0 also
  // answers the empty text but is not reported, being a width the caller asked for; 300 is
  // reported and gives 256 characters.
  auto w = scan_int(a[1]);
  if (!w)
    v.outside(Reason() << "the width " << quoted(a[1]) << " holds no number; the answer is empty");
  else if (*w < 0)
    v.outside(Reason() << "the width " << *w << " is negative; the answer is empty");
  else if (*w > static_cast<long long>(kShort))
    v.outside(Reason() << "the width " << *w << " is above " << kShort << "; the answer has " << kShort
                       << " characters");
}

// ---- COMPLENG ----

void compleng_before(const Args& a, Verdict& v) {
  read_by_first(a, 1, "the length", 11, v);
  // The number is looked for in the same eleven characters that the line above names, so digits
  // from the twelfth on do not count. Both conditions can hold for one argument, and each is then
  // reported.
  if (!scan_long(a[1].substr(0, 11)))
    v.outside(Reason() << "the length " << quoted(a[1]) << " holds no number; it is compared as 0");
}

// ---- EXTCAD ----

// The items of a text split at every character of a separator set, as
// the tokens are taken: counted up to `want`, with the size of the last.
struct Items {
  long long count = 0;
  // Describes item number `count`, and stays 0 while no item has been found.
  std::size_t last_size = 0;
};

// A run of separators counts as one and leading or trailing ones make no item, so there are no
// empty items: "a;;b;" split at ";" holds two. With no separators, a text that is not empty is a
// single item.
Items count_items(std::string_view text, std::string_view sep, long long want) {
  // One flag for each byte value, so the text is scanned once however many separators there are.
  // The index goes through unsigned char because accented bytes may be negative as char.
  bool is_sep[256] = {};
  for (char c : sep) is_sep[static_cast<unsigned char>(c)] = true;
  auto separates = [&](char c) { return is_sep[static_cast<unsigned char>(c)]; };
  Items items;
  std::size_t i = 0;
  while (items.count < want) {
    while (i < text.size() && separates(text[i])) ++i;
    // Only separators were left, or nothing at all: the count stays below `want`, which is how the
    // caller learns that the item does not exist.
    if (i == text.size()) break;
    std::size_t start = i;
    while (i < text.size() && !separates(text[i])) ++i;
    ++items.count;
    items.last_size = i - start;
  }
  return items;
}

void extcad_before(const Args& a, Verdict& v) {
  long long n = read_long(a[2]);
  if (n < 1) {
    v.outside(Reason() << "the item number " << quoted(a[2]) << " is below 1; the answer is empty");
    return;
  }
  Items items = count_items(a[0], a[1], n);
  // For "a;b" and item 3 the count stops at 2 and the message gives both numbers. No item at all
  // is a case of its own because the answer differs: the whole text, not the part up to the end of
  // the first item.
  if (items.count < n) {
    if (items.count == 0)
      v.outside(Reason() << "the text holds no item, so not item " << n << "; the answer is the whole text");
    else
      v.outside(Reason() << "the text holds " << items.count << " "
                         << plural(static_cast<std::size_t>(items.count), "item", "items")
                         << ", fewer than " << n << "; the answer is the text up to the end of its first item");
  } else if (items.last_size > kDestino) {
    // The count has reached n here and went no further, so last_size is the size of item n itself.
    v.outside(Reason() << "item " << n << " has " << items.last_size << " characters and the answer holds "
                       << kDestino << "; it is cut, in the text too");
  }
}

// ---- GETSTR ----

void getstr_before(const Args& a, Verdict& v) {
  std::string_view str = a[0];
  int pos = Atoi(c_arg(a, 1));
  int tam = Atoi(c_arg(a, 2));
  // The order of these branches matters: once the position is known to be at least 1 and at most
  // one past the end, the casts and the subtraction below cannot wrap around. For "abc", position
  // 4 is accepted and gives an empty answer, while 5 is reported.
  if (pos < 1) {
    v.outside(Reason() << "the start position " << quoted(a[1]) << " reads as " << pos
                       << ", below 1; the answer is empty");
  } else if (static_cast<std::size_t>(pos) > str.size() + 1) {
    v.outside(Reason() << "the start position " << pos << " lies past the end of the " << str.size()
                       << "-character text; the answer is empty");
  } else if (tam == 0 && !atoi_number(a[2])) {
    // A length written as "0" is a valid request for nothing; atoi_number tells it from a text
    // such as "abc" that merely reads as 0.
    v.outside(Reason() << "the length " << quoted(a[2]) << " is not a number (it reads as 0); the answer is empty");
  } else if (tam > static_cast<int>(kLong) && str.size() - static_cast<std::size_t>(pos - 1) > kLong) {
    // A large length alone is harmless, so what remains from the start position must exceed 511 as
    // well. Of 600 characters, position 101 leaves 500 and reports nothing; position 50 leaves 551
    // and is cut.
    v.outside(Reason() << "the length " << tam << " is above " << kLong << "; the answer has " << kLong
                       << " characters");
  }
}

// ---- INDEX ----

void index_before(const Args& a, Verdict& v) {
  read_by_first(a, 0, "the text", 99, v);
  read_by_first(a, 1, "the text to find", 99, v);
}

// ---- INSBRANCO, INSCAR ----

// The answer's length against the 255 characters of destino.
void answer_within_destino(std::size_t len, Verdict& v) {
  if (len > kDestino)
    v.outside(Reason() << "the answer would have " << len << " characters and its buffer holds "
                       << kDestino << "; it is cut");
}

std::size_t fill_count(std::string_view nbr) {
  // The same clamp as fill_count in fields.cpp, so a negative count means no fill. Capping at 255
  // hides no cut, since one character with 255 after it already overflows, and it keeps the
  // computed lengths small.
  return static_cast<std::size_t>(std::clamp<long long>(read_long(nbr), 0, kDestino));
}

void insbranco_before(const Args& a, Verdict& v) {
  // Each character is followed by its blanks, the last one too: "abc" with 2 makes 9 characters.
  answer_within_destino(a[0].size() * (1 + fill_count(a[1])), v);
}

void inscar_before(const Args& a, Verdict& v) {
  std::string_view text = a[0];
  // For a text of blanks only, the search returns npos, and adding 1 wraps it to 0, which leaves
  // an empty text.
  text = text.substr(0, text.find_last_not_of(' ') + 1);  // its trailing blanks go
  char c = a[1].empty() ? '\0' : a[1][0];
  std::size_t n = fill_count(a[2]), len = 0;
  // This loop walks through the same decisions as inscar in fields.cpp and only counts; the two
  // must change together. "ab c" with a count of 2 gives 8: a, two fills, b, the blank with two
  // more blanks, c.
  for (std::size_t i = 0; i < text.size(); ++i) {
    ++len;
    bool blank = text[i] == ' ';
    // The last character of a word gets no fill, so words are spread out inside but not after
    // their end.
    if (!blank && (i + 1 == text.size() || text[i + 1] == ' ')) continue;
    // An empty fill ends the answer at the first place it would be written: "ab" counts 1, while
    // one-letter words before that point pass untouched.
    if (!blank && c == '\0' && n > 0) break;
    len += n;
  }
  answer_within_destino(len, v);
}

// ---- LENG ----

void leng_before(const Args& a, Verdict& v) {
  if (a[0].size() > 98)
    v.outside(Reason() << "the text has " << a[0].size() << " characters; the answer counts at most 98");
}

// ---- LOSNOM ----

void losnom_before(const Args& a, Verdict& v) {
  std::string_view name = a[0];
  // Only the unaccented a to z are looked for; an accented lower-case letter is not reported by
  // itself.
  if (std::any_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
    v.outside("the name holds lower-case letters; the compound given names are found in upper case only");
}

// ---- NOVL ----

void novl_before(const Args& a, Verdict& v) {
  std::string_view uf = a[0];
  int found = text::state_index(uf);
  // The length is judged first because a code may still be found in a text of another length, and
  // the message then tells which one was used.
  if (uf.size() != 2) {
    Reason r;
    r << "the state code " << quoted(uf) << " has " << uf.size() << " characters, not 2; ";
    // The index starts at 0 and the printed number at 1, in two digits: index 4 shows as 05, index
    // 9 as 10.
    if (found < 0)
      r << "no code is found in it and the answer is \"22\", the number of \"TO\"";
    else
      r << "the first code found in it is " << quoted(text::state_code(found)) << ", "
        << (found < 9 ? "0" : "") << found + 1;
    v.outside(r);
  } else if (found < 0 && uf != "TO") {
    // "TO" itself is left out of this report, as the fallback answer is its own number.
    v.outside(Reason() << "the state code " << quoted(uf)
                       << " is none of the 22; the answer is \"22\", the number of \"TO\"");
  }
}

// ---- PADLEFT ----

void padleft_before(const Args& a, Verdict& v) {
  read_by_first(a, 0, "the text", kLong, v);
  long n = read_long(a[1]);
  // A width above 511 matters only when it asks for padding; a text at least that wide is governed
  // by the check on its own length above.
  if (n > static_cast<long>(kLong) && static_cast<std::size_t>(n) > a[0].size())
    v.outside(Reason() << "the width " << n << " is above " << kLong << "; the answer has " << kLong
                       << " characters");
}

// ---- RIGHT ----

void right_before(const Args& a, Verdict& v) {
  auto n = scan_int(a[1]);
  if (!n) return;  // refused after the call
  // The sign is settled first so that the casts below cannot turn a negative length into a huge
  // one. The text limits the answer too: 1000 on a text of 10 characters reports nothing, 300 on
  // one of 280 does.
  if (*n < 0)
    v.outside(Reason() << "the length " << *n << " is negative; the answer is empty");
  else if (std::min<std::size_t>(static_cast<std::size_t>(*n), a[0].size()) > kShort)
    v.outside(Reason() << "the answer would have " << std::min<std::size_t>(static_cast<std::size_t>(*n), a[0].size())
                       << " characters and its buffer holds " << kShort << "; the rightmost " << kShort
                       << " are answered");
}

void right_after(const Args& a, const char* answer, Verdict& v) {
  // The answer alone proves nothing, since a text ending in "ERREUR" asked for its last 6
  // characters gives the same. The length is therefore read again to confirm the refusal.
  if (answer && std::strcmp(answer, "ERREUR") == 0 && !scan_int(a[1]))
    v.refused(Reason() << "the length " << quoted(a[1]) << " holds no number; the answer is \"ERREUR\"");
}

// ---- SUR8NUM ----

void sur8num_after(const Args& a, const char* answer, Verdict& v) {
  // sur8num leaves its answer empty in just two cases, told apart below: no number, or one outside
  // -9999999 to 99999999. The minus sign takes one of the 8 places, so -10000000 is refused.
  if (!answer || *answer != '\0') return;
  auto x = scan_long(a[0]);
  if (!x)
    v.refused(Reason() << "the text " << quoted(a[0]) << " holds no number; the answer is empty");
  else
    v.refused(Reason() << "the number " << *x << " needs more than 8 characters; the answer is empty");
}

// ---- TAMCPO ----

void tamcpo_before(const Args& a, Verdict& v) {
  if (a[0].size() > 255)
    v.outside(Reason() << "the text has " << a[0].size() << " characters and is measured by its first 255");
}

// ---- TILT ----

void tilt_before(const Args& a, Verdict& v) {
  std::string_view cad = a[0];
  read_by_first(a, 0, "the text", 98, v);
  long p = read_long(a[3]);
  // The position is held against the part that is read, not the whole text: position 100 in a text
  // of 120 characters lies past the end of 98.
  std::size_t len = std::min<std::size_t>(cad.size(), 98);
  if (p < 1)
    v.outside(Reason() << "the position " << quoted(a[3]) << " is below 1; the answer is empty");
  else if (static_cast<std::size_t>(p) > len)
    v.outside(Reason() << "the position " << p << " lies past the end of the " << len
                       << "-character text; the answer is empty");
}

// ---- ULTCAD ----

void ultcad_before(const Args& a, Verdict& v) {
  if (a[0].size() > kLong)
    v.outside(Reason() << "the text has " << a[0].size() << " characters and is cut to its first " << kLong
                       << ", in place too");
}

// ---- Letter case ----

template <std::size_t Max>
void case_text_before(const Args& a, Verdict& v) {
  if (a[0].size() > Max)
    v.outside("the text has " + reasons::count(a[0].size()) + "; the answer holds only the first " +
              std::to_string(Max));
}
// map_bytes takes its limit from the size of the buffer, while the rows below take theirs from
// these constants. This stops the build if the two part. sizeof does not evaluate its operand, so
// no session is needed here.
static_assert(sizeof current().PrintK32.bufcad - 1 == text::kShortText &&
              sizeof current().PrintK32.cadsai - 1 == text::kLongText);

constexpr Checks kCaseLong{case_text_before<text::kLongText>, nullptr};
constexpr Checks kCaseCaset{case_text_before<text::kCasetText>, nullptr};
// The number is written out in these lines, so a change to the matching constant must be made here
// by hand.
constexpr std::string_view kCaseLongLine = "the text is at most 511 characters";
constexpr std::string_view kCaseCasetLine = "the text is at most 99 characters";

constexpr std::string_view kReadLong = "the text has at most 511 characters";

// Each row gives the name, the checks before and after the call, the conditions on the arguments
// with one to a line, and what a refusal answers. The last text is filled just where there is a
// check after the call. A condition should say the same as the code that tests it.
constexpr CheckRow kRows[] = {
    {"ALIGN", {text_within<kLong>, nullptr}, kReadLong, ""},
    {"ALINHA", {text_within<kLong>, nullptr}, kReadLong, ""},
    {"CESPE", {cespe_before, nullptr}, "the character is a digit or a letter", ""},
    {"CHANGECHAR", {text_within<kLong>, nullptr}, kReadLong, ""},
    {"CHG", kCaseLong, kCaseLongLine, ""},
    {"CHR", {chr_before, nullptr}, "the code is a number from 1 to 255", ""},
    {"COMPLABLANC", {complablanc_before, nullptr}, "the width is a number from 0 to 256", ""},
    {"COMPLENG", {compleng_before, nullptr},
     "the length has at most 11 characters\n"
     "the length is a number",
     ""},
    {"CONVW2X", kCaseLong, kCaseLongLine, ""},
    {"CONVX2W", kCaseLong, kCaseLongLine, ""},
    {"EXTCAD", {extcad_before, nullptr},
     "the item number is 1 or more\n"
     "the text holds that many items\n"
     "the item has at most 255 characters",
     ""},
    {"GETSTR", {getstr_before, nullptr},
     "the start position is from 1 to one past the end of the text\n"
     "the length is a number\n"
     "the answer has at most 511 characters",
     ""},
    {"INDEX", {index_before, nullptr}, "each text has at most 99 characters", ""},
    {"INSBRANCO", {insbranco_before, nullptr}, "the answer has at most 255 characters", ""},
    {"INSCAR", {inscar_before, nullptr}, "the answer has at most 255 characters", ""},
    {"ISZIPCODE", {text_within<98>, nullptr}, "the text has at most 98 characters", ""},
    {"LEFT0", {text_within<kShort>, nullptr}, "the text has at most 256 characters", ""},
    {"LEFTSTARS", {text_within<kShort>, nullptr}, "the text has at most 256 characters", ""},
    {"LENG", {leng_before, nullptr}, "the text has at most 98 characters", ""},
    {"LOSNOM", {losnom_before, nullptr}, "the name is in upper case", ""},
    {"LOWCAD", {text_within<kLong>, nullptr}, kReadLong, ""},
    {"LOWER", kCaseCaset, kCaseCasetLine, ""},
    {"LTRIMM", {text_within<kLong>, nullptr}, kReadLong, ""},
    {"MAIMIN", kCaseLong, kCaseLongLine, ""},
    {"MAIMINS", kCaseLong, kCaseLongLine, ""},
    {"MAIMINT", {case_text_before<text::kShortText>, nullptr}, "the text is at most 255 characters", ""},
    {"MINMAI", kCaseLong, kCaseLongLine, ""},
    {"NOVL", {novl_before, nullptr}, "the state code is one of the 22 two-letter codes", ""},
    {"PADLEFT", {padleft_before, nullptr},
     "the text has at most 511 characters\n"
     "the width is at most 511",
     ""},
    {"RIGHT", {right_before, right_after},
     "the length is not negative\n"
     "the answer has at most 256 characters",
     "a length that holds no number answers \"ERREUR\""},
    {"RTRIMM", {text_within<kLong>, nullptr}, kReadLong, ""},
    {"SUR8NUM", {nullptr, sur8num_after}, "",
     "a text without a number, or a number of more than 8 characters, answers the empty text"},
    {"TAMCPO", {tamcpo_before, nullptr}, "the text has at most 255 characters", ""},
    {"TILT", {tilt_before, nullptr},
     "the text has at most 98 characters\n"
     "the position lies within the text",
     ""},
    {"ULTCAD", {ultcad_before, nullptr}, kReadLong, ""},
    {"UPLOW", kCaseCaset, kCaseCasetLine, ""},
    {"UPPER", kCaseCaset, kCaseCasetLine, ""},
    {"VIRGULA", {text_within<100>, nullptr}, "the text has at most 100 characters", ""},
};
// A row added out of name order stops the build here.
static_assert(rows_in_name_order(kRows));

}  // namespace

// The span points into a table that lives as long as the program, so the caller may keep it and
// nothing is copied.
std::span<const CheckRow> text_checks() { return kRows; }

}  // namespace korvel
