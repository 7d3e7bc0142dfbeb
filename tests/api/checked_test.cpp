// The checked interface through its C ABI: statuses, reasons, copies in
// and out, and what it says of every function.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "frame/catalogue.h"
#include "frame/checks.h"
#include "korvel.h"
#include "support/harness.h"

namespace {

// Drives the C interface as a client would and compares what comes back with tables of expected
// results. Most tests go through call, which gathers status, answer, length and reason into one
// Result; those about buffer sizes use korvel_call directly to watch the raw bytes and the length.
// Two tests walk the library's own catalogue and check tables instead of fixed cases. The session
// tests at the end use checked, which keeps just the answer, and free a session by hand where its
// release is what they observe. The message box handler belongs to no session, so a test that sets
// one puts it back.
struct SessionFree {
  void operator()(korvel_session* s) const { korvel_session_free(s); }
};
using Session = std::unique_ptr<korvel_session, SessionFree>;

// Everything one call gave back, held as copies: the reason is the session's and changes with its
// next call, so a pointer to it would not do for later comparison.
struct Result {
  int status;
  std::string answer;
  std::size_t len;
  std::string reason;
};

// Makes one call and reads its results so that an untouched buffer can be told from a written one.
// An out_size of 0 passes a null buffer.
Result call(korvel_session* s, const char* name, std::vector<const char*> args,
            std::size_t out_size = 4096) {
  // The '#' fill holds no terminator, so a buffer the call left alone cannot pass for an empty
  // answer that was written.
  std::vector<char> out(out_size + 1, '#');
  // An unlikely starting value, so that a length the call never set shows up in the comparison
  // with the answer's size.
  std::size_t len = 12345;
  int status = korvel_call(s, name, args.data(), args.size(), out_size ? out.data() : nullptr,
                           out_size, &len);
  // The buffer is read as a C string only when a terminator lies within the out_size bytes the
  // call was told of; otherwise the answer counts as "". Without that search a buffer still full
  // of '#' would be read past its end.
  std::string answer = out_size && std::memchr(out.data(), 0, out_size) ? out.data() : "";
  return {status, answer, len, korvel_reason(s)};
}

TEST(Checked, StatusesAndReasons) {
  Session s(korvel_session_new());
  ASSERT_TRUE(s);
  // A null answer means the answer is not compared, as for HORA, whose text is the time of the
  // call. In the EXTENSOMOEDA row the last two digits are the cents: "12345" is 123 reais and 45
  // centavos.
  struct Case {
    const char* name;
    std::vector<const char*> args;
    int status;
    const char* answer;
    const char* reason;  // a part of it; "" for a clean call's empty reason
  } cases[] = {
      {"WMOD10", {"123456789"}, KORVEL_OK, "7", ""},
      {"EXTENSOMOEDA", {"12345", "real", "reais", "centavo", "centavos"}, KORVEL_OK,
       "cento e vinte e tr\xEAs reais e quarenta e cinco centavos", ""},
      {"HORA", {}, KORVEL_OK, nullptr, ""},
      {"wmod10", {"1"}, KORVEL_NO_SUCH_FUNCTION, "", "no function is named \"wmod10\""},
      {"WMOD10 ", {"1"}, KORVEL_NO_SUCH_FUNCTION, "", "\"WMOD10 \""},
      {"\x01WMOD", {"1"}, KORVEL_NO_SUCH_FUNCTION, "", "\"\\x01WMOD\""},
      {nullptr, {"1"}, KORVEL_NO_SUCH_FUNCTION, "", "no function name"},
      {"WMOD10", {"1", "2"}, KORVEL_WRONG_ARG_COUNT, "", "WMOD10: takes 1 argument, 2 were given"},
      {"HORA", {"1"}, KORVEL_WRONG_ARG_COUNT, "", "HORA: takes 0 arguments, 1 was given"},
      {"GETSTR", {"ABC", nullptr, "1"}, KORVEL_WRONG_ARG_COUNT, "", "GETSTR: argument 2 is a null pointer"},
      {"SOMADATA1", {"28/02/96", "31"}, KORVEL_NULL_ANSWER, "", "SOMADATA1: "},
  };
  // All rows share one session. The clean rows come first in the table, so it is the extra call
  // after the loop, following a row that failed, that shows a reason being cleared.
  for (const Case& c : cases) {
    Result r = call(s.get(), c.name, c.args);
    std::string label = std::string(c.name ? c.name : "(null)") + " with " + std::to_string(c.args.size());
    EXPECT_EQ(r.status, c.status) << label << ": " << r.reason;
    if (c.answer) EXPECT_EQ(r.answer, c.answer) << label;
    if (c.status == KORVEL_OK) {
      // On success the length leaves out the terminator: the answer "7" has length 1.
      EXPECT_EQ(r.len, r.answer.size()) << label;
      EXPECT_EQ(r.reason, "") << label;
    } else {
      EXPECT_NE(r.reason.find(c.reason), std::string::npos) << label << ": " << r.reason;
    }
  }
  // A clean call clears the last reason.
  EXPECT_EQ(call(s.get(), "WMOD10", {"1"}).reason, "");
}

// An argument outside the bounds and then a refused or null answer: the
// status is the answer's failure, never merely "outside the bounds", and
// the reason gives that failure first and the bound after it. The calls
// are those a sweep of every function with hostile arguments found.
TEST(Checked, AFailedAnswerOutranksTheBounds) {
  // Made before any file is written, because the table file and the names in the cases are
  // relative to the current directory.
  korvel_harness::ScratchDir scratch;
  // Some refusals, such as SCOLOGR's for mode 3, are also told in a message box; this handler
  // answers it so that the test does not wait for a person.
  korvel_set_message_box(korvel_harness::answer_ok_box);
  std::ofstream("tab.txt") << "\"10\",\"TEN\"\n";
  const std::string k300(300, 'K'), n300(300, '9'), n600(600, '9');
  // The arguments are owned strings, since many are built at run time from k300, n300 and n600;
  // the pointers the call needs are taken from them in the loop below.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* failure;  // the start of the answer's failure, after "NAME: "
    const char* bound;    // a part of the bound's reason, after it
  } cases[] = {
      {"GRAVAJRN", {k300, "12345", "F.DAT", "1"}, KORVEL_REFUSED,
       "the key has 300 characters, more than 248; nothing is written", "the logical page \"12345\""},
      {"GRAVAJRN", {"K", "1e308", "nodir/J", "3"}, KORVEL_SYSTEM_FAILURE, "cannot start the journal",
       "the logical page \"1e308\""},
      {"GRAVAUDIT", {"R", "300", ""}, KORVEL_REFUSED, "the data file name \"\" has fewer than 3",
       "the line length 300 is above 250"},
      {"GRAVAUDIT", {"A", "99999", "nodir/RUN.TXT"}, KORVEL_SYSTEM_FAILURE, "cannot create the audit file",
       "the line length 99999 is above 250"},
      {"JUL2NORMAL", {"99999999999.999"}, KORVEL_NULL_ANSWER, "the day of the year 9999999 is outside",
       "is not digits YYYYDDD"},
      {"ADDSTR", {"12345", "\xFF\xE3\x01", "3"}, KORVEL_REFUSED, "the width is 0", "its last 2 are dropped"},
      {"ANCHBOT", {"12345", "12345", n300, "12345", "12345"}, KORVEL_REFUSED,
       "the line \"12345\" is not from 1 to 8", "the third argument has 300 characters"},
      {"ANCHTOP", {";", ";", n300, ";", " "}, KORVEL_REFUSED, "the line \" \" is not from 1 to 8",
       "the third argument has 300 characters"},
      {"DELTADT", {"", ""}, KORVEL_REFUSED, "the form \"\" is not one of 1 to 5", "the days to add, \"\""},
      {"FMSDT1", {"", ""}, KORVEL_REFUSED, "the form \"\" is not one of 1 to 3", "the days to add, \"\""},
      {"DIVISION", {"1", k300, "1.11"}, KORVEL_REFUSED, "the divisor \"KKKK", "the divisor has 300 characters"},
      {"EXTENSOMOEDA", {n600, "12345", "12345", "12345", "12345"}, KORVEL_REFUSED,
       "the whole part of the amount has 509 digits", "the text holds 600 digits"},
      {"GFATVENC2", {"29052022", std::string(351, '1')}, KORVEL_REFUSED, "the due date \"1111",
       "has characters after its year"},
      {"I2OF5", {"", ""}, KORVEL_REFUSED, "the last pair reaches past the end", "the count \"\""},
      {"I2OF5C", {"abc", "4"}, KORVEL_REFUSED, "the pair at characters 1 and 2", "the count 4 is beyond"},
      {"IMPREL", {"TXT", "", "1", "10", "1"}, KORVEL_REFUSED, "the input file name \"TXT\" has fewer",
       "cannot be measured"},
      {"LKUPCOLS", {"cols.txt", n300, "21"}, KORVEL_REFUSED, "the column \"21\" is not from 1 to 20",
       "the code has 300 characters"},
      {"LKUPTAB", {"tab.txt", "10", k300}, KORVEL_REFUSED, "the row \"KKKK", "the row has 300 characters"},
      {"LKUPTAB", {"none.txt", "10", k300}, KORVEL_SYSTEM_FAILURE, "cannot open the table file",
       "the row has 300 characters"},
      {"MASCARA", {n300, n300}, KORVEL_REFUSED, "the mask has 300 characters", "the value has 300"},
      {"MASCARADIR", {n300, n300}, KORVEL_REFUSED, "the mask has 300 characters", "the value has 300"},
      {"NUM2WORD", {n300}, KORVEL_REFUSED, "the amount has 99 digits", "the amount has 300 characters"},
      {"NUMPARAM", {n600}, KORVEL_REFUSED, "the name \"9999", "the name has 600 characters"},
      {"SCOLOGR", {"1", "3", n300, "1", ""}, KORVEL_REFUSED, "the mode \"3\" of column 1",
       "the third argument has 300 characters"},
      {"SHIFTDT", {k300, "1", "5", "10"}, KORVEL_REFUSED, "the month 0 is outside", "the date has 300"},
      {"TESTFLD", {n300, n300, n300, n300}, KORVEL_REFUSED, "the condition \"9999",
       "the field has 300 characters"},
      {"WGERAVD", {" "}, KORVEL_REFUSED, "the amount is zero", "the amount has 1 character"},
  };
  for (const Case& c : cases) {
    std::vector<const char*> args;
    for (const auto& a : c.args) args.push_back(a.c_str());
    // A new session for each row, so nothing a function remembers or a table it loaded carries
    // over from the row before.
    Session s(korvel_session_new());
    Result r = call(s.get(), c.name, args);
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.reason;
    const std::string front = std::string(c.name) + ": " + c.failure;
    // The failure must stand at the very start. For WGERAVD the reason has to begin "WGERAVD: the
    // amount is zero".
    EXPECT_EQ(r.reason.compare(0, front.size(), front), 0) << r.reason;
    const std::size_t bound = r.reason.find(c.bound);
    // Needed beside the next check: npos is the largest size_t, so a bound that is missing
    // altogether would pass the comparison there.
    EXPECT_NE(bound, std::string::npos) << r.reason;
    // The name plus ": " is where the first text of the reason starts, position 9 for WGERAVD; a
    // bound found exactly there would have taken the failure's place.
    EXPECT_GT(bound, std::strlen(c.name) + 2) << "the bound comes after the failure: " << r.reason;
  }
  korvel_set_message_box(nullptr);
}

