// The table the checks' tests are written in: a call, the status it must
// get and a key part of its reason. A call outside the bounds must still
// answer what the export answers.
#pragma once

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

#include "frame/checks.h"
#include "korvel.h"
#include "support/checked_shim.h"
#include "support/harness.h"

namespace korvel_test {

struct CheckCase {
  std::string name;
  std::vector<std::string> args;
  int status;
  std::string reason;  // a part of the reason; "" for a clean call
};

inline constexpr int kOk = KORVEL_OK;
inline constexpr int kOutside = KORVEL_OUT_OF_BOUNDS;
inline constexpr int kRefused = KORVEL_REFUSED;
inline constexpr int kNull = KORVEL_NULL_ANSWER;

// The export's own answer, called as a host calls it; "<null>" for a null answer.
inline std::string plain_answer(const std::string& name, const std::vector<std::string>& args) {
  void* fn = korvel_harness::resolve(RTLD_DEFAULT, name,
                                     reinterpret_cast<const void*>(&korvel::catalogue));
  if (!fn) return "<no export>";
  std::vector<korvel_harness::Block> blocks;
  for (const std::string& a : args) blocks.emplace_back(a, 512);
  const char* answer = korvel_harness::invoke(fn, blocks);
  return answer ? std::string(answer) : std::string("<null>");
}

inline std::string shown_call(const CheckCase& c) {
  std::string s = c.name + "(";
  for (std::size_t i = 0; i < c.args.size(); ++i)
    s += (i ? ", \"" : "\"") + (c.args[i].size() > 40 ? c.args[i].substr(0, 40) + "..." : c.args[i]) + "\"";
  return s + ")";
}

inline void expect_checks(const std::vector<CheckCase>& cases) {
  for (const CheckCase& c : cases) {
    const Checked r = checked_call(c.name, c.args);
    EXPECT_EQ(r.status, c.status) << shown_call(c) << ": " << r.reason;
    if (c.status == kOk) {
      EXPECT_EQ(r.reason, "") << shown_call(c);
    } else {
      EXPECT_EQ(r.reason.rfind(c.name + ": ", 0), 0u) << shown_call(c) << ": " << r.reason;
      EXPECT_NE(r.reason.find(c.reason), std::string::npos)
          << shown_call(c) << ": the reason is \"" << r.reason << "\"";
    }
    if (c.status == kOutside)
      EXPECT_EQ(r.answer, plain_answer(c.name, c.args)) << shown_call(c) << " must answer as the export";
  }
}

}  // namespace korvel_test
