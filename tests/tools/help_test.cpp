// The help: a row for every function of the table, rows that agree with
// it, examples that hold against the library, and the committed reference
// generated from the table and the rows.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frame/catalogue.h"
#include "help/help_table.h"
#include "help/help_text.h"
#include "korvel.h"
#include "korvel32.h"
#include "support/harness.h"

namespace {

using korvel_tool::help_table;
using korvel_tool::HelpFunction;
using korvel_tool::HelpRow;

// Counts the separators and adds one, so "name, width" gives 2 and an empty list gives 0. A comma
// without a blank after it is not a separator here: "a,b" counts as one name.
int count_args(std::string_view names) {
  if (names.empty()) return 0;
  int n = 1;
  for (std::size_t at = names.find(", "); at != std::string_view::npos; at = names.find(", ", at + 2))
    ++n;
  return n;
}

// Checks both directions: each row must name a catalogue entry, and each entry must have a row.
// The argument counts are compared three ways, between the names, the examples and the catalogue.
TEST(Help, EveryFunctionHasOneRowThatAgreesWithTheTable) {
  std::set<std::string> rows;
  for (const HelpRow& r : help_table()) {
    std::string name(r.name);
    // insert reports false for a name already in the set, which is how a second row for one
    // function is caught.
    EXPECT_TRUE(rows.insert(name).second) << "two rows for " << name;
    const auto* e = korvel::find_in_catalogue(r.name);
    if (!e) {
      ADD_FAILURE() << "row for " << name << ", which is not a catalogue name";
      // The checks below read the entry, so a row without one is reported and passed over.
      continue;
    }
    EXPECT_FALSE(e->heading.empty() || e->summary.empty()) << name << ": heading and summary";
    EXPECT_EQ(count_args(r.args), e->count) << name << ": argument names \"" << r.args << "\"";
    // Compares two truths: the row lists written arguments exactly when the entry marks some.
    EXPECT_EQ(r.writes.empty(), e->written == 0) << name << ": the arguments it writes";
    EXPECT_GT(r.example_count, 0) << name << " has no example";
    for (int i = 0; i < r.example_count; ++i)
      EXPECT_EQ(r.examples[i].argc, e->count) << name << ": example " << i + 1;
  }
  // The other direction; it relies on the set that the loop above has filled.
  for (const auto& e : korvel::catalogue())
    EXPECT_TRUE(rows.count(std::string(e.name))) << e.name << " has no help row (src/frame/functions.tsv)";
}

// Runs the examples of the help against the library itself, so an example in a page cannot drift
// from what the function answers.
TEST(Help, EveryExampleGivesItsAnswer) {
  void* lib = dlopen(KORVEL_LIB_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  void* anchor = dlsym(lib, "NUMPARAM");
  ASSERT_NE(anchor, nullptr);
  for (const HelpFunction& f : korvel_tool::help_functions()) {
    // Examples that need something set up first cannot be run on their own and are left to the
    // reader.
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
      // Prepared anew for every example, so that what one call writes into its arguments does not
      // reach the next.
      auto blocks = korvel_harness::prepare(r.name, texts);
      const char* got = korvel_harness::invoke(fn, blocks);
      std::string line = korvel_tool::example_line(f, ex);
      // A null answer and an empty one are different results, so an example says outright when it
      // expects null; the message then replaces a null by "" because it cannot be printed as text.
      if (ex.null_answer) {
        EXPECT_EQ(got, nullptr) << line << ": answered \"" << (got ? got : "") << "\"";
      } else if (!got) {
        // Must come before the comparison below, since a std::string cannot be built from a null
        // pointer.
        ADD_FAILURE() << line << ": answered NULL";
      } else {
        EXPECT_EQ(std::string(got), ex.answer) << line;
      }
    }
  }
  dlclose(lib);
}

// The reference lists each function's checks as the library describes them.
std::string library_checks(std::string_view name) {
  // The view need not end in a NUL, so it is copied into a string before its pointer is passed on.
  // A null description becomes an empty text.
  const char* text = korvel_describe_checks(std::string(name).c_str());
  return text ? text : "";
}

TEST(Help, CommittedReferenceIsCurrent) {
  // Has to be set before help_markdown runs, so that the generated text describes the checks in
  // the library's words, as the committed reference does.
  korvel_tool::set_check_source(library_checks);
  const std::string path = std::string(KORVEL_SOURCE_DIR) + "/docs/functions.md";
  // Read as binary to compare byte for byte, line ends included. A file that cannot be opened
  // leaves an empty text, which then fails the comparison.
  std::ifstream in(path, std::ios::binary);
  std::stringstream committed;
  committed << in.rdbuf();
  // Comparing inside EXPECT_TRUE keeps both whole documents out of the failure output, which shows
  // only how to regenerate the file.
  EXPECT_TRUE(committed.str() == korvel_tool::help_markdown())
      << "docs/functions.md is out of date with src/frame/*.tsv; regenerate it with\n"
      << "  build/tools/korvel help --markdown > docs/functions.md\n"
      << "(build being your build directory) and commit it";
}

// Hosts build against the committed header: it must be what the table
// gives, and the template must place every heading of the table.
TEST(Help, CommittedHeaderIsCurrent) {
  std::string problem;
  const std::string generated = korvel_tool::help_header(&problem);
  // Checked apart from the text: a heading that the template fails to place is reported by name
  // here, not just as a header that differs.
  EXPECT_EQ(problem, "");
  const std::string path = std::string(KORVEL_SOURCE_DIR) + "/include/korvel32.h";
  std::ifstream in(path, std::ios::binary);
  std::stringstream committed;
  committed << in.rdbuf();
  EXPECT_TRUE(committed.str() == generated)
      << "include/korvel32.h is out of date with src/frame/*.tsv or src/frame/korvel32.h.in; "
      << "regenerate it with\n"
      << "  cmake --build build --target korvel_header && build/tools/korvel_header > include/korvel32.h\n"
      << "(build being your build directory) and commit it";
}

TEST(Help, PagesMarkStateAndWrittenArguments) {
  // Asked in lower case, so this also shows that a lookup does not depend on the case typed.
  const HelpFunction* numparam = korvel_tool::find_help("numparam");
  ASSERT_NE(numparam, nullptr);
  std::string page = korvel_tool::help_page(*numparam);
  EXPECT_NE(page.find("written: name"), std::string::npos) << page;
  EXPECT_NE(page.find("bufcad (Korvel32), 512 bytes"), std::string::npos) << page;
  EXPECT_NE(page.find("other functions (korvel help bufcad lists them)"), std::string::npos) << page;
  std::string ean13 = korvel_tool::help_page(*korvel_tool::find_help("EAN13"));
  EXPECT_NE(ean13.find("also writes    bufcad (Korvel32) through WMOD10D13"), std::string::npos)
      << ean13;
  std::string ean8 = korvel_tool::help_page(*korvel_tool::find_help("EAN8"));
  EXPECT_NE(ean8.find("through its internal step mod10_ean"), std::string::npos) << ean8;
  int stateful = 0;
  for (const HelpFunction& f : korvel_tool::help_functions()) {
    std::string_view name = f.entry->name;
    // The lookup by name and the catalogue entry must agree, and for a function that keeps state
    // both its page and its star in the index must show it.
    EXPECT_EQ(korvel_tool::keeps_state(name), f.entry->keeps_state()) << name;
    if (!f.entry->keeps_state()) continue;
    ++stateful;
    EXPECT_NE(korvel_tool::help_page(f).find("KEEPS STATE"), std::string::npos) << name;
    EXPECT_NE(korvel_tool::help_index().find(std::string(name) + "*"), std::string::npos) << name;
  }
  // An exact count, so a function that gains or loses state fails here until the number is changed
  // with it. It also proves that the loop met such functions at all.
  EXPECT_EQ(stateful, 10);
}

TEST(Version, HeaderMatchesTheProject) {
  // The header gives its version twice, as three numbers and as a string; both must equal the
  // project's, so a release that changes only one of them fails.
  std::string parts = std::to_string(KORVEL32_VERSION_MAJOR) + "." +
                      std::to_string(KORVEL32_VERSION_MINOR) + "." +
                      std::to_string(KORVEL32_VERSION_PATCH);
  EXPECT_EQ(parts, KORVEL_PROJECT_VERSION);
  EXPECT_STREQ(KORVEL32_VERSION, KORVEL_PROJECT_VERSION);
}

// Names that say nothing of what an argument holds.
bool vague(std::string_view name) {
  // The pattern must cover the whole name: "p", "s2" and "arg1" are vague, while "price" is not,
  // although it begins with a p.
  static const std::regex kVague(R"(p\d*|s\d*|c\d|cad|str|val|opt|op\d|arg\d*|x+|xx|xy)");
  return std::regex_match(std::string(name), kVague);
}

// Walks the argument names and their notes side by side, then looks for each name in the finished
// page.
TEST(Help, EveryArgumentHasANameThatSaysWhatItHoldsAndOneLine) {
  std::set<std::string> noted;
  for (const auto& n : korvel_tool::help_arg_notes()) {
    EXPECT_TRUE(noted.insert(std::string(n.name)).second) << "two argument notes for " << n.name;
    EXPECT_NE(korvel::find_in_catalogue(n.name), nullptr) << n.name << " is no catalogue name";
  }
  static const std::regex kIdentifier("[a-z][a-z0-9_]*");
  for (const HelpFunction& f : korvel_tool::help_functions()) {
    std::string_view name = f.entry->name;
    // Asserted, because the row and the notes are read below; a function lacking either ends the
    // test.
    ASSERT_NE(f.row, nullptr) << name;
    ASSERT_NE(f.notes, nullptr) << name << " has no argument notes (src/frame/arguments.tsv)";
    std::set<std::string> seen;
    int i = 0;
    std::string_view args = f.row->args;
    while (!args.empty()) {
      std::size_t at = args.find(", ");
      std::string arg(args.substr(0, at));
      // Steps over the comma and its blank. After the last name nothing is left and the loop ends.
      args = at == std::string_view::npos ? std::string_view() : args.substr(at + 2);
      EXPECT_TRUE(std::regex_match(arg, kIdentifier)) << name << ": \"" << arg << "\"";
      EXPECT_FALSE(vague(arg)) << name << ": \"" << arg << "\" says nothing of what it holds";
      EXPECT_TRUE(seen.insert(arg).second) << name << ": two arguments named " << arg;
      // There are five note slots for each function, so the index is checked before it is used.
      ASSERT_LT(i, 5) << name;
      std::string_view note = f.notes->notes[i++];
      EXPECT_FALSE(note.empty()) << name << ": " << arg << " has no description";
      EXPECT_EQ(note.find('\n'), std::string_view::npos) << name << ": " << arg;
    }
    EXPECT_EQ(i, f.entry->count) << name;
    // Goes on from where the names stopped: with two arguments, slots 0 and 1 were filled and
    // slots 2 to 4 must be empty. A note left behind by a removed argument is found this way.
    for (; i < 5; ++i) EXPECT_TRUE(f.notes->notes[i].empty()) << name << ": a note past its arguments";
    std::string page = korvel_tool::help_page(f);
    for (const auto& arg : seen) {
      std::size_t at = page.find("\n    " + arg);
      ASSERT_NE(at, std::string::npos) << arg << "\n" << page;
      // The match starts at the line break, followed by four blanks, so the character after the
      // name is 5 plus its length further on. It must be a blank or a line end, or the match was
      // only the start of a longer name such as "date" in "date2".
      char after = page[at + 5 + arg.size()];
      EXPECT_TRUE(after == ' ' || after == '\n') << arg << "\n" << page;
    }
  }
}

// The drop-in header's parameter names are the help's.
TEST(Help, HeaderParametersAreNamedAsInTheHelp) {
  std::ifstream in(std::string(KORVEL_SOURCE_DIR) + "/include/korvel32.h");
  std::stringstream text;
  text << in.rdbuf();
  std::string header = text.str();
  // Takes the parameter list up to the first closing parenthesis, across line breaks, so a
  // declaration may be wrapped but its parameters may not contain parentheses.
  static const std::regex decl(R"(KORVEL32_CALL ([A-Z0-9]+)\(([^)]*)\))");
  // The last identifier before the end of a parameter is its name: "const char *width" gives
  // "width".
  static const std::regex param(R"(([A-Za-z_][A-Za-z0-9_]*)\s*$)");
  int checked = 0;
  for (std::sregex_iterator it(header.begin(), header.end(), decl), end; it != end; ++it) {
    const HelpFunction* f = korvel_tool::find_help((*it)[1].str());
    if (!f || !f->row) continue;
    std::string names, params = (*it)[2];
    // A list of just void leaves the names empty, which matches the empty argument list of its
    // row.
    if (params != "void") {
      std::size_t from = 0;
      while (from <= params.size()) {
        std::size_t comma = params.find(',', from);
        std::string one = params.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        std::smatch m;
        // Joined with a comma and a blank, the form the row uses, so the two can be compared as
        // plain text.
        if (std::regex_search(one, m, param)) names += (names.empty() ? "" : ", ") + m[1].str();
        if (comma == std::string::npos) break;
        from = comma + 1;
      }
    }
    EXPECT_EQ(names, f->row->args) << f->entry->name;
    ++checked;
  }
  // A declaration that the pattern fails to match would otherwise go unnoticed; the count shows
  // that every catalogue function was compared.
  EXPECT_EQ(checked, static_cast<int>(korvel::catalogue().size()));
}

// Words a user would look for and functions each must find, in any case
// and with or without accents.
TEST(Help, SearchFindsWhatTheWordIsAbout) {
  // The words of one case are asked together, and each listed function must be among the results;
  // further results are allowed.
  struct Case {
    std::vector<std::string> words;
    std::vector<std::string> finds;
  } cases[] = {
      {{"slip"}, {"WBRA11", "WMOD10", "GFATVENC", "GFATVENC2", "WGERAVB"}},
      {{"cheque"}, {"NUM2WORD", "EXTENSOMOEDA", "VALOREXTENSO", "LEFTSTARS"}},
      {{"extenso"}, {"VALOREXTENSO", "EXTENSOMOEDA", "DTEXTENSO", "MESEXTENSO"}},
      {{"EXTENSO"}, {"VALOREXTENSO", "DTEXTENSO"}},
      {{"milh\xC3\xA3o"}, {"VALOREXTENSO", "EXTENSOMOEDA"}},
      {{"MAR\xC3\x87O"}, {"DTEXTENSO", "MESEXTENSO"}},
      {{"due", "date"}, {"GFATVENC", "GFATVENC2"}},
      {{"code", "128"}, {"COD128A", "BAR128B", "BARC128TT", "BARC128XER"}},
      {{"weekday"}, {"DAYWEEK", "DSEMANA", "DSEMANA2000"}},
      {{"mask"}, {"MASCARA", "MASCARADIR"}},
      {{"sequence"}, {"SCOLOGR"}},
      {{"postal"}, {"WMODCEP", "ISZIPCODE"}},
      // Typed by a terminal that sends an accent after its letter.
      {{"extenso", "MARC\xCC\xA7O"}, {"DTEXTENSO"}},
  };
  for (const auto& c : cases) {
    std::string found = korvel_tool::help_search(c.words);
    std::string asked;
    for (const auto& w : c.words) asked += w + " ";
    for (const auto& name : c.finds) {
      const HelpFunction* f = korvel_tool::find_help(name);
      ASSERT_NE(f, nullptr) << name;
      std::string summary(f->entry->summary);
      std::string label = name + (f->entry->keeps_state() ? "*" : "");
      // Rebuilds the start of a listing line: two blanks, the name with its star, padding to 15
      // columns and the first word of the summary. The padding is an unsigned subtraction, so a
      // label must not be longer than 15 characters.
      std::string line = "  " + label + std::string(15 - label.size(), ' ') + summary.substr(0, summary.find(' '));
      EXPECT_NE(found.find(line), std::string::npos) << asked << "should find " << name << ":\n" << found;
    }
  }
  std::string slip = korvel_tool::help_search({"slip"});
  EXPECT_EQ(slip.find("UPPER"), std::string::npos) << slip;
  EXPECT_NE(slip.find("  slip  Bank slips"), std::string::npos) << "the topic\n" << slip;
  // The word "due" alone finds functions, as the case above shows, but a second word that matches
  // nothing empties the result.
  EXPECT_EQ(korvel_tool::help_search({"due", "zebra"}), "") << "every word must match";
  EXPECT_EQ(korvel_tool::help_search({"qwzx"}), "");
  // Asking for nothing finds nothing, not the whole list.
  EXPECT_EQ(korvel_tool::help_search({}), "");
}

// The listing line of a function in the index and the search.
std::string list_line_start(const HelpFunction& f) {
  // The star counts towards the 15 columns, so a marked name gets one blank less and the summaries
  // still line up.
  std::string name(f.entry->name), summary(f.entry->summary);
  std::string label = name + (f.entry->keeps_state() ? "*" : "");
  return "  " + label + std::string(15 - label.size(), ' ') + summary.substr(0, summary.find(' '));
}

// Runs of blanks count as one separator and those at the ends are dropped, so no empty item comes
// out.
std::vector<std::string> blank_split(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream items(text);
  for (std::string w; items >> w;) out.push_back(w);
  return out;
}

// The vocabulary's words as a user types them (as written, upper case,
// without accents), each finding every topic and function of its row.
TEST(Help, TheVocabularyFindsWhatEachWordNames) {
  std::ifstream in(std::string(KORVEL_SOURCE_DIR) + "/tools/help/vocabulary.tsv");
  ASSERT_TRUE(in) << "tools/help/vocabulary.tsv";
  int rows = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    ++rows;
    // The word or phrase stands before the tab; after it come the topics and functions it must
    // find, separated by blanks.
    std::size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    const std::string word = line.substr(0, tab);
    std::string upper = word, plain = word;
    // Raises ASCII letters only. The two bytes of an accented letter stay as they are, so
    // "mar\xC3\xA7o" is asked as "MAR\xC3\xA7O", with mixed case in one word.
    for (char& c : upper)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // Each accented letter is two bytes and is replaced by one until none is left: "mar\xC3\xA7o"
    // becomes "marco".
    for (auto [accented, letter] : {std::pair{"\xC3\xA1", "a"}, {"\xC3\xA9", "e"}, {"\xC3\xAD", "i"},
                                    {"\xC3\xB3", "o"}, {"\xC3\xBA", "u"}, {"\xC3\xA7", "c"}})
      for (std::size_t at; (at = plain.find(accented)) != std::string::npos;) plain.replace(at, 2, letter);
    // A word without accents is simply asked twice in the same form.
    for (const std::string& typed : {word, upper, plain}) {
      std::string found = korvel_tool::help_search(blank_split(typed));
      for (const std::string& item : blank_split(line.substr(tab + 1))) {
        // The topic is tried first, so an item that names both a topic and a function is looked
        // for as a topic.
        if (korvel_tool::help_topic(item)) {
          EXPECT_NE(found.find("\n  " + item + "  "), std::string::npos) << typed << " should find the topic " << item;
        } else if (const HelpFunction* f = korvel_tool::find_help(item)) {
          EXPECT_NE(found.find(list_line_start(*f)), std::string::npos) << typed << " should find " << item;
        } else {
          ADD_FAILURE() << line << ": " << item << " is neither a topic nor a function";
        }
      }
    }
  }
  // Without this, a vocabulary of nothing but comments would pass.
  EXPECT_GT(rows, 0);
}

