// Calls a function as the checked interface does: its checks before, the
// export on a session of its own, its checks after. The program exports
// the library's code, so the export found by name is the one whose state
// the checks read.
#include "support/checked_shim.h"

#include <dlfcn.h>

#include "frame/catalogue.h"
#include "frame/checks.h"
#include "frame/session.h"
#include "support/harness.h"

namespace korvel_test {

Checked checked_call(std::string_view name, const std::vector<std::string>& args) {
  static const bool boxed = (korvel_harness::install_answering_box(RTLD_DEFAULT), true);
  (void)boxed;
  static korvel::Session session;
  Checked result;
  const korvel::CatalogueEntry* entry = korvel::find_in_catalogue(name);
  void* fn = entry ? korvel_harness::resolve(RTLD_DEFAULT, name,
                                             reinterpret_cast<const void*>(&korvel::find_checks))
                   : nullptr;
  if (!fn) {
    result.status = KORVEL_NO_SUCH_FUNCTION;
    return result;
  }
  if (static_cast<std::size_t>(entry->count) != args.size()) {
    result.status = KORVEL_WRONG_ARG_COUNT;
    return result;
  }
  // The function gets copies (with room where it writes back); the
  // checks see the caller's texts.
  std::vector<korvel_harness::Block> copies;
  std::vector<const char*> given;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::size_t room = 0;
    for (const auto& p : korvel_harness::kPolicy)
      if (p.name == name && p.pos == static_cast<int>(i) && p.rule == korvel_harness::Rule::room)
        room = p.room;
    copies.emplace_back(args[i], room);
    given.push_back(args[i].c_str());
  }
  const korvel::Args a{given.data(), given.size()};
  session.verdict.reset();
  korvel::UseSession use(session);
  const korvel::CheckRow* row = korvel::find_checks(name);
  if (row && row->checks.before) row->checks.before(a, session.verdict);
  const char* answer = korvel_harness::invoke(fn, copies);
  if (row && row->checks.after) row->checks.after(a, answer, session.verdict);
  result.answer = answer ? answer : "<null>";
  if (!session.verdict.clean()) {
    result.status = static_cast<int>(session.verdict.status());
    result.reason = std::string(name) + ": " + session.verdict.reason();
  } else if (!answer) {
    result.status = KORVEL_NULL_ANSWER;
  }
  return result;
}

}  // namespace korvel_test
