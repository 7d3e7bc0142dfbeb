// A checked call by name for the checks' table tests: the export run on a
// session of its own, with the function's checks before and after it, as
// the checked interface makes it.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "frame/verdict.h"

namespace korvel_test {

struct Checked {
  korvel::Status status = korvel::Status::ok;
  std::string reason;  // "NAME: " and the reason, "" for a clean call
  bool null = false;   // a null answer
  std::string answer;
};

Checked checked_call(std::string_view name, std::initializer_list<std::string_view> args);

}  // namespace korvel_test