// A host's author looks up a name of the C headers' interfaces and finds
// the topic that tells of it.
TEST(Help, EveryNameOfTheCheckedInterfaceFindsItsTopic) {
  std::set<std::string> names;
  for (const char* header : {"/include/korvel.h", "/include/korvel32.h"}) {
    std::ifstream in(std::string(KORVEL_SOURCE_DIR) + header);
    std::stringstream text;
    text << in.rdbuf();
    const std::string h = text.str();
    // Matches two forms: a name followed by an opening parenthesis, in the first group, and a
    // struct declared by typedef, in the second. Just one of the groups is set for each match.
    static const std::regex kName(R"(\b(korvel_[a-z_]+) *\(|typedef struct (korvel_[a-z_]+))");
    for (std::sregex_iterator it(h.begin(), h.end(), kName), end; it != end; ++it)
      names.insert((*it)[1].matched ? (*it)[1] : (*it)[2]);
  }
  // Three names known to be in the headers prove that the pattern still finds them; an empty set
  // would let the loop below pass without testing anything.
  EXPECT_TRUE(names.count("korvel_call") && names.count("korvel_pix") && names.count("korvel_set_message_box"));
  for (const auto& name : names) {
    std::string found = korvel_tool::help_search({name});
    // The heading must be followed by an indented line, that is, by at least one topic.
    EXPECT_NE(found.find("Topics (korvel help TOPIC)\n  "), std::string::npos) << name << " finds no topic:\n" << found;
  }
}

