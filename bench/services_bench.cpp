// The file services against what they must at least do. PESQUISA reads
// line 10 and line 100,000 of a 100,000-line file: both cost about one
// open, read and close of the file (the baseline), where reading up to
// the line on every call (the rescan row) grows with the line number.
// LKUPTAB and LKUPCOLS find hits at the first and the last of 700 rows,
// and misses, at about the cost of touching their arguments once.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "compare.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLines = 100000;
constexpr int kRows = 700;

// The files, in a temporary folder removed when the program ends.
struct Files {
  fs::path dir;
  std::string lines, tab, cols;

  Files() {
    std::string tmpl = (fs::temp_directory_path() / "korvel-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    dir = tmpl;
    lines = (dir / "lines.txt").string();
    tab = (dir / "tab.txt").string();
    cols = (dir / "cols.txt").string();
    std::ofstream l(lines, std::ios::binary);
    for (int i = 1; i <= kLines; ++i) l << "record " << i << " of the print run\r\n";
    std::ofstream t(tab, std::ios::binary), c(cols, std::ios::binary);
    for (int i = 1; i <= kRows; ++i) {
      t << "\"C" << i << "\",\"value of code " << i << "\"\r\n";
      c << "C" << i << ",first " << i << ",\"second, " << i << "\",third\r\n";
    }
    l.close();
    // PESQUISA checks a file changed within the file system's timestamp
    // granularity again on every call; a print run's files are older.
    std::this_thread::sleep_for(std::chrono::milliseconds(3100));
  }
  ~Files() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

Files& files() {
  static Files f;
  return f;
}

void* export_named(const char* name) {
  void* lib = korvel_bench::library();
  void* anchor = lib ? dlsym(lib, "NUMPARAM") : nullptr;
  return anchor ? korvel_harness::resolve(lib, name, anchor) : nullptr;
}

void call_export(benchmark::State& state, const char* name, std::vector<std::string> texts) {
  void* fn = export_named(name);
  if (!fn) {
    state.SkipWithError("not exported");
    return;
  }
  std::vector<std::string_view> views(texts.begin(), texts.end());
  std::vector<korvel_harness::Block> args;
  for (auto v : views) args.emplace_back(v);
  // Once before timing: tables load and the line index is built on first use.
  korvel_harness::invoke(fn, args);
  for (auto _ : state) benchmark::DoNotOptimize(korvel_harness::invoke(fn, args));
}

// Opens the file, reads `upto` lines of it and closes it.
void read_lines(benchmark::State& state, int upto) {
  const std::string& name = files().lines;
  char line[2048];
  for (auto _ : state) {
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) {
      state.SkipWithError("cannot open the line file");
      return;
    }
    for (int i = 0; i < upto && std::fgets(line, sizeof line, f); ++i) benchmark::DoNotOptimize(line);
    std::fclose(f);
  }
}

void touch_arguments(benchmark::State& state, std::vector<std::string> texts) {
  std::vector<korvel_harness::Block> args;
  for (const auto& t : texts) args.emplace_back(t);
  korvel_bench::copy_arguments(state, args);
}

void add(const std::string& name, const std::string& baseline) {
  korvel_bench::extra_ratio_rows().push_back({name, baseline});
}

// Registered before main runs the benchmarks; the files are made then.
const bool registered = [] {
  const Files& f = files();
  const std::string open_read_close = "fopen+fgets+fclose (line 1)";
  benchmark::RegisterBenchmark(open_read_close.c_str(), read_lines, 1);
  benchmark::RegisterBenchmark("rescan: fgets to line 100,000", read_lines, kLines);
  benchmark::RegisterBenchmark("PESQUISA (line 10 of 100,000)", call_export, "PESQUISA",
                               std::vector<std::string>{f.lines, "10"});
  benchmark::RegisterBenchmark("PESQUISA (line 100,000 of 100,000)", call_export, "PESQUISA",
                               std::vector<std::string>{f.lines, std::to_string(kLines)});
  add("PESQUISA (line 10 of 100,000)", open_read_close);
  add("PESQUISA (line 100,000 of 100,000)", open_read_close);
  add("rescan: fgets to line 100,000", open_read_close);

  struct Lookup {
    const char *fn, *label, *code, *arg, *file;
  };
  const Lookup lookups[] = {
      {"LKUPTAB", "hit, row 1 of 700", "C1", "1", "tab"},
      {"LKUPTAB", "hit, row 700 of 700", "C700", "1", "tab"},
      {"LKUPTAB", "miss", "C9999", "1", "tab"},
      {"LKUPCOLS", "hit, row 1 of 700", "C1", "2", "cols"},
      {"LKUPCOLS", "hit, row 700 of 700", "C700", "2", "cols"},
      {"LKUPCOLS", "miss", "C9999", "2", "cols"},
  };
  for (const Lookup& l : lookups) {
    std::string name = std::string(l.fn) + " (" + l.label + ")";
    std::string baseline = std::string("strlen+memcpy (") + l.fn + " " + l.label + ")";
    std::vector<std::string> args = {std::string(l.file) == "tab" ? f.tab : f.cols, l.code, l.arg};
    benchmark::RegisterBenchmark(name.c_str(), call_export, l.fn, args);
    benchmark::RegisterBenchmark(baseline.c_str(), touch_arguments, args);
    add(name, baseline);
  }
  return true;
}();

}  // namespace
