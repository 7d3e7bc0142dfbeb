// A checked call for the checks' tests: what the checked interface answers
// for a call by name, the status, the reason with the function's name in
// front, and the answer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvel_test {

struct Checked {
  int status = 0;
  std::string reason;
  std::string answer;  // "<null>" for a null answer
};

Checked checked_call(std::string_view name, const std::vector<std::string>& args);

}  // namespace korvel_test