TEST(Checked, OutputTooSmallWritesNothingAndTellsTheSize) {
  Session s(korvel_session_new());
  const char* args[] = {"123456789"};
  char out[4] = {'#', '#', '#', '#'};
  std::size_t len = 0;
  // The answer "7" needs two bytes with its terminator, and one is offered. The length then
  // reports the room needed, terminator included, unlike the length of a successful call.
  EXPECT_EQ(korvel_call(s.get(), "WMOD10", args, 1, out, 1, &len), KORVEL_OUTPUT_TOO_SMALL);
  EXPECT_EQ(len, 2u);
  EXPECT_EQ(out[0], '#');
  EXPECT_NE(std::string(korvel_reason(s.get())).find("WMOD10: the answer needs 2 bytes"), std::string::npos);
  // A null buffer of size 0 is the way to ask for the size alone: the status and length are the
  // same as for a buffer that is too short.
  EXPECT_EQ(korvel_call(s.get(), "WMOD10", args, 1, nullptr, 0, &len), KORVEL_OUTPUT_TOO_SMALL);
  EXPECT_EQ(len, 2u);
  // Exactly the size reported is enough, and the length drops from 2 to 1 because it now counts
  // the answer without its terminator.
  EXPECT_EQ(korvel_call(s.get(), "WMOD10", args, 1, out, 2, &len), KORVEL_OK);
  EXPECT_STREQ(out, "7");
  EXPECT_EQ(len, 1u);
  // out_len may be left out.
  EXPECT_EQ(korvel_call(s.get(), "WMOD10", args, 1, out, sizeof out, nullptr), KORVEL_OK);
}

