// Writes include/korvel32.h to standard output:
//   korvel_header > include/korvel32.h
#include <cstdio>
#include <string>

#include "help/help_text.h"

int main() {
  std::string problem;
  const std::string header = korvel_tool::help_header(&problem);
  if (!problem.empty()) {
    std::fprintf(stderr, "korvel_header: %s\n", problem.c_str());
    return 1;
  }
  // The flush is part of the test because output that fwrite took into its buffer can still fail
  // on its way out.
  return std::fwrite(header.data(), 1, header.size(), stdout) == header.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
