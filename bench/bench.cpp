// Time per call of a few hot functions, each beside a baseline that only
// measures and copies the same arguments (strlen plus memcpy), so one run
// gives how many times dearer a call is than touching its input once; two
// of them also beside a plain loop that gives the same answer; and the
// korvel command's batch throughput beside cat of the same file.
// Functions are found by name in the shared library, as a host finds them;
// a name the library does not export yet is reported and skipped.
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "compare.h"
#include "reference_loops.h"
#include "support/harness.h"
#include "throughput.h"

namespace korvel_bench {

void copy_arguments(benchmark::State& state, const std::vector<korvel_harness::Block>& args) {
  char copy[512];
  for (auto _ : state) {
    for (const auto& a : args) {
      benchmark::DoNotOptimize(a.get());
      std::size_t n = std::strlen(a.get());
      std::memcpy(copy, a.get(), n + 1);
      benchmark::DoNotOptimize(copy);
      benchmark::ClobberMemory();
    }
  }
}

}  // namespace korvel_bench

namespace {

struct Case {
  const char* name;   // export
  const char* label;  // what the argument is
  std::vector<std::string_view> args;
};

const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      {"WMOD10", "47-digit field", {"23790504004188234700300000100105555100000012345"}},
      {"WMOD11", "43 digits", {"2379123456789012345678901234567890123456789"}},
      {"MAIMIN", "40-character name", {"MARIA DA CONCEICAO DOS SANTOS E SILVA DE"}},
      {"NUMPARAM", "\"wmod10\"", {"wmod10"}},
      {"WMOD10DV1", "16 digits", {"1234567890123456"}},
      {"WDVM11C9", "20 digits", {"12345678901234567890"}},
      {"WMOD97", "31 digits", {"1234567890123456789012345678901"}},
      {"GFATVENC2", "29052022, 15/03/2026", {"29052022", "15/03/2026"}},
      {"DSEMANA2000", "15/03/2026", {"15/03/2026"}},
      {"DTEXTENSO", "05031999, capital initial", {"05031999", "1"}},
      {"MOISLONG", "\"8\"", {"8"}},
      {"SHIFTDT", "12/25/2024 + 10 days, form 6", {"12/25/2024", "2", "6", "10"}},
      {"BARC128TT", "\"AB12345678cd\"", {"AB12345678cd", "0", "0"}},
      {"BARC128TT", "44-digit slip barcode", {"00191138700001234560000002345678000001234517", "0", "0"}},
      {"I2OF5", "44 digits", {"00191138700001234560000002345678000001234517", "44"}},
      {"EAN13", "12 digits", {"590123412345"}},
      {"MASCARA", "123456, ZZZ.ZZ9,99", {"123456", "ZZZ.ZZ9,99"}},
      {"MASCARA", "11 digits, 9(3).9(3).9(3)-9(2)", {"12345678901", "9(3).9(3).9(3)-9(2)"}},
      {"EXTCAD", "item 4 of 6", {"ALFA;BETA;GAMA;DELTA;EPSILON;ZETA", ";", "4"}},
      {"INDEX", "38 characters, found at 27", {"RUA DAS FLORES 123 APTO 45 BLOCO B CEP", "BLOCO"}},
      {"RTRIMM", "40-character field", {"MARIA DA SILVA                          "}},
      {"VALOREXTENSO", "1234567", {"1234567"}},
      {"VALOREXTENSO", "15 digits", {"123456789012345"}},
      {"VALOREXTENSO", "57 digits", {"123456789012345678901234567890123456789012345678901234567"}},
      {"EXTENSOMOEDA", "123456, reais and centavos", {"123456", "real", "reais", "centavo", "centavos"}},
      {"NUM2WORD", "1234.56", {"1234.56"}},
      // Both steps; the operands it writes back are the ones it was given.
      {"CALC", "1234.56 * 1 * 1", {"1234.56", "*", "1", "*", "1"}},
      {"ADDSTR", "18 digits", {"123456789012345678", "987654321098765432", "18"}},
      {"SUBSTR", "18 digits", {"987654321098765432", "123456789012345678", "18"}},
      {"DIGPRE", "four account fields", {"12345678901", "2345", "1234567890", "98765"}},
      {"GFATVENC", "15/03/2026", {"15/03/2026"}},
      {"DSEMANA", "15/03/26", {"15/03/26"}},
      {"MESEXTENSO", "\"3\", upper case", {"3", "2"}},
      {"MINMAI", "40-character name", {"maria da concei\xE7\xE3o dos santos e silva"}},
      {"EAN8", "7 digits", {"9638507", "7"}},
      {"MODUPC", "11 digits", {"03600029145"}},
      {"CODBAR", "11 digits, font 10", {"03600029145", "10"}},
      {"COD128A", "\"ABC-1234\"", {"ABC-1234", "8"}},
      {"BAR128B", "\"AB12345678cd\"", {"AB12345678cd", "0", "1"}},
      {"WMOD10D13", "12 digits", {"590123412345"}},
  };
  return table;
}

// A function beside a plain loop of our own that gives the same answer.
struct LoopCase {
  const char* name;  // export, with the argument of its row in cases()
  const char* loop_label;
  const char* (*loop)(char*);
};

const std::vector<LoopCase>& loop_cases() {
  static const std::vector<LoopCase> table = {
      {"WMOD10", "plain Luhn loop", korvel_bench::luhn_loop},
      {"MAIMIN", "single-pass loop", korvel_bench::name_style_loop},
  };
  return table;
}

