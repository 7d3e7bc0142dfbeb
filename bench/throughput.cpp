/*
 * Writes two input files once, a run of WMOD10 calls and a run of slips' typed lines, then times
 * whole shell commands that read them. A Run's template passes through command_line, which fills
 * in the paths, and run_shell, which executes it once per iteration. Registration and the closing
 * report share only the text that title builds, so a run's time is found again by that text. The
 * report sets each korvel run beside a cat of the same input.
 */
#include "throughput.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace korvel_bench {

namespace {

namespace fs = std::filesystem;

constexpr long kLines = 100000;
constexpr int kDigits = 47;

// A template may also hold %4, the typed-line file, which is_slip_run takes as the mark of a slip
// run. The single quotes keep a path with blanks one shell word.
struct Run {
  const char* title;
  const char* shell;  // %1 the command, %2 the input, %3 the output
};

constexpr Run kBatchFile{"korvel --batch > file", "'%1' --batch '%2' > '%3'"};
constexpr Run kCatFile{"cat > file", "cat '%2' > '%3'"};
constexpr Run kBatchPipe{"korvel --batch | cat > file", "'%1' --batch '%2' | cat > '%3'"};
constexpr Run kCatPipe{"cat | cat > file", "cat '%2' | cat > '%3'"};
constexpr Run kCheckedFile{"korvel --batch --check > file", "'%1' --batch --check '%2' > '%3'"};
// The same number of slips' typed lines, read and checked in one process.
constexpr Run kSlipFile{"korvel slip read --batch > file", "'%1' slip read --batch '%4' --ref 01/01/2026 > '%3'"};
constexpr Run kSlipJsonFile{"korvel slip read --batch --json > file",
                            "'%1' slip read --batch '%4' --ref 01/01/2026 --json > '%3'"};
constexpr Run kCatSlips{"cat slips > file", "cat '%4' > '%3'"};

bool is_slip_run(const Run& r) { return std::string(r.shell).find("%4") != std::string::npos; }

std::string title(const Run& r) {
  return std::string(r.title) + " (" + std::to_string(kLines) + (is_slip_run(r) ? " typed lines)" : " WMOD10 lines)");
}

// A typed line's field digit: weights 2, 1 from the right, a product
// above 9 counting its two digits.
char mod10(const std::string& s) {
  // 237933812 gives, from the right, 4+1+7+3+6+9+5+3+4 = 42, so the digit is 8. The outer % 10
  // turns a 10 into 0 when the sum is a multiple of ten.
  int sum = 0, w = 2;
  for (auto it = s.rbegin(); it != s.rend(); ++it, w = 3 - w) {
    const int p = (*it - '0') * w;
    sum += p / 10 + p % 10;
  }
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// The barcode's general digit: weights 2..9 from the right, 11 minus the
// remainder, 0, 10 and 11 giving 1.
char general(const std::string& s) {
  int sum = 0, w = 2;
  for (auto it = s.rbegin(); it != s.rend(); ++it, w = w == 9 ? 2 : w + 1) sum += (*it - '0') * w;
  // The remainder is 0 to 10, so d is 1 to 11 and only 10 and 11 need replacing: a remainder of 1
  // gives '1', one of 9 gives '2'.
  const int d = 11 - sum % 11;
  return d >= 10 ? '1' : static_cast<char>('0' + d);
}

// The print run, written once into a folder of its own.
const fs::path& folder() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("korvel-bench-" + std::to_string(::getpid()));
    fs::create_directories(d);
    std::ofstream out(d / "run.txt", std::ios::binary);
    unsigned long long x = 88172645463325252ULL;  // xorshift: the same digits every run
    std::string line;
    for (long i = 0; i < kLines; ++i) {
      line = "WMOD10\t";
      for (int k = 0; k < kDigits; ++k) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        line += static_cast<char>('0' + x % 10);
      }
      out << line << '\n';
    }
    // Valid slips' typed lines: varied free fields and amounts, factors
    // from 1000 on, under the header that names their column.
    std::ofstream slips(d / "slips.tsv", std::ios::binary);
    // The generator's state carries on from the first file, so changing kLines or kDigits changes
    // these slips too.
    slips << "line\n";
    std::string digits;
    for (long i = 0; i < kLines; ++i) {
      digits.clear();
      for (int k = 0; k < 35; ++k) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        digits += static_cast<char>('0' + x % 10);
      }
      // 43 digits, the barcode without its general digit: 4 fixed, a factor from 1000 to 9999, 10
      // of amount and 25 of free field. The typed line regroups them as 10 + 11 + 11 + 1 + 14 = 47
      // digits, the factor and amount last.
      const std::string body = "2379" + std::to_string(1000 + x % 9000) + digits.substr(0, 10) + digits.substr(10);
      const std::string free = body.substr(18);
      const std::string f1 = body.substr(0, 4) + free.substr(0, 5), f2 = free.substr(5, 10), f3 = free.substr(15, 10);
      slips << f1 << mod10(f1) << f2 << mod10(f2) << f3 << mod10(f3) << general(body) << body.substr(4, 14) << '\n';
    }
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(folder(), ec);
    });
    // Both streams close on return, so the files are complete before a command reads them.
    return d;
  }();
  return dir;
}

