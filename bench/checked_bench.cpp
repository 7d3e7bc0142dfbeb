// The checked interface beside the export it calls: korvel_call of WMOD10
// on the 47-digit field (the name looked up, the argument copied, the
// checks run and the answer copied out) against the export's own call.
#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "compare.h"
#include "korvel.h"

namespace korvel_bench {

namespace {

// Times WMOD10 through the checked interface, one call at a time and in bulk, beside the export
// itself. Each benchmark looks up its entry points in the shared library when it runs and skips
// itself if one is missing; otherwise it opens a session, makes its timed calls in it and frees it
// at the end. The static initializer at the bottom registers the benchmarks before main runs and
// pairs two of them with baselines for the table of ratios. The interleaved benchmark reports its
// own medians, on stderr and as counters.
constexpr const char* kField = "23790504004188234700300000100105555100000012345";

// The checked interface's calls, found in the library by name; false,
// and the benchmark skipped, when it has none.
struct CheckedCalls {
  // decltype takes the signature from korvel.h without using the function itself, so the pointer
  // type follows the header while the address comes only from dlsym.
  decltype(&korvel_session_new) session_new =
      reinterpret_cast<decltype(&korvel_session_new)>(dlsym(library(), "korvel_session_new"));
  decltype(&korvel_session_free) session_free =
      reinterpret_cast<decltype(&korvel_session_free)>(dlsym(library(), "korvel_session_free"));
  decltype(&korvel_call) call = reinterpret_cast<decltype(&korvel_call)>(dlsym(library(), "korvel_call"));
  // Callers must return at once on false, because any of the three pointers may then be null.
  bool found(benchmark::State& state) const {
    if (session_new && session_free && call) return true;
    state.SkipWithError("the library has no checked interface");
    return false;
  }
};

void checked_wmod10(benchmark::State& state) {
  const CheckedCalls api;
  if (!api.found(state)) return;
  korvel_session* s = api.session_new();
  const char* args[] = {kField};
  char out[16];
  std::size_t len = 0;
  for (auto _ : state) {
    int status = api.call(s, "WMOD10", args, 1, out, sizeof out, &len);
    benchmark::DoNotOptimize(status);
    benchmark::DoNotOptimize(out);
  }
  // Looks at the last call's answer only, outside the timed loop. len starts at 0, so out is not
  // read unless a call reported one character.
  if (len != 1 || out[0] != '7') state.SkipWithError("korvel_call gave another answer than the export");
  api.session_free(s);
}

// A million items of WMOD10 in bulk calls, timed per item, beside a
// million single checked calls.
constexpr std::size_t kItems = 1 << 20;

void bulk_wmod10(benchmark::State& state) {
  auto session_new = reinterpret_cast<decltype(&korvel_session_new)>(dlsym(library(), "korvel_session_new"));
  auto session_free = reinterpret_cast<decltype(&korvel_session_free)>(dlsym(library(), "korvel_session_free"));
  auto many = reinterpret_cast<decltype(&korvel_call_many)>(dlsym(library(), "korvel_call_many"));
  if (!session_new || !session_free || !many) {
    state.SkipWithError("the library has no bulk call");
    return;
  }
  korvel_session* s = session_new();
  // A million pointers to the same text: the array is full size, but the digits read are always
  // the same 47 bytes.
  std::vector<const char*> args(kItems, kField);
  constexpr std::size_t kChunk = 4096;
  // Two bytes an item: the one-digit answer and its terminator.
  std::vector<char> out(kChunk * 2);
  std::vector<std::size_t> offsets(kChunk + 1);
  std::vector<int> statuses(kChunk);
  for (auto _ : state) {
    for (std::size_t at = 0; at < kItems;) {
      std::size_t done = 0;
      many(s, "WMOD10", 1, args.data() + at, kChunk, out.data(), out.size(), offsets.data(),
           statuses.data(), &done);
      // Moves on by the number of items the call reports as done. With whole chunks, 1048576 /
      // 4096 makes 256 calls an iteration.
      at += done;
    }
    benchmark::DoNotOptimize(out.data());
  }
  if (out[0] != '7' || statuses[0] != KORVEL_OK) state.SkipWithError("the bulk call gave another answer");
  state.SetItemsProcessed(static_cast<long long>(state.iterations() * kItems));
  session_free(s);
}

// Makes as many calls per iteration as bulk_wmod10 handles items, so the ratio of the two
// iteration times is also the ratio per item.
void single_million(benchmark::State& state) {
  const CheckedCalls api;
  if (!api.found(state)) return;
  korvel_session* s = api.session_new();
  const char* args[] = {kField};
  char out[16];
  std::size_t len = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kItems; ++i) {
      int status = api.call(s, "WMOD10", args, 1, out, sizeof out, &len);
      benchmark::DoNotOptimize(status);
      benchmark::DoNotOptimize(out);
    }
  }
  state.SetItemsProcessed(static_cast<long long>(state.iterations() * kItems));
  api.session_free(s);
}

}  // namespace

