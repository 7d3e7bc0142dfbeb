#include "frame/catalogue.h"

#include <algorithm>

namespace korvel {

namespace {

// Every exported function and the number of arguments it takes.
constexpr CatalogueEntry kCatalogue[] = {
    {"ADDSTR", 3},
    {"ALIGN", 2},
    {"ALINHA", 2},
    {"ANCHBOT", 5},
    {"ANCHOR", 5},
    {"ANCHTOP", 5},
    {"ASC", 1},
    {"BAR128B", 3},
    {"BARC128TT", 3},
    {"BARC128XER", 1},
    {"CALC", 5},
    {"CDIGIT", 1},
    {"CESPE", 1},
    {"CHANGECHAR", 3},
    {"CHG", 1},
    {"CHR", 1},
    {"COD128A", 2},
    {"CODBAR", 2},
    {"CODEWN", 1},
    {"COMPLABLANC", 2},
    {"COMPLENG", 2},
    {"CONTACAR", 2},
    {"CONVW2X", 1},
    {"CONVX2W", 1},
    {"DAYWEEK", 1},
    {"DECODEWN", 1},
    {"DELTADT", 2},
    {"DIGINT", 2},
    {"DIGPRE", 4},
    {"DIVISION", 3},
    {"DIVSTR", 2},
    {"DSEMANA", 1},
    {"DSEMANA2000", 1},
    {"DTEXTENSO", 2},
    {"EAN13", 1},
    {"EAN8", 2},
    {"EXTCAD", 3},
    {"EXTENSOMOEDA", 5},
    {"FMSDT1", 2},
    {"GETSTR", 3},
    {"GFATVENC", 1},
    {"GFATVENC2", 2},
    {"GRAVAJRN", 4},
    {"GRAVAUDIT", 3},
    {"HORA", 0},
    {"I2OF5", 2},
    {"I2OF5C", 2},
    {"IMPREL", 5},
    {"INDEX", 2},
    {"INSBRANCO", 2},
    {"INSCAR", 3},
    {"ISZIPCODE", 1},
    {"JUL2NORMAL", 1},
    {"LEFT0", 1},
    {"LEFTSTARS", 1},
    {"LENG", 1},
    {"LKUPCOLS", 3},
    {"LKUPTAB", 3},
    {"LOSNOM", 1},
    {"LOWCAD", 2},
    {"LOWER", 1},
    {"LTRIMM", 1},
    {"MAIMIN", 1},
    {"MAIMINS", 1},
    {"MAIMINT", 1},
    {"MASCARA", 2},
    {"MASCARADIR", 2},
    {"MESEXTENSO", 2},
    {"MICRCHKDGT", 1},
    {"MINMAI", 1},
    {"MOD10EVEN", 1},
    {"MOD10ODD", 1},
    {"MOD11", 1},
    {"MODUPC", 1},
    {"MOISLONG", 1},
    {"MULTSTR", 2},
    {"NOVL", 1},
    {"NUM2WORD", 1},
    {"NUMPARAM", 1},
    {"PADLEFT", 2},
    {"PESQUISA", 2},
    {"RESEARCH", 2},
    {"RIGHT", 2},
    {"ROUND", 2},
    {"RTRIMM", 1},
    {"SCOLOGR", 5},
    {"SHIFTDT", 4},
    {"SNOOZE", 1},
    {"SOMADATA1", 2},
    {"SOMADATA7", 2},
    {"STDTM", 1},
    {"SUBSTR", 3},
    {"SUR8NUM", 1},
    {"TAMCPO", 1},
    {"TESTFLD", 4},
    {"TILT", 4},
    {"ULTCAD", 2},
    {"UNESAISIE", 4},
    {"UPLOW", 1},
    {"UPPER", 1},
    {"VALNUM", 1},
    {"VALOREXTENSO", 1},
    {"VIRGULA", 1},
    {"WAFF", 3},
    {"WAVERT", 4},
    {"WBB11A", 1},
    {"WBRA11", 1},
    {"WDVM11", 1},
    {"WDVM11C9", 1},
    {"WDVM11CEN", 1},
    {"WDVM11CR", 1},
    {"WDVM11ED", 1},
    {"WDVM11HS", 1},
    {"WDVM11P", 1},
    {"WDVM11SAN", 1},
    {"WDVMAIIP", 1},
    {"WDVMT", 1},
    {"WGERAVB", 1},
    {"WGERAVD", 1},
    {"WMOD10", 1},
    {"WMOD10173", 1},
    {"WMOD10BNSP", 1},
    {"WMOD10D13", 1},
    {"WMOD10DV1", 1},
    {"WMOD10PS", 1},
    {"WMOD11", 1},
    {"WMOD7319", 1},
    {"WMOD97", 1},
    {"WMODCEP", 1},
    {"WSTAT", 1},
    {"ZTIME", 1},
};

static_assert(std::size(kCatalogue) == 131);

}  // namespace

std::span<const CatalogueEntry> catalogue() { return kCatalogue; }

// The table is in name order, so a binary search finds the one entry that
// can be equal; no prefix or trimmed form ever matches.
constexpr bool in_name_order() {
  for (std::size_t i = 1; i < std::size(kCatalogue); ++i)
    if (!(kCatalogue[i - 1].name < kCatalogue[i].name)) return false;
  return true;
}
static_assert(in_name_order());

const CatalogueEntry* find_in_catalogue(std::string_view name) {
  const CatalogueEntry* end = std::end(kCatalogue);
  const CatalogueEntry* e = std::lower_bound(
      std::begin(kCatalogue), end, name,
      [](const CatalogueEntry& entry, std::string_view n) { return entry.name < n; });
  return e != end && e->name == name ? e : nullptr;
}

}  // namespace korvel