const Case* find_case(std::string_view name) {
  for (const auto& c : cases())
    if (c.name == name) return &c;
  return nullptr;
}

using korvel_bench::library;

std::string title(const Case& c) { return std::string(c.name) + " (" + c.label + ")"; }
std::string baseline_title(const Case& c) { return "strlen+memcpy (" + std::string(c.label) + ")"; }
std::string loop_title(const LoopCase& l) {
  return std::string(l.loop_label) + " (" + find_case(l.name)->label + ")";
}

void call(benchmark::State& state, void* fn, const Case& c) {
  auto args = korvel_harness::prepare(c.name, c.args);
  if (!korvel_harness::writes_in_place(c.name)) {
    for (auto _ : state) benchmark::DoNotOptimize(korvel_harness::invoke(fn, args));
    return;
  }
  // A function that writes into its arguments gets them back before every
  // call (one copy of each, as much as the baseline does), so each call
  // takes the same path as the first.
  for (auto _ : state) {
    for (const auto& a : args) std::memcpy(a.get(), a.text().c_str(), a.text().size() + 1);
    benchmark::DoNotOptimize(korvel_harness::invoke(fn, args));
  }
}

void baseline(benchmark::State& state, const Case& c) {
  korvel_bench::copy_arguments(state, korvel_harness::prepare(c.name, c.args));
}

// The console report as usual, then the tables of ratios. With
// --benchmark_repetitions each benchmark's time is the median of its
// repetitions (the reported median when only aggregates are reported).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& r : runs) {
      // The registered name, without the "/real_time" or "/repeats:" parts.
      const std::string& name = r.run_name.function_name;
      if (r.run_type == Run::RT_Iteration) runs_[name].push_back(r.GetAdjustedRealTime());
      else if (r.aggregate_name == "median") median_[name] = r.GetAdjustedRealTime();
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-48s %10s %12s %8s\n", "function", "ns/call", "baseline ns", "ratio");
    for (const auto& c : cases()) row(title(c), baseline_title(c));
    for (const auto& r : korvel_bench::extra_ratio_rows()) row(r.name, r.baseline);
    std::printf("\n%-48s %10s %12s %8s\n", "function beside a loop of the same answer",
                "ns/call", "loop ns", "ratio");
    for (const auto& l : loop_cases()) row(title(*find_case(l.name)), loop_title(l));
    korvel_bench::report_throughput([this](const std::string& n) { return time(n); });
    if (korvel_bench::comparisons().empty()) return;
    std::printf("\n%-46s %10s %-34s %10s %8s\n", "ours", "ns/call", "theirs", "ns/call",
                "faster");
    for (const auto& c : korvel_bench::comparisons()) {
      double o = time(c.ours), t = time(c.theirs);
      if (o < 0 || t < 0) {
        std::printf("%-46s %10s\n", c.ours.c_str(), "not run (filtered out or not exported)");
        continue;
      }
      std::printf("%-46s %10.1f %-34s %10.1f %7.1fx\n", c.ours.c_str(), o, c.theirs.c_str(), t,
                  o > 0 ? t / o : 0.0);
    }
  }

 private:
  // The time of a benchmark in its own unit, or a negative value when it did not run.
  double time(const std::string& name) const {
    if (auto m = median_.find(name); m != median_.end()) return m->second;
    auto r = runs_.find(name);
    if (r == runs_.end() || r->second.empty()) return -1;
    std::vector<double> v = r->second;
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }

  void row(const std::string& subject, const std::string& baseline) const {
    double f = time(subject), b = time(baseline);
    if (f < 0 || b < 0) {
      std::printf("%-40s %10s\n", subject.c_str(), "not run (filtered out or not exported)");
      return;
    }
    std::printf("%-40s %10.1f %12.1f %8.2f\n", subject.c_str(), f, b, b > 0 ? f / b : 0.0);
  }

  std::map<std::string, std::vector<double>> runs_;
  std::map<std::string, double> median_;
};

// The loops are there to be compared with: they must give the library's answers.
bool loops_agree(void* lib, void* anchor) {
  bool ok = true;
  for (const auto& l : loop_cases()) {
    void* fn = korvel_harness::resolve(lib, l.name, anchor);
    const Case* c = find_case(l.name);
    if (!fn || !c) continue;
    auto a = korvel_harness::prepare(c->name, c->args);
    auto b = korvel_harness::prepare(c->name, c->args);
    std::string want = korvel_harness::invoke(fn, a);
    std::string got = l.loop(b[0].get());
    if (want != got) {
      std::fprintf(stderr, "%s answers \"%s\" but the %s \"%s\"\n", l.name, want.c_str(),
                   l.loop_label, got.c_str());
      ok = false;
    }
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  void* lib = library();
  if (!lib) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  void* anchor = dlsym(lib, "NUMPARAM");
  for (const auto& c : cases()) {
    void* fn = anchor ? korvel_harness::resolve(lib, c.name, anchor) : nullptr;
    if (!fn) continue;
    benchmark::RegisterBenchmark(title(c).c_str(), call, fn, c)->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark(baseline_title(c).c_str(), baseline, c)
        ->Unit(benchmark::kNanosecond);
  }
  if (!loops_agree(lib, anchor)) return 1;
  for (const auto& l : loop_cases())
    benchmark::RegisterBenchmark(loop_title(l).c_str(), call,
                                 reinterpret_cast<void*>(l.loop), *find_case(l.name))
        ->Unit(benchmark::kNanosecond);
  korvel_bench::register_throughput();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
