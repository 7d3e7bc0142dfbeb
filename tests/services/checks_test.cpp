// The checks of the stateful services, through checked calls. The state
// of a service lasts from call to call, so each test makes its calls in
// the order that state needs: a table is loaded by its first lookup, the
// audit file opened by its first record, the validation set up by its
// first call.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "korvel.h"
#include "support/checks_table.h"
#include "support/harness.h"

namespace {

using korvel_test::CheckCase;

// Each call here leaves state the next one reads: none is made twice.
void expect_case(const CheckCase& c) { korvel_test::expect_check(c, korvel_test::Calls::stateful); }

// The vector's order is the call order, so a case that needs a table loaded or a file opened must
// stand after the one that does it.
void expect_cases(const std::vector<CheckCase>& cases) {
  korvel_test::expect_checks(cases, korvel_test::Calls::stateful);
}

// Binary mode keeps "\r\n" and zero bytes as given, which the byte counts below rely on. The
// stream is a temporary, closed at the end of the statement, so the text is on disk before the
// next service call.
void write_file(const std::string& name, const std::string& text) {
  std::ofstream(name, std::ios::binary) << text;
}

// One scratch folder serves the whole suite, so files left by one test are still there for the
// next; each test therefore uses file names of its own.
class ServicesChecks : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { scratch_ = new korvel_harness::ScratchDir; }
  static void TearDownTestSuite() { delete scratch_; }
  static korvel_harness::ScratchDir* scratch_;
};
korvel_harness::ScratchDir* ServicesChecks::scratch_ = nullptr;

TEST_F(ServicesChecks, LookupTable) {
  write_file("tab.txt", "\"10\",\"A\"\n\"10\",\"B\"\n\"20\",\"C\"\n\"X\",\"\"\n\"30\",\"D\"\n");
  // Each case gives the service, its arguments, the status, a part of the reason and, where
  // stated, the answer. The 12-digit code is one character longer than the table keeps of a code,
  // so no row can match it.
  expect_cases({
      {"LKUPTAB", {"tab.txt", "10", "2"}, KORVEL_OK, "", "B"},
      {"LKUPTAB", {"tab.txt", "99", "1"}, KORVEL_REFUSED, "no row of the table holds the code \"99\"", " "},
      {"LKUPTAB", {"tab.txt", "10", "0"}, KORVEL_REFUSED, "the row \"0\" is below 1"},
      {"LKUPTAB", {"tab.txt", "30", "2"}, KORVEL_REFUSED, "past the end of the table"},
      {"LKUPTAB", {"tab.txt", "10", "3"}, KORVEL_REFUSED, "has the code again 2 rows further on"},
      {"LKUPTAB", {"tab.txt", "X", "1"}, KORVEL_REFUSED, "has an empty value"},
      {"LKUPTAB", {"tab.txt", "123456789012", "1"}, KORVEL_REFUSED, "so it is never found"},
      {"LKUPTAB", {"tab.txt", "10", std::string(40, '1')}, KORVEL_REFUSED, "the row has 40"},
  });
}

TEST_F(ServicesChecks, LookupColumns) {
  // Columns are counted after the code: for "001", column 1 is ALPHA and 2 is BETA. The comma
  // ending the second line makes column 2 of "002" present but empty, which is a clean call and
  // not a refusal.
  write_file("cols.txt", "001,ALPHA,BETA\n002,GAMMA,\n");
  expect_cases({
      // A column outside 1 to 20 is refused before anything is loaded.
      {"LKUPCOLS", {"cols.txt", "001", "21"}, KORVEL_REFUSED, "the column \"21\" is not from 1 to 20"},
      {"LKUPCOLS", {"cols.txt", "001", "2"}, KORVEL_OK, "", "BETA"},
      {"LKUPCOLS", {"cols.txt", "002", "2"}, KORVEL_OK, ""},
      {"LKUPCOLS", {"cols.txt", "003", "1"}, KORVEL_REFUSED, "no row of the table holds the code \"003\""},
      {"LKUPCOLS", {"cols.txt", "001", "5"}, KORVEL_REFUSED, "beyond the 3 the table's first line announces"},
      {"LKUPCOLS", {"cols.txt", std::string(130, '0'), "1"}, KORVEL_REFUSED, "first 127"},
  });
}