// Functions that write into their arguments work on copies with the room
// the table gives: the caller's texts, here in read-only storage, stay.
TEST(Checked, WritersWorkOnCopies) {
  Session s(korvel_session_new());
  static const char name[] = "extensomoeda";
  Result r = call(s.get(), "NUMPARAM", {name});
  EXPECT_EQ(r.status, KORVEL_OK);
  EXPECT_EQ(r.answer, "5");
  EXPECT_STREQ(name, "extensomoeda");
  static const char v1[] = "10", v2[] = "/", v3[] = "4";
  // Works out 10 / 4 = 2.5, then 2.5 * 3 = 7.50; a division in whole numbers would have given 6.
  r = call(s.get(), "CALC", {v1, v2, v3, "*", "3"});
  EXPECT_EQ(r.status, KORVEL_OK) << r.reason;
  EXPECT_EQ(r.answer, "7.50");
  EXPECT_STREQ(v1, "10");
  // The text is in a single-byte encoding, where the small a with tilde is E3 and its capital C3,
  // so accented letters are raised too and the length stays the same.
  r = call(s.get(), "MINMAI", {"jo\xE3o"});
  EXPECT_EQ(r.answer, "JO\xC3O");
}

TEST(Checked, SessionsNamesAndVersion) {
  // With no session there is nowhere to keep a reason, so the status alone tells the failure and
  // korvel_reason answers an empty text, not a null pointer.
  EXPECT_EQ(korvel_call(nullptr, "WMOD10", nullptr, 0, nullptr, 0, nullptr), KORVEL_SYSTEM_FAILURE);
  korvel_session_free(nullptr);
  EXPECT_STREQ(korvel_reason(nullptr), "");
  EXPECT_STREQ(korvel_version(), "1.1.0");
  // Compares the version the library reports at run time with the one in the header the test was
  // built with.
  EXPECT_STREQ(korvel_version(), KORVEL32_VERSION);
  // The order is that of the status numbers, 0 to 8, since the loop uses the number as the index.
  // A new status needs its name here, a higher loop limit and a new first unknown number.
  const char* names[] = {"ok", "no such function", "wrong argument count", "refused",
                         "outside the bounds", "output too small", "null answer", "system failure",
                         "session busy"};
  for (int st = 0; st < 9; ++st) EXPECT_STREQ(korvel_status_name(st), names[st]);
  EXPECT_STREQ(korvel_status_name(9), "unknown status");
  EXPECT_STREQ(korvel_status_name(-1), "unknown status");
}

