// The built library's dynamic symbol table against the table of
// functions, and the headers and buffers against the tables.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "frame/session.h"
#include "frame/catalogue.h"

namespace {

// Exported besides the catalogue: the hooks a host calls to set the
// library up, and the checked interface.
const std::set<std::string> kHooks = {
#define KORVEL_OTHER_EXPORT(NAME, HEADER) NAME,
#include "korvel/other_rows.inc"
#undef KORVEL_OTHER_EXPORT
};

std::set<std::string> defined_dynamic_symbols() {
  std::set<std::string> names;
  std::string cmd = std::string("nm -D --defined-only --format=posix '") + KORVEL_LIB_PATH + "'";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return names;
  char line[1024];
  while (std::fgets(line, sizeof line, pipe)) {
    std::string s(line);
    std::string name = s.substr(0, s.find(' '));
    auto at = name.find('@');  // versioned names print as NAME@@VERSION
    if (at != std::string::npos) name.erase(at);
    names.insert(name);
  }
  pclose(pipe);
  return names;
}

TEST(Exports, ExactlyTheCatalogueNamesAndTheOtherExportsAreExported) {
  std::set<std::string> catalogue_names;
  for (const auto& e : korvel::catalogue()) catalogue_names.emplace(e.name);

  std::set<std::string> exported = defined_dynamic_symbols();
  ASSERT_FALSE(exported.empty()) << "could not read the symbol table of " << KORVEL_LIB_PATH;
  for (const auto& name : exported) {
    if (name == "KORVEL32_1") continue;  // the version node itself
    EXPECT_TRUE(catalogue_names.count(name) || kHooks.count(name))
        << "exported but neither in the catalogue nor a hook: " << name;
  }
  for (const auto& name : kHooks) EXPECT_TRUE(exported.count(name)) << "hook not exported: " << name;
  for (const auto& name : catalogue_names) EXPECT_TRUE(exported.count(name)) << "not exported: " << name;
  EXPECT_TRUE(kHooks.count("korvel_call") && kHooks.count("korvel_version"));
}

TEST(Exports, EveryExportResolvesByNameAtRunTime) {
  void* lib = dlopen(KORVEL_LIB_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  for (const auto& e : korvel::catalogue())
    EXPECT_NE(dlsym(lib, std::string(e.name).c_str()), nullptr) << e.name;
  for (const auto& name : kHooks) EXPECT_NE(dlsym(lib, name.c_str()), nullptr) << name;
  dlclose(lib);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The build holds every row's count and written arguments against its
// declaration (src/api/dispatch.cpp); this holds the headers' other
// declarations: each function they declare is a row or another export.
TEST(Exports, TheHeadersDeclareNothingTheTablesLack) {
  std::set<std::string> known = kHooks;
  for (const auto& e : korvel::catalogue()) known.emplace(e.name);
  std::set<std::string> declared;
  for (std::string header : {"korvel32.h", "korvel.h"}) {
    std::string text = read_file(std::string(KORVEL_SOURCE_DIR) + "/include/" + header);
    ASSERT_FALSE(text.empty()) << header;
    static const std::regex decl(R"(\nKORVEL32_API[^;(]*?\b([A-Za-z_][A-Za-z0-9_]*)\s*\()");
    for (std::sregex_iterator it(text.begin(), text.end(), decl), end; it != end; ++it)
      declared.insert((*it)[1]);
  }
  for (const auto& name : declared) EXPECT_TRUE(known.count(name)) << name << " is in no table";
  for (const auto& name : known) EXPECT_TRUE(declared.count(name)) << name << " is declared nowhere";
}

// Every buffer of buffers.tsv with the size buffers.h gives it.
TEST(Exports, TheBuffersHaveTheSizesOfTheirTable) {
  int checked = 0;
// A function's own array lives in its family's state (EXTENSOMOEDA's only, so far).
#define KORVEL_BUFFER_own(NAME, BYTES)                                                \
  EXPECT_EQ(sizeof(korvel::numtext::NumtextState::NAME), std::size_t{BYTES}) << #NAME; \
  ++checked;
#define KORVEL_BUFFER_MODULE(MODULE, NAME, BYTES)                                                 \
  EXPECT_EQ(sizeof(decltype(korvel::Buffers::MODULE)::NAME), std::size_t{BYTES}) << #MODULE "." #NAME; \
  ++checked;
#define KORVEL_BUFFER_Commfunc(NAME, BYTES) KORVEL_BUFFER_MODULE(Commfunc, NAME, BYTES)
#define KORVEL_BUFFER_frfunc(NAME, BYTES) KORVEL_BUFFER_MODULE(frfunc, NAME, BYTES)
#define KORVEL_BUFFER_Imprel(NAME, BYTES) KORVEL_BUFFER_MODULE(Imprel, NAME, BYTES)
#define KORVEL_BUFFER_PrintK32(NAME, BYTES) KORVEL_BUFFER_MODULE(PrintK32, NAME, BYTES)
#define KORVEL_BUFFER_Korvel32(NAME, BYTES) KORVEL_BUFFER_MODULE(Korvel32, NAME, BYTES)
#define KORVEL_BUFFER(MODULE, NAME, BYTES) KORVEL_BUFFER_##MODULE(NAME, BYTES)
#include "korvel/buffer_rows.inc"
#undef KORVEL_BUFFER
  EXPECT_GT(checked, 40);
}

// Every buffer a row names is in buffers.tsv.
TEST(Exports, EveryAnswerBufferIsOneOfTheTable) {
  std::set<std::string> buffers = {"constant", "null"};
#define KORVEL_BUFFER(MODULE, NAME, BYTES) buffers.insert(#MODULE "." #NAME);
#include "korvel/buffer_rows.inc"
#undef KORVEL_BUFFER
  for (const auto& e : korvel::catalogue()) {
    std::string_view answer = e.answer;
    for (std::size_t at; !answer.empty(); answer = at == answer.npos ? "" : answer.substr(at + 4)) {
      at = answer.find(" or ");
      EXPECT_TRUE(buffers.count(std::string(answer.substr(0, at)))) << e.name << ": " << e.answer;
    }
    std::string_view also = e.also;
    for (std::size_t at; !also.empty(); also = at == also.npos ? "" : also.substr(at + 2)) {
      at = also.find(", ");
      std::string_view item = also.substr(0, at);
      EXPECT_TRUE(buffers.count(std::string(item.substr(0, item.find(' '))))) << e.name << ": " << e.also;
    }
  }
}

}  // namespace

namespace {

// Every writable object of the library (its .data, .bss, .tdata and .tbss
// symbols) is one of the few the sessions rest on: the library's state is
// the sessions'.
TEST(Exports, NothingWritableButTheDefaultSessionAndItsPointer) {
  const std::set<std::string> allowed = {
      "korvel::(anonymous namespace)::the_default",  // the default session
      "korvel::detail::current_session",             // this thread's session
      // A thread's refusal from a session another thread was in: of no
      // session, since the thread could not enter it.
      "korvel::api::detail::refused_on", "korvel::api::(anonymous namespace)::refused_serial",
      "korvel::api::(anonymous namespace)::refused_reason",
      // The count of sessions made, which numbers each (atomic).
      "korvel::api::(anonymous namespace)::sessions_made",
      // The host's message box: the process's, set once by the host (atomic).
      "korvel::platform::(anonymous namespace)::host_box",
      // Built once, on first use, from constant tables; never written after.
      "korvel_describe_checks::texts", "guard variable for korvel_describe_checks::texts",
      // The C++ runtime's own.
      "completed.0", "__dso_handle", "__TMC_END__", "DW.ref.__gxx_personality_v0"};
  // The checks' readings of the check-digit members: found once each from
  // the constant table of members, never written after.
  const std::regex once(R"((guard variable for )?korvel::\(anonymous namespace\)::member_before<\d+ul>\(.*\)::reading)");
  std::string cmd = std::string("objdump -t -C '") + KORVEL_LIB_PATH + "'";
  FILE* pipe = popen(cmd.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  // address, seven flag characters, section, size, name
  static const std::regex row(R"(^[0-9a-f]+ .{7} (\S+)\s+[0-9a-f]+\s+(.*)$)");
  char line[4096];
  int writable = 0;
  bool saw_session = false;
  while (std::fgets(line, sizeof line, pipe)) {
    std::string s(line);
    if (!s.empty() && s.back() == '\n') s.pop_back();
    std::smatch m;
    if (!std::regex_match(s, m, row)) continue;
    const std::string section = m[1], name = m[2];
    if (section != ".data" && section != ".bss" && section != ".tdata" && section != ".tbss") continue;
    if (name.empty() || name[0] == '.') continue;  // section symbols
    ++writable;
    saw_session = saw_session || name == "korvel::(anonymous namespace)::the_default";
    EXPECT_TRUE(allowed.count(name) || std::regex_match(name, once))
        << "writable " << section << " object " << name << ": state belongs in the session";
  }
  pclose(pipe);
  EXPECT_GT(writable, 0) << "no symbols read from " << KORVEL_LIB_PATH;
  EXPECT_TRUE(saw_session);
}

}  // namespace
