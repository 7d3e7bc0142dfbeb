// Comparisons with other libraries, in the same binary and run as the
// library's own cases: each comparison file registers its benchmarks and
// a row naming which of our cases it stands beside; the report prints the
// ratio of each pair.
#pragma once

#include <string>
#include <vector>

namespace korvel_bench {

struct Comparison {
  std::string ours;    // the title of one of bench.cpp's cases
  std::string theirs;  // the title of the other library's benchmark
  std::string what;    // what the other side does beyond ours, in a few words
};

// Every comparison registered so far.
std::vector<Comparison>& comparisons();

// The title bench.cpp gives the case of `name` on `label`.
inline std::string case_title(const std::string& name, const std::string& label) {
  return name + " (" + label + ")";
}

}  // namespace korvel_bench