TEST(Checked, EveryFunctionDescribesItsChecks) {
  EXPECT_EQ(korvel_describe_checks("NOSUCH"), nullptr);
  EXPECT_EQ(korvel_describe_checks(nullptr), nullptr);
  for (const auto& e : korvel::catalogue()) {
    std::string name(e.name);
    const char* text = korvel_describe_checks(name.c_str());
    ASSERT_NE(text, nullptr) << name;
    // Both sides are const char*, so this compares addresses, not characters: a second request
    // must return the very same pointer.
    EXPECT_EQ(text, korvel_describe_checks(name.c_str())) << name << ": the same text each time";
    std::string t = text;
    // Steps from the start of one line to the start of the next, and ends when the last line's
    // newline is also the last character of the text.
    for (std::size_t at = 0; at < t.size(); at = t.find('\n', at) + 1) {
      EXPECT_TRUE(t.compare(at, 8, "bounds: ") == 0 || t.compare(at, 9, "refused: ") == 0)
          << name << ": " << t;
      // Without the break a last line lacking its newline would loop forever: find gives npos, and
      // npos + 1 wraps round to 0, the first line again.
      if (t.find('\n', at) == std::string::npos) {
        ADD_FAILURE() << name << ": a line without its end";
        break;
      }
    }
  }
}

}  // namespace

