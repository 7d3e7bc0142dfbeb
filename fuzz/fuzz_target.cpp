// libFuzzer entry point: the input is the name of a function and its
// arguments, each after a NUL byte (missing ones are empty, extra bytes
// are dropped; a name that is no function ends the run of that input at
// once), and the call goes through the harness,
// which places each argument in a block of exactly its size. A fault of
// the call (see check_call) aborts, so libFuzzer keeps the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "frame/catalogue.h"
#include "support/harness.h"

namespace {

struct Target {
  korvel_harness::ScratchDir scratch;  // before any call: the file names of the policy live here
  std::vector<void*> fns;              // by catalogue position; null where not exported

  Target() {
    korvel_harness::install_answering_box(RTLD_DEFAULT);
    for (const auto& e : korvel::catalogue())
      fns.push_back(korvel_harness::resolve(RTLD_DEFAULT, e.name,
                                            reinterpret_cast<const void*>(&korvel::catalogue)));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Target target;
  korvel_harness::Seed seed =
      korvel_harness::read_seed(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!seed.entry) return 0;
  const auto& entry = *seed.entry;
  void* fn = target.fns[static_cast<std::size_t>(&entry - korvel::catalogue().data())];
  if (!fn) return 0;

  auto args = korvel_harness::prepare(entry.name, seed.args);
  const char* answer = korvel_harness::invoke(fn, args);
  std::string fault = korvel_harness::check_call(entry.name, fn, args, answer);
  if (!fault.empty()) {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(entry.name.size()), entry.name.data(),
                 fault.c_str());
    std::abort();
  }
  return 0;
}
