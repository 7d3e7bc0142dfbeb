// Another library doing the work of a row of the table in bench.cpp: the
// comparison files (<family>_bench.cpp) register their benchmarks and pair
// each with the row's title, and the report gives the two side by side.
#pragma once

#include <string>
#include <vector>

namespace korvel_bench {

struct Counterpart {
  std::string ours;    // title of the table row, "NAME (label)"
  std::string theirs;  // name of the other library's benchmark
};

// Filled by the comparison files while the program starts.
std::vector<Counterpart>& counterparts();

}  // namespace korvel_bench
