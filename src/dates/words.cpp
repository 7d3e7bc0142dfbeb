// Dates in words: Portuguese month names and whole dates in three letter
// cases, and French month names.
#include <cstring>
#include <string_view>

#include "dates/calendar.h"
#include "frame/session.h"
#include "frame/export.h"
#include "frame/letters.h"
#include "frame/numbers.h"
#include "frame/out.h"
#include "text/text.h"

namespace korvel {
namespace {

// Portuguese month names in lower case (code page 1252), each in a fixed
// ten-byte slot; slot 0 is a blank for the month "00".
constexpr char extenso1[13][10] = {" ",       "janeiro",  "fevereiro", "mar\xE7o", "abril",
                                   "maio",    "junho",    "julho",     "agosto",   "setembro",
                                   "outubro", "novembro", "dezembro"};

// French month names in code page 850, as the printers of the French
// documents expect: 0x82 is e-acute, 0x96 u-circumflex.
constexpr const char* moislong_tab[12] = {
    "janvier", "f\x82vrier", "mars",      "avril",   "mai",      "juin",
    "juillet", "ao\x96t",    "septembre", "octobre", "novembre", "d\x82" "cembre"};

// Letter case of a month name: 2 all upper case, 3 as stored, any other
// value capital initial.
constexpr long kUpper = 2;
constexpr long kAsStored = 3;

// A ten-byte copy of slot m in the letter case of formato. The name
// styler answers in bufcad, so the name is taken back into the copy
// before the caller writes its answer there.
void month_in_case(char (&nome)[10], long m, long formato) {
  std::memcpy(nome, extenso1[m], sizeof nome);
  if (formato == kAsStored) return;
  if (formato == kUpper) {
    for (char& c : nome) c = upper_letter(c);
    return;
  }
  Out(nome).append(text::maimin(nome)).finish();
}

const char* dtextenso(const char* cad, const char* formato) {
  // The layout is DDMMYYYY; nothing past its eight characters is read.
  // Day and year are copied first: cad may be an earlier answer in the
  // bufcad that the case functions overwrite.
  std::string_view arg = arg_view(cad, 8);
  char dia[3], ano[5];
  std::string_view day(dia, Out(dia).append(field(arg, 0, 2)).size());
  std::string_view year(ano, Out(ano).append(field(arg, 4, 4)).size());
  long form = read_long(formato);
  long m = read_long(field(arg, 2, 2));
  // A month outside the table prints the blank of month 00.
  if (m < 0 || m > 12) m = 0;
  char nome[10];
  month_in_case(nome, m, form);
  std::string_view de = form == kUpper ? " DE " : " de ";
  Out out(current().Korvel32.bufcad);
  out.clear();
  out.append(day).append(de).append(nome).append(de).append(year);
  return out.finish();
}

const char* mesextenso(const char* cad, const char* formato) {
  long m = read_long(cad);
  if (m < 1 || m > 12) return blank();
  char nome[10];
  month_in_case(nome, m, read_long(formato));
  Out out(current().Korvel32.bufcad);
  out.clear();
  return out.append(nome).finish();
}

const char* moislong(const char* NumeroMois) {
  std::string_view arg(NumeroMois);
  const long long m = scan_int(arg).value_or(0);
  if (m < 1 || m > 12) {
    // Copied first: the argument may be an earlier answer in moisbuff.
    char shown[8];
    std::string_view head(shown, Out(shown).append(arg.substr(0, 7)).size());
    return Out(current().frfunc.moisbuff).append("Invalide:").append(head).finish();
  }
  return answer(current().frfunc.moisbuff, moislong_tab[m - 1]);
}

}  // namespace
}  // namespace korvel

KORVEL_EXPORT const char* KORVEL32_CALL DTEXTENSO(const char* cad, const char* formato) {
  return korvel::dtextenso(cad, formato);
}
KORVEL_EXPORT const char* KORVEL32_CALL MESEXTENSO(const char* cad, const char* formato) {
  return korvel::mesextenso(cad, formato);
}
KORVEL_EXPORT const char* KORVEL32_CALL MOISLONG(const char* NumeroMois) {
  return korvel::moislong(NumeroMois);
}