std::string command_line(const Run& r) {
  std::string s = r.shell;
  // Replaces every occurrence, searching from the start each time, so a value must not contain its
  // own key.
  auto put = [&s](const std::string& key, const std::string& value) {
    for (std::size_t at; (at = s.find(key)) != std::string::npos;) s.replace(at, key.size(), value);
  };
  put("%1", KORVEL_COMMAND_PATH);
  put("%2", (folder() / "run.txt").string());
  put("%3", (folder() / "out.txt").string());
  put("%4", (folder() / "slips.tsv").string());
  return s;
}

void run_shell(benchmark::State& state, const Run& r) {
  // Built before the loop, because the first call to folder writes the inputs and that must stay
  // out of the timing.
  const std::string cmd = command_line(r);
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError(("failed: " + cmd).c_str());
      break;
    }
}

}  // namespace

void register_throughput() {
  if (!fs::exists(KORVEL_COMMAND_PATH)) return;
  // The work happens in child processes, so wall time is measured; this process's CPU time would
  // miss it.
  for (const Run* r : {&kBatchFile, &kCatFile, &kBatchPipe, &kCatPipe, &kCheckedFile, &kSlipFile, &kSlipJsonFile, &kCatSlips})
    benchmark::RegisterBenchmark(title(*r).c_str(), run_shell, *r)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

void report_throughput(const std::function<double(const std::string&)>& time_of) {
  std::printf("\n%-50s %12s %10s %8s\n", "batch throughput", "calls/s", "cat ms", "ratio");
  for (const auto& [batch, cat] : {std::pair{&kBatchFile, &kCatFile}, {&kBatchPipe, &kCatPipe}, {&kCheckedFile, &kCatFile},
                                   {&kSlipFile, &kCatSlips}, {&kSlipJsonFile, &kCatSlips}}) {
    double b = time_of(title(*batch)), c = time_of(title(*cat));
    // Zero counts as not run as well, which keeps both divisions below defined.
    if (b <= 0 || c <= 0) {
      std::printf("%-50s %12s\n", title(*batch).c_str(), "not run (filtered out or no command)");
      continue;
    }
    // Times are milliseconds for the whole file: 50 against cat's 10 prints 2000000 calls a second
    // and a ratio of 5.00.
    std::printf("%-50s %12.0f %10.2f %8.2f\n", title(*batch).c_str(), kLines / (b / 1000), c, b / c);
  }
  // The checked batch beside the export batch, both to a file.
  const double checked = time_of(title(kCheckedFile)), plain = time_of(title(kBatchFile));
  if (checked > 0 && plain > 0)
    std::printf("%-50s %12.0f %10s %8.2f\n", "korvel --batch --check / korvel --batch",
                kLines / (checked / 1000), "", checked / plain);
}

}  // namespace korvel_bench