TEST_F(ServicesChecks, LinesAndSlots) {
  write_file("lines.txt", "AB\r\nCD\r\n");
  // Both bytes of a "\r\n" come back as blanks, hence "CD" and two spaces. RESEARCH steps through
  // the record in slots of 10 characters: slot 2 starts at character 11, slot 3 at 21, just behind
  // the 20 characters, and gives an empty answer without complaint; slot 4 would start at 31 and
  // is out of bounds.
  expect_cases({
      {"PESQUISA", {"lines.txt", "2"}, KORVEL_OK, "", "CD  "},
      {"PESQUISA", {"lines.txt", "3"}, KORVEL_REFUSED, "fewer lines than the row \"3\"", " "},
      {"PESQUISA", {"lines.txt", "0"}, KORVEL_OUT_OF_BOUNDS, "reads no line"},
      {"PESQUISA", {"lines.txt", "-1"}, KORVEL_REFUSED, "below 1"},
      {"RESEARCH", {"2", "AB00000000CD00000000"}, KORVEL_OK, "", "CD"},
      {"RESEARCH", {"3", "AB00000000CD00000000"}, KORVEL_OK, "", ""},
      {"RESEARCH", {"4", "AB00000000CD00000000"}, KORVEL_OUT_OF_BOUNDS, "past the end of the 20-character record"},
      {"RESEARCH", {"0", "AB"}, KORVEL_OUT_OF_BOUNDS, "below 1"},
  });
  // A line of one blank is a line: no refusal.
  write_file("blank.txt", " ");
  // The answer equals the single blank given for a missing line, so only the status and the reason
  // tell the two apart.
  expect_case({"PESQUISA", {"blank.txt", "1"}, KORVEL_OK, "", " "});
  // Lines longer than the answer holds, before and at the line asked for.
  write_file("long.txt", "L1\n" + std::string(3000, 'x') + "\n" + std::string(5000, '\0') + "\nL4\r\n" +
                             std::string(2046, 'y') + "\n" + std::string(2047, 'z') + "\n");
  expect_cases({
      {"PESQUISA", {"long.txt", "4"}, KORVEL_OK, "", "L4  "},
      {"PESQUISA", {"long.txt", "2"}, KORVEL_OUT_OF_BOUNDS,
       "line 2 has 3001 bytes, its line end included; the answer holds its first 2047",
       std::string(2047, 'x')},
      {"PESQUISA", {"long.txt", "3"}, KORVEL_OUT_OF_BOUNDS, "line 3 has 5001 bytes"},
      {"PESQUISA", {"long.txt", "5"}, KORVEL_OK, "", std::string(2046, 'y') + " "},
      {"PESQUISA", {"long.txt", "6"}, KORVEL_OUT_OF_BOUNDS, "line 6 has 2048 bytes", std::string(2047, 'z')},
      {"PESQUISA", {"long.txt", "0"}, KORVEL_OUT_OF_BOUNDS, "reads no line"},
  });
}

