// Comparisons with other libraries, registered from their own files into
// the one benchmark binary: each pairs one of our benchmarks with the other
// library's way of giving the same answer, and the report prints how many
// times faster ours is.
#pragma once

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <string>
#include <vector>

#include "support/harness.h"

namespace korvel_bench {

struct Comparison {
  std::string ours;    // benchmark name
  std::string theirs;  // benchmark name
};

inline std::vector<Comparison>& comparisons() {
  static std::vector<Comparison> list;
  return list;
}

// Rows other files add to the table of ratios: one of their benchmarks
// beside the baseline it is measured against.
struct RatioRow {
  std::string name;      // benchmark name
  std::string baseline;  // benchmark name
};

inline std::vector<RatioRow>& extra_ratio_rows() {
  static std::vector<RatioRow> rows;
  return rows;
}

// The common baseline: measures and copies each argument once, as any call must.
void copy_arguments(benchmark::State& state, const std::vector<korvel_harness::Block>& args);

// The library under test, loaded by name as a host loads it.
inline void* library() {
  static void* lib = dlopen(KORVEL_LIB_PATH, RTLD_NOW | RTLD_LOCAL);
  return lib;
}

}  // namespace korvel_bench
