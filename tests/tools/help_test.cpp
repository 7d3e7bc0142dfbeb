// The help table: a row for every built function, rows that agree with the
// catalogue and the buffer table, examples that hold against the library,
// and the committed reference generated from the rows.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frame/catalogue.h"
#include "help/buffer_table.h"
#include "help/help_table.h"
#include "help/help_text.h"
#include "korvel32.h"
#include "support/harness.h"

namespace {

using korvel_tool::help_table;
using korvel_tool::HelpRow;

const std::set<std::string> kNotYetBuilt = {
#include "frame/not_yet_built.inc"
};

int count_args(std::string_view names) {
  if (names.empty()) return 0;
  int n = 1;
  for (std::size_t at = names.find(", "); at != std::string_view::npos; at = names.find(", ", at + 2))
    ++n;
  return n;
}

TEST(Help, EveryBuiltFunctionHasOneRowThatAgreesWithTheCatalogue) {
  std::set<std::string> rows;
  for (const HelpRow& r : help_table()) {
    std::string name(r.name);
    EXPECT_TRUE(rows.insert(name).second) << "two rows for " << name;
    const auto* e = korvel::find_in_catalogue(r.name);
    if (!e) {
      ADD_FAILURE() << "row for " << name << ", which is not a catalogue name";
      continue;
    }
    EXPECT_FALSE(r.family.empty() || r.purpose.empty()) << name << ": family and purpose";
    EXPECT_EQ(count_args(r.args), e->count) << name << ": argument names \"" << r.args << "\"";
    EXPECT_GT(r.example_count, 0) << name << " has no example";
    for (int i = 0; i < r.example_count; ++i)
      EXPECT_EQ(r.examples[i].argc, e->count) << name << ": example " << i + 1;
    // The answer's buffer must be one the buffer table says this function writes.
    if (r.buffer.rfind("a constant", 0) == 0 || r.buffer.find("(its own") != std::string_view::npos)
      continue;
    const auto* b = korvel_tool::answer_buffer(r.buffer);
    if (!b) {
      ADD_FAILURE() << name << ": \"" << r.buffer << "\" is no buffer of the library "
                    << "(write \"name (Module)\", \"name (its own ...)\" or \"a constant ...\")";
      continue;
    }
    bool listed = false;
    for (const auto& w : korvel_tool::writers_of(*b)) listed = listed || w.name == r.name;
    EXPECT_TRUE(listed) << name << " answers in " << r.buffer << ", which it does not write";
  }
  for (const auto& e : korvel::catalogue()) {
    std::string name(e.name);
    if (!kNotYetBuilt.count(name))
      EXPECT_TRUE(rows.count(name)) << name << " is built but has no help row (tools/help/rows_*.inc)";
  }
}

TEST(Help, EveryExampleGivesItsAnswer) {
  void* lib = dlopen(KORVEL_LIB_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  void* anchor = dlsym(lib, "NUMPARAM");
  ASSERT_NE(anchor, nullptr);
  for (const HelpRow& r : help_table()) {
    if (r.examples_need_setup) continue;
    void* fn = korvel_harness::resolve(lib, r.name, anchor);
    if (!fn) {
      ADD_FAILURE() << r.name << " has examples but is not exported";
      continue;
    }
    for (int i = 0; i < r.example_count; ++i) {
      const auto& ex = r.examples[i];
      std::vector<std::string_view> texts(ex.args, ex.args + ex.argc);
      auto blocks = korvel_harness::prepare(r.name, texts);
      const char* got = korvel_harness::invoke(fn, blocks);
      std::string line = korvel_tool::example_line(r, ex);
      if (ex.null_answer) {
        EXPECT_EQ(got, nullptr) << line << ": answered \"" << (got ? got : "") << "\"";
      } else if (!got) {
        ADD_FAILURE() << line << ": answered NULL";
      } else {
        EXPECT_EQ(std::string(got), ex.answer) << line;
      }
    }
  }
  dlclose(lib);
}

TEST(Help, CommittedReferenceIsCurrent) {
  const std::string path = std::string(KORVEL_SOURCE_DIR) + "/docs/functions.md";
  std::ifstream in(path, std::ios::binary);
  std::stringstream committed;
  committed << in.rdbuf();
  EXPECT_TRUE(committed.str() == korvel_tool::help_markdown())
      << "docs/functions.md is out of date with tools/help/rows_*.inc; regenerate it with\n"
      << "  build/tools/korvel help --markdown > docs/functions.md\n"
      << "(build being your build directory) and commit it";
}

TEST(Help, PagesMarkStateAndWrittenArguments) {
  const HelpRow* numparam = korvel_tool::find_help("numparam");
  ASSERT_NE(numparam, nullptr);
  std::string page = korvel_tool::help_page(*numparam);
  EXPECT_NE(page.find("written: cad"), std::string::npos) << page;
  EXPECT_NE(page.find("MINMAI"), std::string::npos) << "bufcad's other writers\n" << page;
  for (const HelpRow& r : help_table()) {
    if (r.state.empty()) continue;
    EXPECT_TRUE(korvel_tool::keeps_state(r.name));
    EXPECT_NE(korvel_tool::help_page(r).find("KEEPS STATE"), std::string::npos) << r.name;
    EXPECT_NE(korvel_tool::help_index().find(std::string(r.name) + "*"), std::string::npos)
        << r.name;
  }
}

TEST(Version, HeaderMatchesTheProject) {
  std::string parts = std::to_string(KORVEL32_VERSION_MAJOR) + "." +
                      std::to_string(KORVEL32_VERSION_MINOR) + "." +
                      std::to_string(KORVEL32_VERSION_PATCH);
  EXPECT_EQ(parts, KORVEL_PROJECT_VERSION);
  EXPECT_STREQ(KORVEL32_VERSION, KORVEL_PROJECT_VERSION);
}

}  // namespace
