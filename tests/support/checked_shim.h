// A checked call by name for the checks' table tests: the export run on a
// session of its own, with the function's checks before and after it, as
// the checked interface makes it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frame/verdict.h"

namespace korvel_test {

struct Checked {
  korvel::Status status = korvel::Status::ok;
  std::string reason;  // "NAME: " and the reason, "" for a clean call
  bool null = false;   // a null answer
  std::string answer;
};

// The export `name` of the built library, or null.
void* export_of(std::string_view name);

Checked checked_call(std::string_view name, const std::vector<std::string>& args);

}  // namespace korvel_test
