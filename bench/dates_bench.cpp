// Dates in words beside ICU's long date format on the same dates: our
// Portuguese dates beside pt-BR, our French month names beside fr-FR, and
// our month-first dates moved by days beside an ICU calendar that adds the
// days and formats en-US (the same "January 4, 2025" form). ICU starts from
// the same date texts and ends with 8-bit text, as a host would need.
#include <benchmark/benchmark.h>
#include <unicode/bytestream.h>
#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compare.h"
#include "support/harness.h"

namespace {

// The same eight dates, day first (DDMMYYYY).
constexpr std::string_view kDates[8] = {"05031999", "31122024", "01012000", "29022024",
                                        "15082026", "30061985", "11111911", "07091822"};
constexpr int kShiftDays = 10;

int number(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

std::string month_first(std::string_view ddmmyyyy) {
  return std::string(ddmmyyyy.substr(2, 2)) + "/" + std::string(ddmmyyyy.substr(0, 2)) + "/" +
         std::string(ddmmyyyy.substr(4, 4));
}

// One call of ours per iteration, through the eight dates in turn.
void ours(benchmark::State& state, const char* name,
          std::vector<std::string> (*args_of)(std::string_view)) {
  void* lib = korvel_bench::library();
  void* anchor = lib ? dlsym(lib, "NUMPARAM") : nullptr;
  void* fn = anchor ? korvel_harness::resolve(lib, name, anchor) : nullptr;
  if (!fn) {
    state.SkipWithError("not exported");
    return;
  }
  std::vector<std::vector<korvel_harness::Block>> calls;
  std::vector<std::vector<std::string>> texts;
  for (std::string_view d : kDates) texts.push_back(args_of(d));
  for (const auto& t : texts) calls.push_back(korvel_harness::prepare(name, {t.begin(), t.end()}));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(korvel_harness::invoke(fn, calls[i]));
    i = (i + 1) % calls.size();
  }
}

std::vector<std::string> dtextenso_args(std::string_view d) { return {std::string(d), "1"}; }
std::vector<std::string> moislong_args(std::string_view d) { return {std::string(d.substr(2, 2))}; }
std::vector<std::string> shiftdt_args(std::string_view d) {
  return {month_first(d), "2", "6", std::to_string(kShiftDays)};
}

// ICU's long date of the same date, from its text to UTF-8 bytes, with the
// days added first when add is set.
void icu_long_date(benchmark::State& state, const char* language, const char* country, bool add) {
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale(language, country);
  std::unique_ptr<icu::DateFormat> format(
      icu::DateFormat::createDateInstance(icu::DateFormat::kLong, locale));
  std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(locale, status));
  if (!format || U_FAILURE(status)) {
    state.SkipWithError("ICU has no long date format for this locale");
    return;
  }
  char out[128];
  std::size_t i = 0;
  for (auto _ : state) {
    std::string_view d = kDates[i];
    i = (i + 1) % 8;
    calendar->clear();
    calendar->set(number(d.substr(4, 4)), number(d.substr(2, 2)) - 1, number(d.substr(0, 2)));
    if (add) calendar->add(UCAL_DATE, kShiftDays, status);
    UDate when = calendar->getTime(status);
    icu::UnicodeString text;
    format->format(when, text);
    icu::CheckedArrayByteSink sink(out, sizeof out - 1);
    text.toUTF8(sink);
    out[sink.NumberOfBytesAppended()] = '\0';
    benchmark::DoNotOptimize(out);
  }
  if (U_FAILURE(status)) state.SkipWithError(u_errorName(status));
}

void compare(const std::string& ours_name, void (*ours_fn)(benchmark::State&),
             const std::string& theirs_name, void (*theirs_fn)(benchmark::State&)) {
  benchmark::RegisterBenchmark(ours_name.c_str(), ours_fn)->Unit(benchmark::kNanosecond);
  benchmark::RegisterBenchmark(theirs_name.c_str(), theirs_fn)->Unit(benchmark::kNanosecond);
  korvel_bench::comparisons().push_back({ours_name, theirs_name});
}

const int registered = [] {
  compare(
      "DTEXTENSO (8 dates, Portuguese words)",
      [](benchmark::State& s) { ours(s, "DTEXTENSO", dtextenso_args); },
      "ICU pt-BR long date (8 dates)",
      [](benchmark::State& s) { icu_long_date(s, "pt", "BR", false); });
  compare(
      "MOISLONG (8 dates' months, French)",
      [](benchmark::State& s) { ours(s, "MOISLONG", moislong_args); },
      "ICU fr-FR long date (8 dates)",
      [](benchmark::State& s) { icu_long_date(s, "fr", "FR", false); });
  compare(
      "SHIFTDT (8 dates + 10 days, form 6)",
      [](benchmark::State& s) { ours(s, "SHIFTDT", shiftdt_args); },
      "ICU en-US add 10 days, long date",
      [](benchmark::State& s) { icu_long_date(s, "en", "US", true); });
  return 0;
}();

}  // namespace
