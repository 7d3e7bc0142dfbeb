// Rows the files of the benchmark add to its closing table of ratios: a
// benchmark beside the baseline it is measured against, by their names.
#pragma once

#include <string>
#include <vector>

namespace korvel_bench {

struct RatioRow {
  std::string name;
  std::string baseline;
};

std::vector<RatioRow>& extra_ratio_rows();

}  // namespace korvel_bench