// A table file of more lines than a table keeps: a lookup that misses
// says that the code may be on a line that was not kept; one that finds
// its value is clean. Each table is loaded once per session, so each file
// gets a session of its own.
TEST_F(ServicesChecks, TablesCutShort) {
  struct Session {
    korvel_session* s = korvel_session_new();
    // The session belongs to this object alone. Keep the objects where the map builds them: a copy
    // would free the same session twice.
    ~Session() { korvel_session_free(s); }
    // Only the status and the reason are handed back; the answer written to the buffer is dropped.
    // The reason is copied into a string, so it stays valid after later calls on the session.
    std::pair<int, std::string> call(const char* name, std::vector<const char*> args) {
      char out[512];
      std::size_t len = 0;
      int status = korvel_call(s, name, args.data(), args.size(), out, sizeof out, &len);
      return {status, korvel_reason(s)};
    }
  };
  // Each code is its own line number, so code "701" names exactly the first line past the 700
  // kept. LKUPTAB reads the quoted form and LKUPCOLS the plain one.
  auto table = [](int rows, bool quoted) {
    std::string t;
    for (int i = 1; i <= rows; ++i)
      t += quoted ? "\"" + std::to_string(i) + "\",\"v\"\n" : std::to_string(i) + ",v\n";
    return t;
  };
  // 700 lines fill the table exactly and must bring no notice of a cut; 701 is the smallest file
  // that does.
  write_file("tab700.txt", table(700, true));
  write_file("tab701.txt", table(701, true));
  write_file("tab10000.txt", table(10000, true));
  write_file("cols700.txt", table(700, false));
  write_file("cols701.txt", table(701, false));
  const std::string cut701 = "the table file has 701 lines and only its first 700 are kept, so the code may be on a "
                             "later line";
  // Reasons going on with "; the answer" straight after the first clause prove that no cut notice
  // stands between. That holds for the 700-line files, and for column 3 of code "700" in
  // cols701.txt: its row was found, so a later line could not help.
  struct Case {
    const char *name, *file, *code, *arg;
    int status;
    std::string reason;  // a part of it; "" for a clean call
  } cases[] = {
      {"LKUPTAB", "tab701.txt", "701", "1", KORVEL_REFUSED, "no row of the table holds the code \"701\"; " + cut701},
      {"LKUPTAB", "tab701.txt", "700", "1", KORVEL_OK, ""},
      {"LKUPTAB", "tab701.txt", "700", "2", KORVEL_REFUSED, "lies past the end of the table; " + cut701},
      {"LKUPTAB", "tab10000.txt", "9999", "1", KORVEL_REFUSED, "the table file has 10000 lines"},
      {"LKUPTAB", "tab700.txt", "701", "1", KORVEL_REFUSED, "no row of the table holds the code \"701\"; the answer"},
      {"LKUPTAB", "tab700.txt", "700", "2", KORVEL_REFUSED, "lies past the end of the table; the answer"},
      {"LKUPCOLS", "cols701.txt", "701", "1", KORVEL_REFUSED, "holds the code \"701\"; " + cut701},
      {"LKUPCOLS", "cols701.txt", "700", "1", KORVEL_OK, ""},
      {"LKUPCOLS", "cols701.txt", "700", "3", KORVEL_REFUSED, "beyond the 2 the table's first line announces; the answer is empty"},
      {"LKUPCOLS", "cols700.txt", "701", "1", KORVEL_REFUSED, "no row of the table holds the code \"701\"; the answer"},
  };
  // Looking up a new file name builds its Session in place; later cases on that file get the same
  // session and the table already loaded.
  std::map<std::string, Session> sessions;  // one a file
  for (const Case& c : cases) {
    auto [status, reason] = sessions[c.file].call(c.name, {c.file, c.code, c.arg});
    EXPECT_EQ(status, c.status) << c.name << " " << c.file << " " << c.code << ": " << reason;
    // An empty text is found in every string, so a clean call needs the comparison for equality;
    // the search alone would pass whatever the reason said.
    if (c.reason.empty())
      EXPECT_EQ(reason, "") << c.file << " " << c.code;
    else
      EXPECT_NE(reason.find(c.reason), std::string::npos) << c.file << " " << c.code << ": " << reason;
  }
}

TEST_F(ServicesChecks, AuditAndJournal) {
  // The first three calls are refused before a file is opened, so the fourth is the one that opens
  // RUN.aud, with its length of 300 cut to 250. For the journal, 124 characters of name and the 4
  // of ".JRN" make the 128 that are refused.
  expect_cases({
      {"GRAVAUDIT", {"ABCDE", "0", "RUN.TXT"}, KORVEL_REFUSED, "the line length \"0\" is below 1"},
      {"GRAVAUDIT", {"ABCDE", "5", "ab"}, KORVEL_REFUSED, "fewer than 3 characters"},
      {"GRAVAUDIT", {"ABCDE", "5", std::string(130, 'n')}, KORVEL_REFUSED, "130 characters, more than 127"},
      {"GRAVAUDIT", {"ABCDE", "300", "RUN.TXT"}, KORVEL_OUT_OF_BOUNDS, "the line length 300 is above 250", " "},
      // The file is open: the line length of later calls is not read.
      {"GRAVAUDIT", {"ABCDE", "300", "RUN.TXT"}, KORVEL_OK, "", " "},
      {"GRAVAJRN", {"0001234567", "12", "DEMO.DAT", "1"}, KORVEL_OK, "", " "},
      {"GRAVAJRN", {"0001234567", "12345", "DEMO.DAT", "2"}, KORVEL_OUT_OF_BOUNDS, "more than the 4 characters"},
      {"GRAVAJRN", {std::string(249, 'k'), "1", "DEMO.DAT", "3"}, KORVEL_REFUSED, "249 characters, more than 248"},
      {"GRAVAJRN", {"K", "1", std::string(124, 'n'), "3"}, KORVEL_REFUSED, "would have 128 characters"},
  });
  // Two records were written, each of 250 characters and a "\r\n", so 504 bytes. A larger size
  // would mean that a refused call had left something in the file.
  EXPECT_EQ(std::filesystem::file_size("RUN.aud"), 2u * 252u);
}

