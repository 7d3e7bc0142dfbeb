#include "support/checked_shim.h"

#include <dlfcn.h>

#include <vector>

#include "frame/catalogue.h"
#include "frame/checks.h"
#include "frame/session.h"
#include "support/harness.h"

namespace korvel_test {

Checked checked_call(std::string_view name, std::initializer_list<std::string_view> args) {
  Checked r;
  const korvel::CatalogueEntry* entry = korvel::find_in_catalogue(name);
  // The exports of this program's own copy of the library, so that the
  // session below is the one the engines see.
  void* fn = entry ? korvel_harness::resolve(RTLD_DEFAULT, name,
                                             reinterpret_cast<const void*>(&korvel::find_checks))
                   : nullptr;
  if (!fn) {
    r.status = korvel::Status::no_such_function;
    return r;
  }
  if (args.size() != static_cast<std::size_t>(entry->count)) {
    r.status = korvel::Status::wrong_arg_count;
    return r;
  }

  // Writable copies with room, as the checked interface passes them.
  std::vector<korvel_harness::Block> blocks;
  for (std::string_view a : args) blocks.emplace_back(a, 512);
  std::vector<const char*> v;
  for (const auto& b : blocks) v.push_back(b.get());
  const korvel::Args checked_args{v.data(), v.size()};

  korvel::Session session;
  korvel::UseSession use(session);
  korvel::Verdict& verdict = session.verdict;
  const korvel::CheckRow* row = korvel::find_checks(name);
  if (row && row->checks.before) row->checks.before(checked_args, verdict);
  const char* answer = korvel_harness::invoke(fn, blocks);
  if (row && row->checks.after) row->checks.after(checked_args, answer, verdict);
  if (!answer) verdict.report(korvel::Status::null_answer, "the function answered no text");

  r.status = verdict.status();
  if (!verdict.clean()) r.reason = std::string(name) + ": " + verdict.reason();
  r.null = answer == nullptr;
  if (answer) r.answer = answer;
  return r;
}

}  // namespace korvel_test
