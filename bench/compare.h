// Comparisons with other libraries, registered from their own files into
// the one benchmark binary: each pairs one of our benchmarks with the other
// library's way of giving the same answer, and the report prints how many
// times faster ours is.
#pragma once

#include <dlfcn.h>

#include <string>
#include <vector>

namespace korvel_bench {

struct Comparison {
  std::string ours;    // benchmark name
  std::string theirs;  // benchmark name
};

inline std::vector<Comparison>& comparisons() {
  static std::vector<Comparison> list;
  return list;
}

// The library under test, loaded by name as a host loads it.
inline void* library() {
  static void* lib = dlopen(KORVEL_LIB_PATH, RTLD_NOW | RTLD_LOCAL);
  return lib;
}

}  // namespace korvel_bench
