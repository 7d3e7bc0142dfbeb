// Whole numbers of up to 57 digits, and money amounts with the caller's
// currency and cent words, in Brazilian Portuguese words (code page 1252).
#include <algorithm>
#include <array>
#include <string_view>

#include "frame/buffers.h"
#include "frame/export.h"
#include "frame/out.h"
#include "numtext/numtext.h"

namespace korvel {
namespace {

// Every word ends in exactly one blank; that is how words come to be
// separated by single blanks.
using numtext::put;
using numtext::Word;

constexpr Word uni[20] = {
    "",         "um ",      "dois ",   "tr\xEA" "s ", "quatro ",    "cinco ",     "seis ",
    "sete ",    "oito ",    "nove ",   "dez ",        "onze ",      "doze ",      "treze ",
    "catorze ", "quinze ",  "dezesseis ", "dezessete ", "dezoito ", "dezenove "};

constexpr Word dez[10] = {"",           "",          "vinte ",    "trinta ",
                                      "quarenta ",  "cinq\xFC" "enta ",      "sessenta ",
                                      "setenta ",   "oitenta ",  "noventa "};

constexpr Word cent[10] = {"",           "cento ",       "duzentos ",
                                       "trezentos ", "quatrocentos ", "quinhentos ",
                                       "seiscentos ", "setecentos ",  "oitocentos ",
                                       "novecentos "};

// Scale words by group number (group 1 the units, group g worth
// 10^(3(g-1))): after a group of value 1, and after one of 2 to 999.
constexpr Word nomes1[20] = {
    "",
    "",
    "mil ",
    "milh\xE3o ",
    "bilh\xE3o ",
    "trilh\xE3o ",
    "quatrilh\xE3o ",
    "quintilh\xE3o ",
    "sextilh\xE3o ",
    "setilh\xE3o ",
    "octilh\xE3o ",
    "nonilh\xE3o ",
    "decilh\xE3o ",
    "undecilh\xE3o ",
    "dodecilh\xE3o ",
    "tredecilh\xE3o ",
    "quatuordecilh\xE3o ",
    "quindecilh\xE3o ",
    "sedecilh\xE3o ",
    "septendecilh\xE3o ",
};

constexpr Word nomes[20] = {
    "",
    "",
    "mil ",
    "milh\xF5" "es ",
    "bilh\xF5" "es ",
    "trilh\xF5" "es ",
    "quatrilh\xF5" "es ",
    "quintilh\xF5" "es ",
    "sextilh\xF5" "es ",
    "setilh\xF5" "es ",
    "octilh\xF5" "es ",
    "nonilh\xF5" "es ",
    "decilh\xF5" "es ",
    "undecilh\xF5" "es ",
    "dodecilh\xF5" "es ",
    "tredecilh\xF5" "es ",
    "quatuordecilh\xF5" "es ",
    "quindecilh\xF5" "es ",
    "sedecilh\xF5" "es ",
    "septendecilh\xF5" "es ",
};

constexpr Word kE = "e ", kCem = "cem ", kMil = "mil ";

constexpr std::size_t kMaxDigits = 57;  // 19 groups of three

std::string_view fixed_answer(std::string_view text) {
  return std::string_view(answer(Korvel32::retorno, text), text.size());
}

bool significant(char c) { return c >= '1' && c <= '9'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

// Writers of words: the answer at run time, a table slot at compile time.
inline void add(Out& t, const Word& w) { put(t, w); }
template <std::size_t S>
constexpr void add(numtext::BasicWord<S>& t, const Word& w) {
  t += w.view();
}

// The words for the three digits at n (0 to 999), appended to t.
template <class Text>
constexpr void n_grupo(const char* n, Text& t) {
  const int a = n[0] - '0', b = n[1] - '0', c = n[2] - '0';
  const int valor = 100 * a + 10 * b + c;
  if (valor == 0) return;
  if (valor == 100) {
    add(t, kCem);
    return;
  }
  if (a > 0) add(t, cent[a]);
  if (valor % 100 == 0) return;
  if (a > 0) add(t, kE);
  if (b >= 2) {
    add(t, dez[b]);
    if (c > 0) {
      add(t, kE);
      add(t, uni[c]);
    }
  } else {
    add(t, uni[10 * b + c]);
  }
}

// n_grupo's words for every value of a group, worked out once at compile
// time, so that a group costs one copy.
using GroupWords = numtext::BasicWord<40>;
constexpr std::array<GroupWords, 1000> make_grupos() {
  std::array<GroupWords, 1000> t{};
  for (int v = 0; v < 1000; ++v) {
    const char digits[3] = {static_cast<char>('0' + v / 100), static_cast<char>('0' + v / 10 % 10),
                            static_cast<char>('0' + v % 10)};
    n_grupo(digits, t[static_cast<std::size_t>(v)]);
  }
  return t;
}
constexpr std::array<GroupWords, 1000> kGrupos = make_grupos();
static_assert([] {
  for (const GroupWords& g : kGrupos)
    if (g.len >= GroupWords::kSlot) return false;  // the longest group has 34 characters
  return true;
}());

}  // namespace

namespace numtext {

std::string_view valorextenso(std::string_view n) {
  std::size_t i = 0;
  while (i < n.size() && !significant(n[i])) ++i;
  if (i == n.size()) return fixed_answer("zero");

  // Every digit from the first significant one on, the others dropped,
  // behind the zeros that make whole groups of three: read behind room
  // for two zeros, and N starts where the groups do.
  char digits[kMaxDigits + 2];
  digits[2] = n[i];
  std::size_t count = 1;
  for (std::size_t j = i + 1; j < n.size(); ++j) {
    if (!digit(n[j])) continue;
    if (count == kMaxDigits) return fixed_answer("");
    digits[2 + count++] = n[j];
  }
  const std::size_t pad = (3 - count % 3) % 3;
  char* const N = digits + 2 - pad;
  for (std::size_t k = 0; k < pad; ++k) N[k] = '0';
  const std::size_t len = count + pad;

  const std::size_t n_grupos = len / 3;
  std::size_t last = len - 1;
  while (N[last] == '0') --last;  // stops at the first digit, n[i], at the latest
  const std::size_t ultgrupo = (len - 1 - last) / 3 + 1;

  // Assembled straight in retorno: the digits are all in N by now.
  Out montagem(Korvel32::retorno);
  for (std::size_t grupo = n_grupos; grupo >= ultgrupo; --grupo) {
    const char* g = N + (n_grupos - grupo) * 3;
    const int valor = (g[0] - '0') * 100 + (g[1] - '0') * 10 + (g[2] - '0');
    if (grupo == ultgrupo && grupo != n_grupos && (valor < 100 || valor % 100 == 0))
      put(montagem, kE);
    put(montagem, kGrupos[static_cast<std::size_t>(valor)]);  // n_grupo(g, montagem)
    if (valor == 1) {
      if (grupo >= 3) {
        put(montagem, nomes1[grupo]);
      } else if (grupo == 2) {
        montagem.truncate(montagem.size() - 3);  // the "um " just written: 1000 is "mil"
        put(montagem, kMil);
      }
    } else if (valor >= 2) {
      put(montagem, nomes[grupo]);
    }
  }
  montagem.truncate(montagem.size() - 1);  // the blank after the last word
  return std::string_view(montagem.finish(), montagem.size());
}

}  // namespace numtext

namespace {

// The last characters of text are suffix (an ASCII or accented capital
// counts as its lower-case letter).
bool ends_with_any_case(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  text = text.substr(text.size() - suffix.size());
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c += 0x20;
    if (c != static_cast<unsigned char>(suffix[i])) return false;
  }
  return true;
}

const char* extensomoeda(const char* n, const char* rs, const char* rp, const char* cs,
                         const char* cp) {
  std::string_view digits = numtext::valnum(n);
  digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
  const std::size_t t = digits.size();
  if (t == 0) return " ";

  static char expansao[1024];
  Out out(expansao);
  const char fracao[3] = {t == 1 ? '0' : digits[t - 2], digits[t - 1], '\0'};
  const std::string_view cents(fracao, 2);
  if (t > 2) {
    const std::string_view integer = digits.substr(0, t - 2);
    const std::string_view words = numtext::valorextenso(integer);
    out.append(words);
    const bool de = words.size() > 3 && (ends_with_any_case(words, "\xF5" "es") ||
                                         ends_with_any_case(words, "\xE3o"));
    out.append(de ? " de " : " ");
    out.append(integer == "1" ? rs : rp);
  }
  if (cents == "00") return out.finish();
  if (out.size() > 0) out.append(" e ");
  out.append(numtext::valorextenso(cents)).append(" ").append(cents == "01" ? cs : cp);
  return out.finish();
}

}  // namespace
}  // namespace korvel

KORVEL_EXPORT const char* KORVEL32_CALL VALOREXTENSO(const char* n) {
  return korvel::numtext::valorextenso(n).data();
}
KORVEL_EXPORT const char* KORVEL32_CALL EXTENSOMOEDA(const char* n, const char* rs, const char* rp,
                                                     const char* cs, const char* cp) {
  return korvel::extensomoeda(n, rs, rp, cs, cp);
}
