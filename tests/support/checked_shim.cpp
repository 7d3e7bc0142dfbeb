#include "support/checked_shim.h"

#include <dlfcn.h>

#include <vector>

#include "frame/catalogue.h"
#include "frame/checks.h"
#include "frame/session.h"
#include "support/harness.h"

namespace korvel_test {

// The export as a host finds it in the built library. This program's own
// copy of the code is not exported, so the checks run here and the call
// runs there: enough for checks that read the arguments and the answer.
void* export_of(std::string_view name) {
  static void* lib = dlopen(KORVEL_LIB_PATH, RTLD_NOW | RTLD_LOCAL);
  if (!lib) return nullptr;
  static void* anchor = dlsym(lib, "NUMPARAM");
  return anchor ? korvel_harness::resolve(lib, name, anchor) : nullptr;
}

Checked checked_call(std::string_view name, const std::vector<std::string>& args) {
  Checked r;
  const korvel::CatalogueEntry* entry = korvel::find_in_catalogue(name);
  void* fn = entry ? export_of(name) : nullptr;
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
  for (const std::string& a : args) blocks.emplace_back(a, 512);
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
