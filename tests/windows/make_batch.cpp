// Writes the batch that the Windows DLLs and the Linux library must answer
// byte for byte alike: one call per line for every seed of the fuzz corpus
// and every call that the test tables spell out with literal arguments,
// each argument passed through the harness policy (no long waits, files
// only in the fixture directory), for every function the library exports.
//
//   korvel_make_batch LIBRARY CORPUS_DIR TESTS_DIR OUT_DIR
//
// OUT_DIR/batch.txt is the batch (for korvel --raw --batch), OUT_DIR/files/
// holds the files the calls read (copy it to a fresh directory and run
// the batch there), and OUT_DIR/clock-lines.txt lists the answer lines
// that come from the clock, to be compared by their form only.
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "frame/catalogue.h"
#include "support/batch_calls.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;
using korvel_batch::Call;

// Texts on which two systems' runtimes may part: numbers past 32 and 64
// bits (a long has 32 bits on Windows), what the number conversions and
// formatting make of exponents, infinities, halves and signs, blanks,
// bytes above 0x7F, dates before 1970 and after 3000 (the ends of the
// Windows runtime's local time), and a long run. Each takes the place of
// one argument of a seed, in turn.
constexpr std::string_view kProbes[] = {
    "",  "0", "-1", "2147483647", "2147483648", "-2147483649", "4294967296",
    "9223372036854775808", "99999999999999999999", "1e400", "-1e-400", "1e60", "inf", "nan",
    "0x1A", "0.5", "2.5", "-2.5", "1234567.125", "12.345.678,90", "  42", "+7", "\xE3\xC7\xFF",
    "12/25/1965", "25/12/1965", "12/31/3001", "31/12/3001", "01/01/0001", "-40000",
    "999999999999999999999999999999999999999999999999999999999999",
};

// Functions whose answer is the time of the call.
constexpr std::string_view kClockReaders[] = {"DELTADT", "FMSDT1", "HORA", "ZTIME"};

template <std::size_t N>
bool among(const std::string_view (&names)[N], std::string_view name) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// One batch argument: printable ASCII as it is, every other byte and the
// backslash as \xNN, so the line means the same bytes on every system.
std::string escape_argument(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char buf[5];
      std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(c));
      out += buf;
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: korvel_make_batch LIBRARY CORPUS_DIR TESTS_DIR OUT_DIR\n";
    return 2;
  }
  void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    std::cerr << "cannot load " << argv[1] << ": " << dlerror() << "\n";
    return 1;
  }
  std::set<Call> calls;
  // Probed: each function's first seed (small numbers) and its last (in
  // the function's own layout, where it has one).
  std::map<std::string, std::pair<Call, Call>> ends;
  for (const Call& c : korvel_batch::read_seeds(argv[2])) {
    calls.insert(c);
    auto [at, first] = ends.try_emplace(c.name, c, c);
    if (!first) at->second.second = c;
  }
  std::vector<Call> bases;
  for (const auto& [name, pair] : ends) {
    bases.push_back(pair.first);
    bases.push_back(pair.second);
  }
  for (const Call& c : bases) {
    for (std::size_t i = 0; i < c.args.size(); ++i)
      for (auto probe : kProbes) {
        Call p = c;
        p.args[i] = probe;
        calls.insert(p);
      }
  }
  korvel_batch::harvest_tests(argv[3], calls);

  fs::path out = fs::absolute(argv[4]);
  fs::remove_all(out);
  fs::create_directories(out / "files");
  std::ofstream batch(out / "batch.txt", std::ios::binary);
  std::ofstream clock(out / "clock-lines.txt", std::ios::binary);
  fs::current_path(out / "files");  // where the policy writes the files read

  // In catalogue order, each function's calls together; the library
  // keeps state from line to line, alike on every system.
  long line = 0;
  for (const Call& c : calls) {
    if (!dlsym(lib, c.name.c_str())) continue;  // not built yet
    std::vector<std::string_view> texts(c.args.begin(), c.args.end());
    std::vector<korvel_harness::Block> blocks = korvel_harness::prepare(c.name, texts);
    batch << c.name;
    for (const auto& b : blocks) batch << '\t' << escape_argument(b.text());
    batch << '\n';
    ++line;
    if (among(kClockReaders, c.name)) clock << line << '\n';
  }
  std::cerr << line << " calls written to " << (out / "batch.txt").string() << "\n";
  return batch && clock ? 0 : 1;
}
