// Amounts in words beside ICU's rule-based spell-out of the same numbers,
// in Brazilian Portuguese and in English. ICU starts from the same digit
// text and ends with 8-bit text, as a host would need. ICU spells nothing
// beyond 64 bits: for the 57-digit number it writes the digits in groups,
// which is still the work it does for that number. Ours are the rows of
// the table in bench.cpp.
#include <benchmark/benchmark.h>
#include <unicode/bytestream.h>
#include <unicode/fieldpos.h>
#include <unicode/fmtable.h>
#include <unicode/locid.h>
#include <unicode/rbnf.h>
#include <unicode/unistr.h>

#include <string>
#include <vector>

#include "compare.h"

namespace {

struct Spelling {
  const char* ours;      // title of the row in bench.cpp's table
  const char* language;  // ICU's locale
  const char* country;
  const char* theirs;
  std::vector<const char*> numbers;  // spelt one after another in one call
};

// EXTENSOMOEDA's "123456" is two numbers in words, 1234 and 56; NUM2WORD's
// "1234.56" is compared with the whole part alone.
const std::vector<Spelling>& spellings() {
  static const std::vector<Spelling> table = {
      {"VALOREXTENSO (1234567)", "pt", "BR", "ICU pt-BR spell-out (1234567)", {"1234567"}},
      {"VALOREXTENSO (15 digits)", "pt", "BR", "ICU pt-BR spell-out (15 digits)",
       {"123456789012345"}},
      {"VALOREXTENSO (57 digits)", "pt", "BR", "ICU pt-BR spell-out (57 digits)",
       {"123456789012345678901234567890123456789012345678901234567"}},
      {"EXTENSOMOEDA (123456, reais and centavos)", "pt", "BR", "ICU pt-BR spell-out (1234, 56)",
       {"1234", "56"}},
      {"NUM2WORD (1234.56)", "en", "US", "ICU en-US spell-out (1234)", {"1234"}},
  };
  return table;
}

void icu_spellout(benchmark::State& state, const Spelling& sp) {
  UErrorCode status = U_ZERO_ERROR;
  icu::RuleBasedNumberFormat format(icu::URBNF_SPELLOUT, icu::Locale(sp.language, sp.country),
                                    status);
  if (U_FAILURE(status)) {
    state.SkipWithError("ICU has no spell-out rules for this locale");
    return;
  }
  char out[1024];
  icu::FieldPosition pos;
  for (auto _ : state) {
    for (const char* n : sp.numbers) {
      icu::Formattable value(icu::StringPiece(n), status);
      icu::UnicodeString text;
      format.format(value, text, pos, status);
      icu::CheckedArrayByteSink sink(out, sizeof out - 1);
      text.toUTF8(sink);
      out[sink.NumberOfBytesAppended()] = '\0';
      benchmark::DoNotOptimize(out);
    }
  }
  if (U_FAILURE(status)) state.SkipWithError(u_errorName(status));
}

const int registered = [] {
  for (const Spelling& sp : spellings()) {
    benchmark::RegisterBenchmark(sp.theirs, icu_spellout, sp)->Unit(benchmark::kNanosecond);
    korvel_bench::comparisons().push_back({sp.ours, sp.theirs});
  }
  return 0;
}();

}  // namespace
