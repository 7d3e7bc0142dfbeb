// What the checked interface says of a call: a status and a reason. The
// checks of each function and the engines that meet a failure (a file
// that cannot be opened, a write that did not go through) fill it in;
// the exports ignore it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "korvel.h"

namespace korvel {

enum class Status : int {
  ok = KORVEL_OK,
  no_such_function = KORVEL_NO_SUCH_FUNCTION,
  wrong_arg_count = KORVEL_WRONG_ARG_COUNT,
  refused = KORVEL_REFUSED,
  out_of_bounds = KORVEL_OUT_OF_BOUNDS,
  output_too_small = KORVEL_OUTPUT_TOO_SMALL,
  null_answer = KORVEL_NULL_ANSWER,
  system_failure = KORVEL_SYSTEM_FAILURE,
};

// The first failure reported wins: it is the one that explains the rest.
// One exception: an argument outside the bounds says the answer may be
// cut or bent, and a later failure of the answer itself (refused, null,
// a system failure) is the stronger news. It takes the status and leads
// the reason, the bound following it. Reasons are written without the
// function's name, which the interface puts in front ("NAME: " + reason).
class Verdict {
 public:
  bool clean() const { return status_ == Status::ok; }
  Status status() const { return status_; }
  const std::string& reason() const { return reason_; }

  void report(Status status, std::string_view reason) {
    if (status == Status::ok) return;
    if (status_ == Status::ok) {
      status_ = status;
      reason_.assign(reason);
    } else if (status_ == Status::out_of_bounds && status != Status::out_of_bounds) {
      status_ = status;
      reason_.insert(0, "; also, ").insert(0, reason);
    }
  }
  void refused(std::string_view reason) { report(Status::refused, reason); }
  void outside(std::string_view reason) { report(Status::out_of_bounds, reason); }
  void system(std::string_view reason) { report(Status::system_failure, reason); }

  void reset() {
    status_ = Status::ok;
    reason_.clear();
  }

 private:
  Status status_ = Status::ok;
  std::string reason_;
};

// The arguments of a checked call, as the function receives them.
struct Args {
  const char* const* v = nullptr;
  std::size_t n = 0;
  std::string_view operator[](std::size_t i) const {
    return i < n && v[i] ? std::string_view(v[i]) : std::string_view();
  }
};

// A function's checks. `before` sees the arguments and reports the
// bounds the caller should have kept; `after` also sees the answer (null
// for a null answer) and reports the failures that answer stands for.
struct Checks {
  void (*before)(const Args&, Verdict&) = nullptr;
  void (*after)(const Args&, const char* answer, Verdict&) = nullptr;
};

// For an engine that meets a failure the answer alone cannot tell (a
// missing file answered like a code not found, a write that failed):
// recorded on the calling session's verdict, seen by the checked
// interface, ignored by the exports.
void report_failure(Status status, std::string_view reason);

}  // namespace korvel
