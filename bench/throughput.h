// The korvel command's batch throughput on a print run of WMOD10 calls,
// to a file and through a pipe, and on a run of slips' typed lines read
// and checked, beside cat of the same files (the most any reader and
// writer of those bytes can do).
#pragma once

#include <functional>
#include <string>

namespace korvel_bench {

// Registers the runs, when the command was built.
void register_throughput();

// Prints calls a second and the ratio to cat; `time_of` gives a
// benchmark's time in milliseconds, negative when it did not run.
void report_throughput(const std::function<double(const std::string&)>& time_of);

}  // namespace korvel_bench