// Every topic the index lists has a page, and the page fits a terminal of
// 80 columns as the function pages do.
TEST(Help, TopicPagesFitTheTerminal) {
  const std::string index = korvel_tool::help_index();
  std::stringstream lines(index.substr(index.find("\nTopics (korvel help TOPIC)\n") + 1));
  std::string line;
  // Drops the heading itself, so that the loop begins at the first topic.
  std::getline(lines, line);
  int topics = 0;
  for (; std::getline(lines, line) && line.starts_with("  "); ++topics) {
    // The name runs from the third column to the next blank.
    const std::string name = line.substr(2, line.find(' ', 2) - 2);
    const std::string* page = korvel_tool::help_topic(name);
    ASSERT_NE(page, nullptr) << name;
    std::stringstream text(*page);
    for (std::string row; std::getline(text, row);) {
      std::size_t columns = 0;
      // Counts characters, not bytes: UTF-8 continuation bytes have 10 as their top two bits and
      // are left out, so "mar\xC3\xA7o" has six bytes and five columns.
      for (char c : row) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      EXPECT_LE(columns, 79u) << name << ": " << row;
    }
  }
  EXPECT_GT(topics, 0);
}

TEST(Help, TheIndexGivesEverySummary) {
  std::string index = korvel_tool::help_index();
  for (const HelpFunction& f : korvel_tool::help_functions()) {
    std::string name(f.entry->name), summary(f.entry->summary);
    std::string label = name + (f.entry->keeps_state() ? "*" : "");
    // Only the first word of the summary is compared, which does not depend on how the rest of the
    // line is laid out.
    std::string line = "  " + label + std::string(15 - label.size(), ' ') + summary.substr(0, summary.find(' '));
    EXPECT_NE(index.find(line), std::string::npos) << name;
  }
}