// The least an AVX2 pass can do for WMOD10's answer (weighted_bench.cpp).
const char* avx2_floor(const char* cad);

namespace {

// One million WMOD10 items five ways, timed in turn round after round so
// that each way meets the same state of the machine: single checked calls,
// korvel_call_many, korvel_call_packed, the export called in a loop, and
// the vector floor. The items are 47-digit fields, 4096 of them cycled;
// the bulk ways take them 4096 at a time.
void five_ways(benchmark::State& state) {
  const CheckedCalls api;
  if (!api.found(state)) return;
  auto many = reinterpret_cast<decltype(&korvel_call_many)>(dlsym(library(), "korvel_call_many"));
  auto packed = reinterpret_cast<decltype(&korvel_call_packed)>(dlsym(library(), "korvel_call_packed"));
  auto wmod10 = reinterpret_cast<const char* (*)(const char*)>(dlsym(library(), "WMOD10"));
  if (!many || !packed || !wmod10) {
    state.SkipWithError("the library has no bulk calls");
    return;
  }
  // The vector floor runs only on a processor that has AVX2; elsewhere its instructions would
  // fault.
  const bool floor = __builtin_cpu_supports("avx2");
  constexpr std::size_t kChunk = 4096;
  std::vector<std::string> fields(kChunk);
  // A fixed seed gives the same digits on every run, so runs can be compared with each other.
  unsigned long long x = 88172645463325252ULL;
  for (std::string& f : fields)
    for (int i = 0; i < 47; ++i) {
      x ^= x << 13;
      x ^= x >> 7;
      x ^= x << 17;
      f += static_cast<char>('0' + x % 10);
    }
  std::vector<const char*> args;
  std::string pack;
  for (const std::string& f : fields) {
    // These pointers stay valid only while fields is neither resized nor changed, so it must be
    // complete before this loop.
    args.push_back(f.c_str());
    // Each field is followed by its terminator, 48 bytes an item and 196608 for the chunk.
    pack.append(f) += '\0';
  }
  korvel_session* s = api.session_new();
  std::vector<char> out(kChunk * 2);
  std::vector<std::size_t> offsets(kChunk + 1);
  std::vector<int> statuses(kChunk);
  char one[16];
  std::size_t len = 0;
  std::string want;  // every way's answers must be the export's
  for (const char* a : args) want += wmod10(a);
  auto check = [&](const char* way) {
    std::string got;
    // Takes one character per item, found through its offset, so the comparison with want relies
    // on WMOD10 answering with a single digit.
    for (std::size_t i = 0; i < kChunk; ++i) got += out[offsets[i]];
    if (got != want) state.SkipWithError((std::string(way) + " gave other answers than the export").c_str());
  };

  using Clock = std::chrono::steady_clock;
  const char* names[] = {"single korvel_call", "korvel_call_many", "korvel_call_packed", "export loop",
                         "AVX2 floor"};
  constexpr int kWays = 5;
  std::vector<double> times[kWays];  // ns per item, one per round
  for (auto _ : state) {
    for (int way = 0; way < kWays; ++way) {
      // Leaves times[4] empty, so its median stays 0 and the report below drops both its row and
      // its ratio.
      if (way == 4 && !floor) continue;
      const auto t0 = Clock::now();
      // 256 rounds of 4096 items make exactly kItems, which is what the division by kItems below
      // relies on.
      for (std::size_t round = 0; round < kItems / kChunk; ++round) {
        switch (way) {
          case 0:
            for (std::size_t i = 0; i < kChunk; ++i) {
              int st = api.call(s, "WMOD10", &args[i], 1, one, sizeof one, &len);
              benchmark::DoNotOptimize(st);
              benchmark::DoNotOptimize(one);
            }
            break;
          case 1:
            many(s, "WMOD10", 1, args.data(), kChunk, out.data(), out.size(), offsets.data(),
                 statuses.data(), nullptr);
            break;
          case 2:
            packed(s, "WMOD10", 1, pack.data(), pack.size(), kChunk, out.data(), out.size(),
                   offsets.data(), statuses.data(), nullptr);
            break;
          case 3:
            for (std::size_t i = 0; i < kChunk; ++i) benchmark::DoNotOptimize(wmod10(args[i]));
            break;
          case 4:
            for (std::size_t i = 0; i < kChunk; ++i) benchmark::DoNotOptimize(avx2_floor(args[i]));
            break;
        }
        benchmark::ClobberMemory();
      }
      const auto ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
      times[way].push_back(ns / kItems);
      // Checked after the clock has been read, so the comparison costs the measured way nothing.
      // Both bulk ways write to the same out and offsets, so each must be checked before the next
      // one runs.
      if (way == 1) check("korvel_call_many");
      if (way == 2) check("korvel_call_packed");
    }
  }
  api.session_free(s);
  double median[kWays] = {};
  for (int way = 0; way < kWays; ++way) {
    auto& t = times[way];
    if (t.empty()) continue;
    std::sort(t.begin(), t.end());
    // The middle of the sorted times: with the 9 iterations set at registration, t[4], with four
    // rounds on either side. One disturbed round therefore hardly moves the result.
    median[way] = t[t.size() / 2];
    state.counters[std::string("ns/item ") + names[way]] = median[way];
  }
  std::fprintf(stderr, "\nWMOD10, 1M items of 47 digits, %zu interleaved rounds (median ns per item):\n",
               times[0].size());
  for (int way = 0; way < kWays; ++way) {
    if (median[way] <= 0) continue;
    // With medians of 60 ns for single calls, 15 for this way and 5 for the floor, the row shows
    // 4.00x and 3.00x. Without a floor the last figure is 0.00x.
    std::fprintf(stderr, "  %-20s %7.2f ns   single/this %5.2fx   this/floor %5.2fx\n", names[way],
                 median[way], median[0] / median[way], median[4] > 0 ? median[way] / median[4] : 0.0);
  }
}

// Initializing this constant is what runs the registrations. The list of ratio rows is a
// function-local static, created on first use, so the order in which files are initialized does
// not matter.
const bool registered = [] {
  benchmark::RegisterBenchmark("WMOD10 1M items five ways, interleaved", five_ways)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(9);
  benchmark::RegisterBenchmark("korvel_call_many WMOD10, 1M items", bulk_wmod10)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("korvel_call WMOD10, 1M calls", single_million)
      ->Unit(benchmark::kMillisecond);
  // Both names must match the registered ones exactly, since the report finds times by name. It
  // divides them as they stand, so both benchmarks must keep the same unit: 10 ms beside 40 ms
  // gives 0.25.
  extra_ratio_rows().push_back({"korvel_call_many WMOD10, 1M items", "korvel_call WMOD10, 1M calls"});
  benchmark::RegisterBenchmark("korvel_call WMOD10 (47-digit field)", checked_wmod10)
      ->Unit(benchmark::kNanosecond);
  // The baseline is the row that bench.cpp titles from its table, name and label together;
  // changing the label there breaks this pairing.
  extra_ratio_rows().push_back({"korvel_call WMOD10 (47-digit field)", "WMOD10 (47-digit field)"});
  return true;
}();

}  // namespace

}  // namespace korvel_bench
