// Whole numbers of up to 57 digits, and money amounts with the caller's
// currency and cent words, in Brazilian Portuguese words (code page 1252).
#include <algorithm>
#include <array>
#include <string_view>

#include "frame/session.h"
#include "frame/export.h"
#include "frame/numbers.h"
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
constexpr Word kDe = "de ", kJoinCents = " e ";

constexpr std::size_t kMaxDigits = 57;  // 19 groups of three

std::string_view fixed_answer(std::string_view text) {
  return std::string_view(answer(current().Korvel32.retorno, text), text.size());
}

bool significant(char c) { return c >= '1' && c <= '9'; }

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

// The words of a number as they are assembled: into retorno, slot by slot,
// as VALOREXTENSO leaves it; for EXTENSOMOEDA also straight into its
// answer, each word with its blank copied exactly, since what that array
// holds past its text is the caller's earlier answer.
struct Montagem {
  Out retorno{current().Korvel32.retorno};
  Out* also = nullptr;

  template <std::size_t S>
  void put(const numtext::BasicWord<S>& w) {
    numtext::put(retorno, w);
    if (also) numtext::put(*also, w);
  }
  void drop(std::size_t n) {
    retorno.truncate(retorno.size() - n);
    if (also) also->truncate(also->size() - n);
  }
  // retorno's text ends without the blank after its last word.
  std::string_view finish() {
    retorno.truncate(retorno.size() - 1);
    return std::string_view(retorno.finish(), retorno.size());
  }
};

constexpr std::size_t kNoDigit = 0, kTooLong = 100;

// The words of group grupo, of value valor, with the "e" that joins the
// last group with words to the others when it is below 100 or whole
// hundreds. Inlined, as what follows, so that the writers' lengths stay
// in registers across the copies.
[[gnu::always_inline]] inline void put_group(Montagem& montagem, std::size_t grupo, int valor,
                                             bool joined) {
  if (joined && (valor < 100 || valor % 100 == 0)) montagem.put(kE);
  montagem.put(kGrupos[static_cast<std::size_t>(valor)]);  // n_grupo(g, montagem)
  if (valor == 1) {
    if (grupo >= 3) {
      montagem.put(nomes1[grupo]);
    } else if (grupo == 2) {
      montagem.drop(3);  // the "um " just written: 1000 is "mil"
      montagem.put(kMil);
    }
  } else if (valor >= 2) {
    montagem.put(nomes[grupo]);
  }
}

// The words of the count digits at d (1 to 57 of them, the first
// significant). Answers the group whose words end the text: from 3 on it
// ends with its scale word.
[[gnu::always_inline]] inline std::size_t assemble_digits(const char* d, std::size_t count,
                                                          Montagem& montagem) {
  const std::size_t n_grupos = (count + 2) / 3;
  std::size_t last = count - 1;
  while (d[last] == '0') --last;  // stops at the first digit at the latest
  const std::size_t ultgrupo = (count - 1 - last) / 3 + 1;

  // The first group has the digits the others leave, 1 to 3.
  const char* g = d + count - 3 * (n_grupos - 1);
  int valor = 0;
  for (const char* p = d; p < g; ++p) valor = 10 * valor + (*p - '0');
  put_group(montagem, n_grupos, valor, false);
  for (std::size_t grupo = n_grupos - 1; grupo >= ultgrupo; --grupo, g += 3) {
    valor = (g[0] - '0') * 100 + (g[1] - '0') * 10 + (g[2] - '0');
    put_group(montagem, grupo, valor, grupo == ultgrupo);
  }
  return ultgrupo;
}

// Assembles the words of the number whose digits are those of n. Answers
// as assemble_digits, or kNoDigit / kTooLong having written nothing.
[[gnu::always_inline]] inline std::size_t assemble(std::string_view n, Montagem& montagem) {
  std::size_t i = 0;
  while (i < n.size() && !significant(n[i])) ++i;
  if (i == n.size()) return kNoDigit;

  // Every digit from the first significant one on, the others dropped.
  char digits[kMaxDigits];
  digits[0] = n[i];
  std::size_t count = 1;
  for (std::size_t j = i + 1; j < n.size(); ++j) {
    if (!is_digit(n[j])) continue;
    if (count == kMaxDigits) return kTooLong;
    digits[count++] = n[j];
  }
  return assemble_digits(digits, count, montagem);
}

}  // namespace

namespace numtext {

std::string_view valorextenso(std::string_view n) {
  Montagem montagem;
  switch (assemble(n, montagem)) {
    case kNoDigit: return fixed_answer("zero");
    case kTooLong: return fixed_answer("");
    default: return montagem.finish();
  }
}

}  // namespace numtext

namespace {

// The words of a money amount: the whole part's in retorno, then the
// cents' (VALOREXTENSO's answers for each), and the phrase in expansao.
const char* extensomoeda(const char* n, const char* rs, const char* rp, const char* cs,
                         const char* cp) {
  std::string_view digits = numtext::valnum(n);
  digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
  const std::size_t t = digits.size();
  if (t == 0) return " ";

  char (&expansao)[1024] = current().numtext.expansao;
  Out out(expansao);
  if (t > 2) {
    // The whole part starts with a significant digit: it has words unless
    // it is too long. Ending with a scale word of the millions or above
    // ("milh\xE3o", "milh\xF5es" and so on), it takes " de " before the currency word.
    Montagem montagem{Out(current().Korvel32.retorno), &out};
    const std::size_t last =
        t - 2 > kMaxDigits ? kTooLong : assemble_digits(digits.data(), t - 2, montagem);
    if (last == kTooLong) {
      fixed_answer("");
      out.put(' ');
    } else {
      montagem.finish();
      if (last >= 3) put(out, kDe);
    }
    out.append(t == 3 && digits[0] == '1' ? rs : rp);
  }
  const int cents = (t == 1 ? 0 : 10 * (digits[t - 2] - '0')) + (digits[t - 1] - '0');
  if (cents == 0) return out.finish();
  if (out.size() > 0) put(out, kJoinCents);
  Montagem montagem{Out(current().Korvel32.retorno), &out};
  put_group(montagem, 1, cents, false);
  montagem.finish();
  out.append(cents == 1 ? cs : cp);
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