namespace {

// The interface looks a function's checks up in its family's table only.
TEST(Checked, EveryCheckRowIsInItsFunctionsFamily) {
  for (const korvel::FamilyChecks& f : korvel::family_checks())
    for (const korvel::CheckRow& row : f.rows()) {
      const korvel::CatalogueEntry* e = korvel::find_in_catalogue(row.name);
      ASSERT_NE(e, nullptr) << row.name << " in " << f.family << "'s checks is no function";
      EXPECT_EQ(e->family, f.family) << row.name << ": its checks belong in src/" << e->family;
      // Compares the address of the row found with that of the row being visited. Of two rows with
      // the same name in one family the lookup can return just one, so the other fails here.
      EXPECT_EQ(korvel::find_checks(row.name, e->family), &row) << row.name << ": one row only";
    }
}

}  // namespace

namespace {

// Returns the answer alone and drops the status, so a refused call shows as an empty text. Meant
// for answers that fit the 4096 bytes: for a longer one korvel_call sets len to the size needed,
// which is more than out holds.
std::string checked(korvel_session* s, const char* name, std::vector<const char*> args) {
  char out[4096];
  std::size_t len = 0;
  korvel_call(s, name, args.data(), args.size(), out, sizeof out, &len);
  return std::string(out, len);
}

// What one session keeps, another does not see, nor the exports' default
// session: here the field TESTFLD remembers.
TEST(Sessions, KeepTheirStateApart) {
  Session a(korvel_session_new()), b(korvel_session_new());
  ASSERT_TRUE(a && b);
  // Condition 1: whether the first 3 characters changed since the last
  // call (never on the first).
  EXPECT_EQ(checked(a.get(), "TESTFLD", {"ONE", "1", "3", ""}), "0");
  // The first call on b, so "0". Were the field shared with a, TWO would follow ONE and the answer
  // would be "1".
  EXPECT_EQ(checked(b.get(), "TESTFLD", {"TWO", "1", "3", ""}), "0");
  EXPECT_EQ(checked(a.get(), "TESTFLD", {"ONE", "1", "3", ""}), "0");  // a still holds ONE
  EXPECT_STREQ(TESTFLD("SIX", "1", "3", ""), "0");                     // the default session
  EXPECT_EQ(checked(b.get(), "TESTFLD", {"TWO", "1", "3", ""}), "0");
  // Shows that the comparison does work: a still remembers ONE, so TEN is a change. The zeros
  // above would mean little without it.
  EXPECT_EQ(checked(a.get(), "TESTFLD", {"TEN", "1", "3", ""}), "1");
  EXPECT_STREQ(TESTFLD("SIX", "1", "3", ""), "0");
}

// A session starts as the process's data did, zeroed; freed, it closes
// the audit file it opened (its record complete on disk) and frees the
// table it loaded.
TEST(Sessions, StartZeroedAndGiveBackWhatTheyHold) {
  korvel_harness::ScratchDir scratch;
  std::ofstream("tab.txt") << "\"10\",\"TEN\"\n";
  // Counts the process's open descriptors through Linux's /proc. The directory being listed holds
  // one itself, but does so in each count, so it cancels out when two counts are compared.
  auto open_files = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
  };
  // Taken before any session of this test exists, so each round must come back to this number once
  // its session is freed.
  const auto before = open_files();
  for (int round = 0; round < 3; ++round) {
    // A plain pointer, not a Session, because the release has to happen in the middle of the
    // round, before the descriptors are counted and the file is read.
    korvel_session* s = korvel_session_new();
    ASSERT_NE(s, nullptr);
    // Each new session loads the table anew: a table is the session's.
    std::ofstream("tab.txt") << "\"10\",\"TEN" << round << "\"\n";
    // The file holds TEN0, TEN1 and TEN2 in turn. A table that outlived its session would still
    // answer TEN0 in the second round.
    EXPECT_EQ(checked(s, "LKUPTAB", {"tab.txt", "10", "1"}), "TEN" + std::to_string(round));
    EXPECT_EQ(checked(s, "GRAVAUDIT", {"ABCDE", "5", "run.dat"}), " ");
    korvel_session_free(s);
    EXPECT_EQ(open_files(), before) << "round " << round << ": the audit file is still open";
    // The record was given for "run.dat" but is written to "run.aud". Binary mode keeps the
    // carriage return and line feed as they are on disk for the comparison.
    std::ifstream audit("run.aud", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(audit)), std::istreambuf_iterator<char>());
    // Each session's first record starts the file afresh.
    EXPECT_EQ(bytes, "ABCDE\r\n") << "round " << round;
  }
}

}  // namespace
