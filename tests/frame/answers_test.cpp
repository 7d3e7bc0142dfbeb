// Every function's answer lies where its row of the table of functions
// says: in the named buffer of the session of the call, in an array of its
// own, in the library's constants, or null. The calls are its examples and
// its seeds of the fuzz corpus, made as a host makes them, each on a fresh
// session as the first call of a process (a table loaded by one call would
// answer the next).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "api/dispatch.h"
#include "frame/catalogue.h"
#include "frame/session.h"
#include "korvel32.h"
#include "support/harness.h"

namespace {

struct NamedBuffer {
  std::string_view name;  // "Module.buffer"
  korvel::BufferRef ref;
};

#define KORVEL_BUFFER(MODULE, NAME, BYTES) KORVEL_BUFFER_##MODULE(MODULE, NAME)
#define KORVEL_BUFFER_own(MODULE, NAME)  // an array of its family's state
#define KORVEL_BUFFER_IN(MODULE, NAME) {#MODULE "." #NAME, KORVEL_BUFFER_REF(MODULE, NAME)},
#define KORVEL_BUFFER_Commfunc KORVEL_BUFFER_IN
#define KORVEL_BUFFER_frfunc KORVEL_BUFFER_IN
#define KORVEL_BUFFER_Imprel KORVEL_BUFFER_IN
#define KORVEL_BUFFER_PrintK32 KORVEL_BUFFER_IN
#define KORVEL_BUFFER_Korvel32 KORVEL_BUFFER_IN
const NamedBuffer kBuffers[] = {
#include "korvel/buffer_rows.inc"
};
#undef KORVEL_BUFFER

struct Example {
  std::string_view function;
  std::vector<std::string_view> args;
};
const Example kExamples[] = {
#define KORVEL_EXAMPLE(FN, IS_NULL, ANSWER, ARGC, ...) {#FN, {__VA_ARGS__}},
#include "korvel/example_rows.inc"
#undef KORVEL_EXAMPLE
};

// Where an answer lies, in the words of the table's answer column.
std::string where(const char* answer, const korvel::Session& session) {
  if (!answer) return "null";
  const char* base = reinterpret_cast<const char*>(&session);
  for (const NamedBuffer& b : kBuffers)
    if (answer >= base + b.ref.offset && answer < base + b.ref.offset + b.ref.size)
      return std::string(b.name);
  if (answer >= base && answer < base + sizeof(korvel::Session)) return "own";
  return "constant";
}

// The answer column's alternatives, an own array as "own".
std::vector<std::string> alternatives(std::string_view answer) {
  std::vector<std::string> out;
  for (std::size_t at; !answer.empty(); answer = at == answer.npos ? "" : answer.substr(at + 4)) {
    at = answer.find(" or ");
    std::string alt(answer.substr(0, at));
    out.push_back(alt.starts_with("own.") ? "own" : alt);
  }
  return out;
}

// The fuzz corpus's seeds of each function, as its files hold them.
std::vector<std::string> seeds_of(std::string_view name) {
  std::vector<std::string> out;
  for (const auto& file : std::filesystem::directory_iterator(std::string(KORVEL_SOURCE_DIR) + "/fuzz/corpus")) {
    const std::string base = file.path().filename().string();
    if (base.rfind('-') != name.size() || !base.starts_with(name)) continue;
    std::ifstream in(file.path(), std::ios::binary);
    std::stringstream data;
    data << in.rdbuf();
    out.push_back(data.str());
  }
  return out;
}

int KORVEL32_CALL ok_box(const char*, const char*, int) { return 1; }

TEST(Answers, EveryFunctionAnswersInTheBufferItsRowNames) {
  korvel_set_message_box(ok_box);
  for (const korvel::CatalogueEntry& e : korvel::catalogue()) {
    const std::vector<std::string> seeds = seeds_of(e.name);
    std::vector<std::vector<std::string_view>> calls;
    for (const Example& x : kExamples)
      if (x.function == e.name) calls.push_back(x.args);
    for (const std::string& seed : seeds) calls.push_back(korvel_harness::read_seed(seed).args);
    korvel_harness::ScratchDir scratch;
    const std::vector<std::string> allowed = alternatives(e.answer);
    std::set<std::string> seen;
    for (const auto& args : calls) {
      std::vector<korvel_harness::Block> blocks = korvel_harness::prepare(e.name, args);
      char* argv[5] = {};
      for (std::size_t i = 0; i < blocks.size(); ++i) argv[i] = blocks[i].get();
      auto session = std::make_unique<korvel::Session>();
      korvel::UseSession use(*session);
      const std::string at = where(korvel::api::export_at(e.row)(argv), *session);
      seen.insert(at);
      EXPECT_NE(std::find(allowed.begin(), allowed.end(), at), allowed.end())
          << e.name << " answered in " << at << "; its row says " << e.answer;
    }
    EXPECT_TRUE(seen.count(allowed.front()))
        << e.name << " never answered in " << allowed.front() << ", the usual place its row names";
  }
  korvel_set_message_box(nullptr);
}

}  // namespace
