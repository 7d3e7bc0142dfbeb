// Names, state codes and print helpers.
#include <array>
#include <cstring>
#include <string_view>

#include "frame/session.h"
#include "frame/export.h"
#include "frame/out.h"
#include "text/args.h"
#include "text/text.h"

namespace korvel::text {
namespace {

// State codes; an entry's position, from 1, is its number. The last is
// never searched: it is also the answer when no other code is found.
constexpr std::array<std::string_view, 22> vuf = {
    "AL", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT",
    "PA", "PB", "PE", "PR", "RJ", "RN", "RS", "SC", "SE", "SP", "TO",
};

// Compound given names, searched in this order: an earlier entry found
// anywhere in the name wins over a later one.
constexpr const char* losnmv[] = {
    "ANA LUISA",    "ANA CLAUDIA",        "ANA BEATRIZ",    "MARIA AMELIA",     "MARIA ANTONIA",
    "MARIA DO CARMO", "MARIA JOSE",       "JOSE MAURO",     "JOSE PAULO",       "JOSE ROBERTO",
    "JOAO PAULO",   "JOAO ROBERTO",       "JOAO MARIA",     "ANA PAULA",        "ANA LUCIA",
    "ANA MARIA",    "ANA LUZIA",          "ANA LUIZA",      "ANA CAROLINA",     "ANA LETICIA",
    "MARIA DA CONCEICAO", "MARIA DA GRACA", "MARIA FERNANDA", "MARIA DO ROSARIO", "MARIA DO SOCORRO",
    "JOSE MARIA",   "JOSE AUGUSTO",       "JOSE ANTONIO",   "JOSE CARLOS",      "JOAO PEDRO",
};
constexpr std::size_t nvlos = std::size(losnmv);
// Stops the build when a name is added or lost without the count being changed.
static_assert(nvlos == 30);

// Answers the 1-based number in two digits: "AL" is "01", "SP" is "21". Nothing found falls to the
// last entry, "TO", which gives "22" for "TO" and for any unknown code alike.
const char* novl(const char* uf) {
  int found = state_index(uf);
  std::size_t number = (found < 0 ? vuf.size() - 1 : static_cast<std::size_t>(found)) + 1;
  return Out(current().Korvel32.bufcad).append_padded(number, 2).finish();
}

// A compound name is answered straight from the static table and leaves the caller's text alone;
// otherwise the text is modified and the answer lies in bufcad. The match ignores word limits:
// "ROSANA PAULA" answers "ANA PAULA".
const char* losnom(char* cad) {
  for (const char* name : losnmv)
    if (std::strstr(cad, name)) return name;
  // The first word, split off in the caller's text.
  char* word = cad + std::strspn(cad, " ");
  if (*word == '\0') return answer(current().Korvel32.bufcad, "");
  std::size_t len = std::strcspn(word, " ");
  // Overwrites the blank after the word, or the terminator itself when the word ends the text.
  word[len] = '\0';
  // Moved, since the caller's text may be an earlier answer still lying in bufcad.
  return answer_moved(current().Korvel32.bufcad, arg_view(word, kLongBound));
}

const char* cespe(const char* cad) {
  char c = cad[0];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  // Digits and letters share the columns: "2" and "c" both give two blanks and a "1". Anything
  // else counts as column 0.
  int at = is_digit(c) ? c - '0' : (c >= 'A' && c <= 'Z') ? c - 'A' : 0;
  Out out(current().Korvel32.respcesp);
  for (int i = 0; i < at; ++i) out.put(' ');
  return out.put('1').finish();
}

const char* tilt(const char* cad, const char* linha) {
  std::size_t len = bounded_len(cad, 98);
  long long p = read_long(linha);
  Out out(current().Korvel32.bufstr);
  // The test for p >= 1 must precede the cast, which would make a negative position huge.
  if (p >= 1 && static_cast<std::size_t>(p) <= len) out.put(cad[p - 1]);
  return out.finish();
}

// Five digits, optionally a hyphen and four more characters.
const char* iszipcode(const char* c1) {
  char s1[99];
  std::string_view text = take(s1, c1, 98);
  std::size_t first = text.find_first_not_of(' ');
  // A text of blanks becomes an empty view that still points into s1.
  text = first == std::string_view::npos
             ? text.substr(text.size())
             : text.substr(first, text.find_last_not_of(' ') + 1 - first);
  // The size is tested first so that the five-character view and text[5] stay within the text.
  // What follows the hyphen is not looked at: "12345-ABCD" is "Y", "12345 6789" is "N".
  bool ok = (text.size() == 5 || text.size() == 10) &&
            std::string_view(text.data(), 5).find_first_not_of("0123456789") == std::string_view::npos &&
            (text.size() == 5 || text[5] == '-');
  return answer(current().Korvel32.bufstr, ok ? "Y" : "N");
}

}  // namespace

// Table order decides, not the place in the text: "SPAL" gives "AL", index 0.
int state_index(std::string_view uf) {
  for (std::size_t i = 0; i + 1 < vuf.size(); ++i)
    if (uf.find(vuf[i]) != std::string_view::npos) return static_cast<int>(i);
  return -1;
}

// The index is not checked and must be from 0 to 21; the -1 of state_index() must not reach it.
std::string_view state_code(int index) { return vuf[static_cast<std::size_t>(index)]; }

}  // namespace korvel::text

namespace t = korvel::text;

KORVEL_EXPORT const char* KORVEL32_CALL NOVL(const char* uf) { return t::novl(uf); }
// Takes a writable text, because losnom() may end it after its first word.
KORVEL_EXPORT const char* KORVEL32_CALL LOSNOM(char* cad) { return t::losnom(cad); }
KORVEL_EXPORT const char* KORVEL32_CALL CESPE(const char* cad) { return t::cespe(cad); }
KORVEL_EXPORT const char* KORVEL32_CALL TILT(const char* cad, const char*, const char*,
                                             const char* linha) {
  return t::tilt(cad, linha);
}
KORVEL_EXPORT const char* KORVEL32_CALL ISZIPCODE(const char* c1) { return t::iszipcode(c1); }
