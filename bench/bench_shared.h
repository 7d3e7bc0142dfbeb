// What the files of the benchmark share: the rows they add to its closing
// table of ratios (a benchmark beside the baseline it is measured against,
// by their names), and the common baseline.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "support/harness.h"

namespace korvel_bench {

struct RatioRow {
  std::string name;
  std::string baseline;
};

std::vector<RatioRow>& extra_ratio_rows();

// The baseline: measures and copies each argument once, as any call must.
void copy_arguments(benchmark::State& state, const std::vector<korvel_harness::Block>& args);

}  // namespace korvel_bench
