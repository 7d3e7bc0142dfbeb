// A checked call for the checks' tests, through korvel_call on one
// session that lasts for the whole program, so that the state the calls
// leave carries from call to call, as the tests need.
#include "support/checked_shim.h"

#include <dlfcn.h>

#include "korvel.h"
#include "support/harness.h"

namespace korvel_test {

Checked checked_call(std::string_view name, const std::vector<std::string>& args) {
  static korvel_session* session = [] {
    korvel_harness::install_answering_box(RTLD_DEFAULT);
    return korvel_session_new();
  }();
  std::vector<const char*> given;
  for (const auto& a : args) given.push_back(a.c_str());
  std::string n(name);
  std::vector<char> out(8192);
  std::size_t len = 0;
  Checked result;
  result.status = korvel_call(session, n.c_str(), given.data(), given.size(), out.data(),
                              out.size(), &len);
  result.reason = korvel_reason(session);
  // A null answer comes out as the empty text; its status tells it.
  result.answer = result.status == KORVEL_NULL_ANSWER ? "<null>" : std::string(out.data(), len);
  return result;
}

}  // namespace korvel_test