TEST_F(ServicesChecks, Listings) {
  // At a record length of 10 these 30 bytes are three records, which makes record 3 of the last
  // case the final one of the file.
  write_file("X.txt", std::string(30, 'r'));
  expect_cases({
      {"IMPREL", {"ab", "A", "1", "0", "10"}, KORVEL_REFUSED, "fewer than 4 characters", ""},
      {"IMPREL", {std::string(120, 'n') + ".txt", "A", "1", "0", "10"}, KORVEL_REFUSED,
       "would have 124 characters"},
      {"IMPREL", {"nofile.txt", "A", "1", "10", "10"}, KORVEL_OUT_OF_BOUNDS, "cannot be measured", " "},
      {"IMPREL", {"X.txt", "A", "2", "10", "0"}, KORVEL_OUT_OF_BOUNDS, "the record length \"0\" is below 1"},
      {"IMPREL", {"X.txt", "A", "3", "10", "10"}, KORVEL_OK, "", " "},
  });
}

TEST_F(ServicesChecks, LineBlocks) {
  expect_cases({
      {"ANCHTOP", {"LOJA 5;RUA B 10", ";", "CENTRO;", "CIDADE;UF", "2"}, KORVEL_OK, "", "RUA B 10"},
      {"ANCHTOP", {"LOJA 5;RUA B 10", ";", "CENTRO;", "CIDADE;UF", "9"}, KORVEL_REFUSED,
       "the line \"9\" is not from 1 to 8", " "},
      {"ANCHTOP", {"A;B", "C", ";", ";", "1"}, KORVEL_REFUSED, "the second value \"C\" has no \";\""},
      {"ANCHBOT", {"LOJA 5;RUA B 10", ";", "CENTRO;", "CIDADE;UF", "8"}, KORVEL_OK, "", "UF"},
      {"ANCHBOT", {"A;B", ";", ";", "D", "8"}, KORVEL_REFUSED, "the fourth value"},
      {"ANCHBOT", {std::string(100, 'x') + ";", ";", ";", ";", "8"}, KORVEL_OUT_OF_BOUNDS, "first 99"},
      {"ANCHOR", {"LOJA 5;", ";RUA B 10", ";", "3", "4"}, KORVEL_OK, "", "LOJA 5"},
      {"ANCHOR", {"LOJA 5;", ";RUA B 10", ";", "1", "4"}, KORVEL_OK, "", "  "},
      {"ANCHOR", {"LOJA 5;", ";RUA B 10", ";", "1", "0"}, KORVEL_OUT_OF_BOUNDS, "the height 0"},
      {"ANCHOR", {"LOJA 5;", ";RUA B 10", ";", "1", "7"}, KORVEL_OUT_OF_BOUNDS, "the height 7"},
      {"ANCHOR", {"LOJA 5;", ";RUA B 10", ";", "3", "-1"}, KORVEL_OUT_OF_BOUNDS, "fill from the top"},
      {"ANCHOR", {"LOJA 5;", ";RUA B 10", ";", "5", "4"}, KORVEL_OUT_OF_BOUNDS, "not from 1 to the height 4"},
      {"ANCHOR", {"A;", ";", "C;D", "1", "2"}, KORVEL_OUT_OF_BOUNDS, "left blank"},
      {"ANCHOR", {"A", ";", ";", "1", "-1"}, KORVEL_OUT_OF_BOUNDS, "the first value \"A\" has no \";\""},
  });
}

TEST_F(ServicesChecks, FieldTests) {
  // Condition 2 asks whether the field lies between the two values, and 15 is within 10 to 20. For
  // condition 1 the first value is a length, which is capped at 100.
  expect_cases({
      {"TESTFLD", {"15", "2", "10", "20"}, KORVEL_OK, "", "1"},
      {"TESTFLD", {"15", "8", "", ""}, KORVEL_REFUSED, "the condition \"8\" is not from 1 to 7", "0"},
      {"TESTFLD", {"15", "", "", ""}, KORVEL_REFUSED, "the condition \"\""},
      {"TESTFLD", {"ABC", "1", "200", ""}, KORVEL_OUT_OF_BOUNDS, "200 is above 100"},
      {"TESTFLD", {std::string(120, 'A'), "3", "A", ""}, KORVEL_OUT_OF_BOUNDS, "the field has 120"},
  });
}

TEST_F(ServicesChecks, SequenceValidation) {
  // The bad mode switches the validation off for the rest of the process, so the second call is
  // refused although its own modes are valid. No earlier test in this process may call SCOLOGR, or
  // the first case would no longer be the one that sets it up.
  expect_cases({
      // The first call of the process sets the validation up, here with a bad mode.
      {"SCOLOGR", {"1", "3", "1", "1", ""}, KORVEL_REFUSED, "the mode \"3\" of column 1", " "},
      {"SCOLOGR", {"2", "2", "2", "1", ""}, KORVEL_REFUSED, "switched off by a parameter error"},
      {"SCOLOGR", {std::string(40, '1'), "2", "2", "1", ""}, KORVEL_REFUSED, "first 31"},
  });
}

}  // namespace
