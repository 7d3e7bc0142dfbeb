// Reading and checking a slip's typed line beside one WMOD10 call on its
// 47 digits: the reading checks three modulus-10 field digits and the
// modulus-11 general digit, places the due date, writes the amount, the
// barcode, the printed line and the font text, so a few passes over the
// digits is what it should cost. Both are called through the library
// loaded by name, with the typed line as a paste gives it.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <string>

#include "compare.h"
#include "korvel.h"

namespace {

using SessionNew = korvel_session* (*)();
using SessionFree = void (*)(korvel_session*);
using SlipRead = int (*)(korvel_session*, const char*, const char*, korvel_slip*);
using Wmod10 = const char* (*)(const char*);

const std::string kPrinted = "23793.38128 60000.000004 00000.000042 2 13860000012345";
const std::string kDigits = "23793381286000000000400000000042213860000012345";
// The same line as a paste may give it: blanks for dots, fields on lines.
const std::string kPasted = "23793 38128\n60000 000004\n00000 000042\n2 13860000012345";

void slip_read(benchmark::State& state, const std::string* text, const char* ref) {
  auto fn = reinterpret_cast<SlipRead>(dlsym(korvel_bench::library(), "korvel_slip_read"));
  auto make = reinterpret_cast<SessionNew>(dlsym(korvel_bench::library(), "korvel_session_new"));
  auto release = reinterpret_cast<SessionFree>(dlsym(korvel_bench::library(), "korvel_session_free"));
  if (!fn || !make || !release) {
    state.SkipWithError("korvel_slip_read is not exported");
    return;
  }
  korvel_session* s = make();
  korvel_slip slip;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fn(s, text->c_str(), ref, &slip));
    benchmark::ClobberMemory();
  }
  release(s);
  if (!slip.valid) state.SkipWithError(slip.problems[0]);
}

void wmod10(benchmark::State& state) {
  auto fn = reinterpret_cast<Wmod10>(dlsym(korvel_bench::library(), "WMOD10"));
  if (!fn) {
    state.SkipWithError("WMOD10 is not exported");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(fn(kDigits.c_str()));
    benchmark::ClobberMemory();
  }
}

const bool registered = [] {
  const std::string base = "WMOD10 (47 digits)";
  const std::string with_ref = "korvel_slip_read (typed line, --ref given)";
  const std::string today = "korvel_slip_read (typed line, today)";
  const std::string pasted = "korvel_slip_read (typed line pasted on lines, --ref given)";
  benchmark::RegisterBenchmark(base.c_str(), wmod10)->Unit(benchmark::kNanosecond);
  benchmark::RegisterBenchmark(with_ref.c_str(), slip_read, &kPrinted, "15/03/2026")->Unit(benchmark::kNanosecond);
  benchmark::RegisterBenchmark(today.c_str(), slip_read, &kPrinted, nullptr)->Unit(benchmark::kNanosecond);
  benchmark::RegisterBenchmark(pasted.c_str(), slip_read, &kPasted, "15/03/2026")->Unit(benchmark::kNanosecond);
  for (const std::string* row : {&with_ref, &today, &pasted}) korvel_bench::extra_ratio_rows().push_back({*row, base});
  return true;
}();

}  // namespace
