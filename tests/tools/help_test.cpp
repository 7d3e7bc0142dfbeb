// The help: a row for every function of the table, rows that agree with
// it, examples that hold against the library, and the committed reference
// generated from the table and the rows.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frame/catalogue.h"
#include "help/help_table.h"
#include "help/help_text.h"
#include "korvel32.h"
#include "support/harness.h"

namespace {

using korvel_tool::help_table;
using korvel_tool::HelpFunction;
using korvel_tool::HelpRow;

int count_args(std::string_view names) {
  if (names.empty()) return 0;
  int n = 1;
  for (std::size_t at = names.find(", "); at != std::string_view::npos; at = names.find(", ", at + 2))
    ++n;
  return n;
}

TEST(Help, EveryFunctionHasOneRowThatAgreesWithTheTable) {
  std::set<std::string> rows;
  for (const HelpRow& r : help_table()) {
    std::string name(r.name);
    EXPECT_TRUE(rows.insert(name).second) << "two rows for " << name;
    const auto* e = korvel::find_in_catalogue(r.name);
    if (!e) {
      ADD_FAILURE() << "row for " << name << ", which is not a catalogue name";
      continue;
    }
    EXPECT_FALSE(e->heading.empty() || e->summary.empty()) << name << ": heading and summary";
    EXPECT_EQ(count_args(r.args), e->count) << name << ": argument names \"" << r.args << "\"";
    EXPECT_EQ(r.writes.empty(), e->written == 0) << name << ": the arguments it writes";
    EXPECT_GT(r.example_count, 0) << name << " has no example";
    for (int i = 0; i < r.example_count; ++i)
      EXPECT_EQ(r.examples[i].argc, e->count) << name << ": example " << i + 1;
  }
  for (const auto& e : korvel::catalogue())
    EXPECT_TRUE(rows.count(std::string(e.name))) << e.name << " has no help row (tools/help/rows_*.inc)";
}

TEST(Help, EveryExampleGivesItsAnswer) {
  void* lib = dlopen(KORVEL_LIB_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  void* anchor = dlsym(lib, "NUMPARAM");
  ASSERT_NE(anchor, nullptr);
  for (const HelpFunction& f : korvel_tool::help_functions()) {
    if (!f.row || f.row->examples_need_setup) continue;
    const HelpRow& r = *f.row;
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
      std::string line = korvel_tool::example_line(f, ex);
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
      << "docs/functions.md is out of date with functions.tsv or tools/help/rows_*.inc; "
      << "regenerate it with\n"
      << "  build/tools/korvel help --markdown > docs/functions.md\n"
      << "(build being your build directory) and commit it";
}

TEST(Help, PagesMarkStateAndWrittenArguments) {
  const HelpFunction* numparam = korvel_tool::find_help("numparam");
  ASSERT_NE(numparam, nullptr);
  std::string page = korvel_tool::help_page(*numparam);
  EXPECT_NE(page.find("written: cad"), std::string::npos) << page;
  EXPECT_NE(page.find("bufcad (Korvel32), 512 bytes"), std::string::npos) << page;
  EXPECT_NE(page.find("MINMAI"), std::string::npos) << "bufcad's other writers\n" << page;
  EXPECT_NE(page.find("EAN8 (through mod10_ean)"), std::string::npos) << page;
  std::string ean13 = korvel_tool::help_page(*korvel_tool::find_help("EAN13"));
  EXPECT_NE(ean13.find("also writes    bufcad (Korvel32) through WMOD10D13"), std::string::npos)
      << ean13;
  int stateful = 0;
  for (const HelpFunction& f : korvel_tool::help_functions()) {
    std::string_view name = f.entry->name;
    EXPECT_EQ(korvel_tool::keeps_state(name), f.entry->keeps_state()) << name;
    if (!f.entry->keeps_state()) continue;
    ++stateful;
    EXPECT_NE(korvel_tool::help_page(f).find("KEEPS STATE"), std::string::npos) << name;
    EXPECT_NE(korvel_tool::help_index().find(std::string(name) + "*"), std::string::npos) << name;
  }
  EXPECT_EQ(stateful, 10);
}

TEST(Version, HeaderMatchesTheProject) {
  std::string parts = std::to_string(KORVEL32_VERSION_MAJOR) + "." +
                      std::to_string(KORVEL32_VERSION_MINOR) + "." +
                      std::to_string(KORVEL32_VERSION_PATCH);
  EXPECT_EQ(parts, KORVEL_PROJECT_VERSION);
  EXPECT_STREQ(KORVEL32_VERSION, KORVEL_PROJECT_VERSION);
}

}  // namespace
