// The checked interface beside the export it calls: korvel_call of WMOD10
// on the 47-digit field (the name looked up, the argument copied, the
// checks run and the answer copied out) against the export's own call.
#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <vector>

#include "compare.h"
#include "korvel.h"

namespace korvel_bench {

namespace {

constexpr const char* kField = "23790504004188234700300000100105555100000012345";

// The checked interface's calls, found in the library by name; false,
// and the benchmark skipped, when it has none.
struct CheckedCalls {
  decltype(&korvel_session_new) session_new =
      reinterpret_cast<decltype(&korvel_session_new)>(dlsym(library(), "korvel_session_new"));
  decltype(&korvel_session_free) session_free =
      reinterpret_cast<decltype(&korvel_session_free)>(dlsym(library(), "korvel_session_free"));
  decltype(&korvel_call) call = reinterpret_cast<decltype(&korvel_call)>(dlsym(library(), "korvel_call"));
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
  std::vector<const char*> args(kItems, kField);
  constexpr std::size_t kChunk = 4096;
  std::vector<char> out(kChunk * 2);
  std::vector<std::size_t> offsets(kChunk + 1);
  std::vector<int> statuses(kChunk);
  for (auto _ : state) {
    for (std::size_t at = 0; at < kItems;) {
      std::size_t done = 0;
      many(s, "WMOD10", 1, args.data() + at, kChunk, out.data(), out.size(), offsets.data(),
           statuses.data(), &done);
      at += done;
    }
    benchmark::DoNotOptimize(out.data());
  }
  if (out[0] != '7' || statuses[0] != KORVEL_OK) state.SkipWithError("the bulk call gave another answer");
  state.SetItemsProcessed(static_cast<long long>(state.iterations() * kItems));
  session_free(s);
}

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

const bool registered = [] {
  benchmark::RegisterBenchmark("korvel_call_many WMOD10, 1M items", bulk_wmod10)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("korvel_call WMOD10, 1M calls", single_million)
      ->Unit(benchmark::kMillisecond);
  extra_ratio_rows().push_back({"korvel_call_many WMOD10, 1M items", "korvel_call WMOD10, 1M calls"});
  benchmark::RegisterBenchmark("korvel_call WMOD10 (47-digit field)", checked_wmod10)
      ->Unit(benchmark::kNanosecond);
  extra_ratio_rows().push_back({"korvel_call WMOD10 (47-digit field)", "WMOD10 (47-digit field)"});
  return true;
}();

}  // namespace

}  // namespace korvel_bench
