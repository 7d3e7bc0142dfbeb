// libFuzzer entry point: the first byte picks a catalogue entry, the rest
// is split at NUL bytes into that function's arguments (missing ones are
// empty, extra bytes are dropped), and the call goes through the harness,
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
  std::vector<void*> fns;              // by catalogue index; null where not exported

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
  if (size == 0) return 0;
  auto catalogue = korvel::catalogue();
  std::size_t index = data[0] % catalogue.size();
  void* fn = target.fns[index];
  if (!fn) return 0;
  const auto& entry = catalogue[index];

  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<std::string_view> texts;
  for (int i = 0; i < entry.count; ++i) {
    std::size_t end = rest.find('\0');
    texts.push_back(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }

  auto args = korvel_harness::prepare(entry.name, texts);
  const char* answer = korvel_harness::invoke(fn, args);
  std::string fault = korvel_harness::check_call(entry.name, fn, args, answer);
  if (!fault.empty()) {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(entry.name.size()), entry.name.data(),
                 fault.c_str());
    std::abort();
  }
  return 0;
}
