// Amounts in words beside ICU's rule-based spell-out of the same numbers,
// in Brazilian Portuguese and in English. ICU writes into a UnicodeString
// that is reused between calls, so neither side pays for a conversion.
// ICU spells nothing beyond 64 bits: for the 57-digit number it writes the
// digits in groups, which is still the work it does for that number.
#include <benchmark/benchmark.h>
#include <unicode/fieldpos.h>
#include <unicode/fmtable.h>
#include <unicode/locid.h>
#include <unicode/rbnf.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "compare.h"

namespace {

struct Spelling {
  const char* ours;    // title of the row in bench.cpp's table
  const char* locale;  // "pt_BR" or "en_US"
  std::vector<const char*> numbers;  // spelt one after another in one call
};

// EXTENSOMOEDA's "123456" is two numbers in words, 1234 and 56; NUM2WORD's
// "1234.56" is compared with the whole part alone.
const std::vector<Spelling>& spellings() {
  static const std::vector<Spelling> table = {
      {"VALOREXTENSO (1234567)", "pt_BR", {"1234567"}},
      {"VALOREXTENSO (15 digits)", "pt_BR", {"123456789012345"}},
      {"VALOREXTENSO (57 digits)", "pt_BR",
       {"123456789012345678901234567890123456789012345678901234567"}},
      {"EXTENSOMOEDA (123456, reais and centavos)", "pt_BR", {"1234", "56"}},
      {"NUM2WORD (1234.56)", "en_US", {"1234"}},
  };
  return table;
}

struct Speller {
  std::unique_ptr<icu::RuleBasedNumberFormat> format;
  std::vector<icu::Formattable> numbers;
};

void spell(benchmark::State& state, const Speller* s) {
  icu::UnicodeString out;
  icu::FieldPosition pos;
  UErrorCode status = U_ZERO_ERROR;
  for (auto _ : state) {
    for (const auto& n : s->numbers) {
      out.remove();
      s->format->format(n, out, pos, status);
      benchmark::DoNotOptimize(out.getBuffer());
    }
  }
  if (U_FAILURE(status)) state.SkipWithError(u_errorName(status));
}

// Registered while the program starts, with the table's own benchmarks
// registered later by main.
const bool registered = [] {
  static std::vector<Speller> spellers;
  spellers.reserve(spellings().size());
  for (const Spelling& sp : spellings()) {
    UErrorCode status = U_ZERO_ERROR;
    Speller s;
    s.format = std::make_unique<icu::RuleBasedNumberFormat>(icu::URBNF_SPELLOUT,
                                                             icu::Locale(sp.locale), status);
    for (const char* n : sp.numbers) s.numbers.emplace_back(icu::StringPiece(n), status);
    if (U_FAILURE(status)) {
      std::fprintf(stderr, "ICU spell-out for %s not available: %s\n", sp.locale, u_errorName(status));
      continue;
    }
    std::string theirs = std::string("ICU spell-out ") + sp.locale + " (";
    for (std::size_t i = 0; i < sp.numbers.size(); ++i) theirs += (i ? ", " : "") + std::string(sp.numbers[i]).substr(0, 15);
    theirs += std::string(sp.numbers.front()).size() > 15 ? "...)" : ")";
    spellers.push_back(std::move(s));
    benchmark::RegisterBenchmark(theirs.c_str(), spell, &spellers.back())->Unit(benchmark::kNanosecond);
    korvel_bench::counterparts().push_back({sp.ours, theirs});
  }
  return true;
}();

}  // namespace