// A buffer's users are exported names; the routines that write it on
// their behalf are a note, on the buffer's page and in the reference.
TEST(Help, SharingNamesExportsOnly) {
  for (const HelpFunction& f : korvel_tool::help_functions()) {
    std::string page = korvel_tool::help_page(f);
    std::size_t at = page.find("  shared with    ");
    if (at == std::string::npos) continue;
    // The label found above is 17 characters long, and the names begin right after it.
    std::string shared = page.substr(at + 17, page.find("\n  ", at + 1) - at - 17);
    // Both of these are phrases in place of a list, so there are no names to look up.
    if (shared == "no other function" || shared.find(" other functions (korvel help ") != std::string::npos)
      continue;
    std::stringstream items(std::regex_replace(shared, std::regex("\\s+"), " "));
    for (std::string item; std::getline(items, item, ',');) {
      item = std::regex_replace(item, std::regex("^ +| +$"), "");
      EXPECT_NE(korvel::find_in_catalogue(item), nullptr) << f.entry->name << ": \"" << item << "\"";
    }
  }
  // Two modules each have a buffer of this name, and one page must show both with their sizes.
  std::string bufcad = korvel_tool::help_buffer("bufcad");
  EXPECT_NE(bufcad.find("bufcad (PrintK32), 256 bytes"), std::string::npos) << bufcad;
  EXPECT_NE(bufcad.find("bufcad (Korvel32), 512 bytes"), std::string::npos) << bufcad;
  // Keeps only what comes before the note, because the internal steps are allowed in the note but
  // not among the users.
  std::string written = bufcad.substr(0, bufcad.find("note"));
  for (auto internal : {"mod10_ean", "ltrim", "PrintK32)\\n"})
    EXPECT_EQ(written.find(internal), std::string::npos) << internal;
  // Blanks and line breaks are reduced to single blanks, so the sentence is found wherever the
  // page wraps it.
  EXPECT_NE(std::regex_replace(bufcad, std::regex("\\s+"), " ").find("EAN8 through its internal step mod10_ean"),
            std::string::npos)
      << bufcad;
  EXPECT_EQ(korvel_tool::help_buffer("nosuch"), "");
  std::string md = korvel_tool::help_markdown();
  // Goes through every such line of the reference; the word "through" would mean that an internal
  // step is listed as a user.
  for (std::size_t at = md.find("- Shared with: "); at != std::string::npos; at = md.find("- Shared with: ", at + 1)) {
    std::string line = md.substr(at, md.find('\n', at) - at);
    EXPECT_EQ(line.find("through"), std::string::npos) << line;
  }
}

