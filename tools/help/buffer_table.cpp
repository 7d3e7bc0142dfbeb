/*
 * Answers which functions write a given result buffer, from one constant table. answer_buffer
 * resolves a textual buffer field to a table entry, and writers_of splits that entry's writer list
 * into names and routes. Both hand out pointers or views instead of copies; those taken from the
 * table stay valid for the whole run, as it and its literals have static storage. The writer lists
 * are parsed text, so their punctuation matters when a row is edited.
 */
#include "help/buffer_table.h"

namespace korvel_tool {

namespace {

// Every result buffer of the library and the functions that write it, as
// their answer or as a work area ("through" names the routine that does).
constexpr BufferUse kBuffers[] = {
    {"Commfunc", "mod10resp", 2, "WMOD10"},
    {"Commfunc", "mod11resp", 2, "WMOD11"},
    {"Commfunc", "dvm11resp", 2, "WDVM11"},
    {"Commfunc", "dvmresp", 2, "WDVMT"},
    {"Commfunc", "rstr", 19, "ADDSTR, SUBSTR"},
    {"Commfunc", "bufstr", 512, "GETSTR, ASC, CHR, LTRIMM, RTRIMM"},
    {"frfunc", "buffresp", 257, "LEFTSTARS, LEFT0"},
    {"frfunc", "mod97resp", 34, "WMOD97"},
    {"frfunc", "cabbuff", 257, "COMPLABLANC"},
    {"frfunc", "s8nbuff", 9, "SUR8NUM"},
    {"frfunc", "rtbuff", 257, "RIGHT"},
    {"frfunc", "moisbuff", 17, "MOISLONG"},
    {"Imprel", "ret", 2, "IMPREL"},
    {"PrintK32", "bufcad", 256, "EXTCAD, MAIMINT, WMOD10PS"},
    {"PrintK32", "cadsai", 512, "CONVW2X"},
    {"PrintK32", "destino", 256, "COD128A, INSBRANCO, INSCAR"},
    {"PrintK32", "s_aux", 2, "COD128A (through mod103)"},
    {"PrintK32", "bufstr", 140, "TAMCPO"},
    {"Korvel32", "cdg", 10, "CDIGIT"},
    {"Korvel32", "buffstr", 512, "ALIGN"},
    {"Korvel32", "bufcad", 512,
     "ALINHA, BAR128B, BARC128TT, BARC128XER, CHANGECHAR, CHG, CONTACAR, CONVX2W, DIVSTR, "
     "DSEMANA, DSEMANA2000, DTEXTENSO, HORA, JUL2NORMAL, LOSNOM, LOWCAD, MAIMIN, MAIMINS, "
     "MASCARA (also through ltrim), MASCARADIR, MESEXTENSO, MINMAI, MULTSTR, NOVL, NUMPARAM, "
     "PADLEFT, SOMADATA1, SOMADATA7, ULTCAD, VALNUM, WDVM11C9, WDVM11CEN, WDVM11CR, WMOD10173, "
     "WMOD10BNSP, WMOD10D13, WMOD10DV1, WMOD7319, WMODCEP, EAN8 (through mod10_ean), "
     "EAN13 (through WMOD10D13), EXTENSOMOEDA (through VALNUM), GRAVAJRN (through PADLEFT)"},
    {"Korvel32", "bufcad2", 512, "BARC128XER, EAN13, WMOD10DV1, WMOD10BNSP"},
    {"Korvel32", "bstring", 101, "VIRGULA"},
    {"Korvel32", "bra11resp", 2, "WBRA11, WDVM11SAN"},
    {"Korvel32", "valorresp", 15, "GFATVENC, GFATVENC2, WGERAVB, WGERAVD"},
    {"Korvel32", "mod11resp", 2, "MOD11, WBB11A, WDVM11ED, WDVM11HS"},
    {"Korvel32", "psaida", 100, "DECODEWN"},
    {"Korvel32", "resp", 2, "WDVM11P, WDVMAIIP, MASCARA, MASCARADIR"},
    {"Korvel32", "destX", 512, "MASCARA, MASCARADIR"},
    {"Korvel32", "bufstr", 512,
     "ANCHBOT, ANCHOR, ANCHTOP, CODEWN, COMPLENG, DELTADT, DIVISION, EAN8, FMSDT1, I2OF5, "
     "I2OF5C, ISZIPCODE, LENG, LKUPCOLS, ROUND, SHIFTDT, STDTM, TILT, ZTIME"},
    {"Korvel32", "respcesp", 27, "CESPE"},
    {"Korvel32", "respp", 2048, "PESQUISA"},
    {"Korvel32", "retorno", 1024, "VALOREXTENSO, EXTENSOMOEDA (through VALOREXTENSO)"},
    {"Korvel32", "presp", 3, "RESEARCH"},
    {"Korvel32", "mod10resp", 2, "DIGINT, LKUPTAB, MOD10EVEN, MOD10ODD, MODUPC, SNOOZE"},
    {"Korvel32", "strlkp", 100, "CALC, LKUPTAB, LOWER, MICRCHKDGT, NUM2WORD, UPLOW, UPPER"},
    {"Korvel32", "tfld", 2, "TESTFLD"},
    {"Korvel32", "slog", 2, "SCOLOGR"},
    {"Korvel32", "zind", 12, "INDEX"},
    {"Korvel32", "dig", 2, "DIGPRE"},
    {"Korvel32", "bcoderesp", 100, "CODBAR"},
};

}  // namespace

std::span<const BufferUse> buffer_table() { return kBuffers; }

// Cuts the list at each ", " and then each item at its first blank. "EAN8 (through mod10_ean)"
// gives the name "EAN8" and the route "through mod10_ean". A remark in brackets must therefore not
// contain ", " itself, or it would be split into two writers. An empty list gives an empty vector.
// The views point into the text behind b.writers, which must outlive the result.
std::vector<BufferWriter> writers_of(const BufferUse& b) {
  std::vector<BufferWriter> out;
  std::string_view rest = b.writers;
  while (!rest.empty()) {
    std::size_t comma = rest.find(", ");
    // For the last item comma is npos, and substr then takes everything that remains.
    std::string_view item = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 2);
    std::size_t blank = item.find(' ');
    BufferWriter w{item.substr(0, blank), {}};
    if (blank != std::string_view::npos) {
      // "(through routine)" or "(also through routine)"
      std::string_view how = item.substr(blank + 1);
      // Only a complete pair of brackets is removed; other text after the name is kept as it
      // stands.
      if (how.size() >= 2 && how.front() == '(' && how.back() == ')')
        how = how.substr(1, how.size() - 2);
      w.how = how;
    }
    out.push_back(w);
  }
  return out;
}

// Looks up by name and, when given, module. "bufcad (Korvel32)" finds one entry; a bare "bufcad"
// matches both PrintK32 and Korvel32 and gives null, while a bare "cdg" is unique and is found. An
// empty field matches no name and also gives null.
const BufferUse* answer_buffer(std::string_view field) {
  // "name (Module)", possibly followed by more words; or a bare name that
  // only one module has.
  std::string_view name = field.substr(0, field.find_first_of(" ;,"));
  std::string_view module;
  // The module counts only when " (" follows the name directly; after any other separator the
  // lookup goes by name alone.
  if (field.substr(name.size()).starts_with(" (")) {
    std::size_t close = field.find(')', name.size());
    if (close == std::string_view::npos) return nullptr;
    module = field.substr(name.size() + 2, close - name.size() - 2);
  }
  // The scan goes on after a match, because only a full pass shows that the name is unique. Each
  // module and name pair must stay unique in the table, or even a qualified field would give null.
  const BufferUse* found = nullptr;
  for (const auto& b : kBuffers) {
    if (b.name != name || (!module.empty() && b.module != module)) continue;
    if (found) return nullptr;  // a name of several modules needs its module
    found = &b;
  }
  return found;
}

}  // namespace korvel_tool