// The particles MAIMIN's help names are those the library lowers.
TEST(Help, MaiminNamesTheParticlesTheLibraryLowers) {
  std::string summary(korvel_tool::find_help("MAIMIN")->entry->summary);
  // The particles are taken from the last pair of parentheses in the summary, so any text in
  // parentheses after them would break this test.
  std::size_t open = summary.rfind('('), close = summary.rfind(')');
  ASSERT_NE(open, std::string::npos) << summary;
  std::string listed = summary.substr(open + 1, close - open - 1);
  EXPECT_EQ(listed, "da, de, do, das, dos");
  void* lib = dlopen(KORVEL_LIB_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  auto maimin = reinterpret_cast<const char* (*)(const char*)>(dlsym(lib, "MAIMIN"));
  ASSERT_NE(maimin, nullptr);
  std::stringstream items(listed);
  for (std::string p; std::getline(items, p, ',');) {
    // Splitting at the commas leaves a blank before each item but the first.
    p = p.substr(p.find_first_not_of(' '));
    std::string upper = p;
    for (char& ch : upper) ch = static_cast<char>(ch - 'a' + 'A');
    // The particle is set between two names because at either end of a text it would keep its
    // capital. For "de" the call is "ANA DE SILVA" and the answer "Ana de Silva".
    EXPECT_EQ(std::string(maimin(("ANA " + upper + " SILVA").c_str())), "Ana " + p + " Silva") << p;
  }
  // The opposite case: a single-letter word between two names that is not in the list must keep
  // its capital.
  EXPECT_EQ(std::string(maimin("ANA E SILVA")), "Ana E Silva") << "\"e\" is no particle";
  dlclose(lib);
}

}  // namespace
