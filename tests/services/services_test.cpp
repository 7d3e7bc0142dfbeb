// Stateful services through the C ABI. Their state lives for the whole
// process, so every test that touches it runs its calls in a child
// process of its own (forked before any such call, so the library's data
// is as at load), working in a fresh temporary folder; the test then
// checks the files the child left there.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "frame/session.h"
#include "frame/session.h"
#include "korvel32.h"
#include "support.h"

namespace {

namespace fs = std::filesystem;
using korvel_test::answer;
using korvel_test::Arg;

// A temporary folder, and children that run in it.
class Sandbox {
 public:
  Sandbox() {
    std::string tmpl = (fs::temp_directory_path() / "korvel-services-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    dir_ = tmpl;
  }
  ~Sandbox() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Runs body in a child working in the folder; answers its wait status.
  // The child's failed expectations are printed by it and make it exit 1.
  int run(const std::function<void()>& body) const {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
      if (chdir(dir_.c_str()) != 0) _exit(99);
      body();
      std::fflush(nullptr);
      _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }

  fs::path path(const std::string& name) const { return dir_ / name; }
  bool exists(const std::string& name) const { return fs::exists(path(name)); }
  std::string read(const std::string& name) const { return slurp(path(name)); }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary | std::ios::trunc) << bytes;
  }

  static std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  fs::path dir_;
};

// The reason the checked interface would give for the calls since the
// last look, cleared for the next ones.
std::string reason() {
  korvel::Verdict& v = korvel::current().verdict;
  std::string r = v.reason();
  v.reset();
  return r;
}

bool exited(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

// Runs body in a child working in the sandbox and expects it to pass.
void expect_in_child(const Sandbox& box, const std::function<void()>& body) {
  int status = box.run(body);
  EXPECT_TRUE(exited(status, 0)) << "the child failed (wait status " << status
                                 << "); its failures are printed above";
}

void write_file(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

// Joins lines with the given line end after each.
std::string lines(const std::vector<std::string>& ls, const std::string& end) {
  std::string s;
  for (const auto& l : ls) s += l + end;
  return s;
}

class LineEnds : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Services, LineEnds, ::testing::Values("\r\n", "\n"),
                         [](const auto& info) { return info.param == "\n" ? "LF" : "CRLF"; });

// ---- Lookup tables ----

TEST_P(LineEnds, LkuptabFindsValuesByCodeAndRowOffset) {
  Sandbox box;
  const std::string end = GetParam();
  expect_in_child(box, [&] {
    write_file("tab.txt",
               lines({"\"10\",\"A\"", "\"10\",\"B\"", "\"20\",\"C\"", "\"X\",\"\"", "no quotes here",
                      "\"LONGCODE123456\" , \"VALUE\"", "\"Q\",\"1\"", "\"R\",\"2\"", "\"Q\",\"3\"",
                      "\"Z\",\"" + std::string(70, 'v') + "\""},
                     end));
    struct Case {
      const char *code, *row;
      std::string want;
    } cases[] = {
        {"10", "1", "A"},  {"10", "2", "B"},  {"10", "3", " "}, {"20", "1", "C"},
        {"20", "2", " "},  {"X", "1", " "},   {"", "1", " "},   {"LONGCODE123", "1", "VALUE"},
        {"LONGCODE123456", "1", " "},         {"Q", "3", "3"},  {"Q", "2", " "},
        {"Q", "4", " "},   {"Q", "1", "1"},   {"10", "0", " "}, {"10", "-1", " "},
        {"10", "700", " "}, {"Z", "1", std::string(63, 'v')},  {"Z", "2", " "},
        {"10 ", "1", " "},
        {"10", "99999999999999999999", " "},
    };
    for (const Case& c : cases) {
      const char* got = LKUPTAB(Arg("tab.txt"), Arg(c.code), Arg(c.row));
      EXPECT_EQ(answer(got), c.want) << c.code << " row " << c.row;
      EXPECT_EQ(got, c.want == " " ? korvel::current().Korvel32.mod10resp : korvel::current().Korvel32.strlkp);
    }
    // Loaded once: the file name of later calls is not looked at.
    EXPECT_EQ(answer(LKUPTAB(Arg("other.txt"), Arg("20"), Arg("1"))), "C");
  });
}

TEST_P(LineEnds, LkupcolsSplitsQuotedAndPlainFields) {
  Sandbox box;
  const std::string end = GetParam();
  expect_in_child(box, [&] {
    // The first line gives three columns; the last line has no line end.
    write_file("cols.txt", lines({"001,ALPHA,BETA", "\"002\",\"A, B\",C,D", "003, X",
                                  "001,DUP,DUP", "004,\"Q\"", "005,   E,F", "  \"006\" ,G,"},
                                 end) +
                               "007,LAST");
    EXPECT_EQ(answer(LKUPCOLS(Arg("cols.txt"), Arg("001"), Arg("21"))),
              "Column range has to be between 1 and 20");  // checked before loading
    struct Case {
      const char *code, *col, *want;
    } cases[] = {
        {"001", "1", "ALPHA"}, {"001", "2", "BETA"}, {"001", "3", ""},   {"002", "1", "A, B"},
        {"002", "2", "C"},     {"002", "3", "D"},    {"003", "1", " X"}, {"004", "1", "\"Q\""},
        {"005", "1", "E"},     {"005", "2", "F"},    {"006", "1", ""},   {"006", "2", "G"},
        {"007", "1", "LAST"},  {"999", "1", " "},    {"001", "4", ""},   {"999", "4", " "},
        {"001", "0", "Column range has to be between 1 and 20"},
        {"001", "x", "Column range has to be between 1 and 20"},
    };
    for (const Case& c : cases) {
      const char* got = LKUPCOLS(Arg("cols.txt"), Arg(c.code), Arg(c.col));
      EXPECT_EQ(answer(got), c.want) << c.code << " column " << c.col;
      EXPECT_EQ(got, korvel::current().Korvel32.bufstr);
    }
  });
}

TEST(Lookup, TablesThatFailToLoadStayEmpty) {
  auto columns = [](int n) {
    std::string line = "A";
    for (int i = 1; i < n; ++i) line += "," + std::to_string(i);
    return line + "\n";
  };
  struct Case {
    std::string file;  // written after the first call when it starts with '+'
    const char* first_answer;
    const char* later_answer;
  } cases[] = {
      {columns(21), "Too many columns", " "},
      {columns(20), "19", "19"},
      {"\"A,open\n", " ", " "},  // a quoted field never closed
      {"+A,1\n", " ", " "},      // missing at the first call, never read later
  };
  for (const Case& c : cases) {
    Sandbox box;
    expect_in_child(box, [&] {
      bool late = c.file[0] == '+';
      if (!late) write_file("t.txt", c.file);
      EXPECT_EQ(answer(LKUPCOLS(Arg("t.txt"), Arg("A"), Arg("19"))), c.first_answer) << c.file;
      if (late) write_file("t.txt", c.file.substr(1));
      EXPECT_EQ(answer(LKUPCOLS(Arg("t.txt"), Arg("A"), Arg("19"))), c.later_answer) << c.file;
    });
  }
  Sandbox box;
  expect_in_child(box, [] {
    EXPECT_EQ(answer(LKUPTAB(Arg("t.txt"), Arg("A"), Arg("1"))), " ");
    EXPECT_EQ(reason(), "cannot open the table file \"t.txt\": No such file or directory");
    write_file("t.txt", "\"A\",\"1\"\n");
    EXPECT_EQ(answer(LKUPTAB(Arg("t.txt"), Arg("A"), Arg("1"))), " ");
  });
}

TEST(Lookup, TablesKeepTheirFirst700Rows) {
  Sandbox box;
  expect_in_child(box, [] {
    std::string tab, cols;
    for (int i = 1; i <= 710; ++i) {
      tab += "\"" + std::to_string(i) + "\",\"v" + std::to_string(i) + "\"\n";
      cols += std::to_string(i) + ",c" + std::to_string(i) + "\n";
    }
    write_file("tab.txt", tab);
    write_file("cols.txt", cols);
    EXPECT_EQ(answer(LKUPTAB(Arg("tab.txt"), Arg("700"), Arg("1"))), "v700");
    EXPECT_EQ(answer(LKUPTAB(Arg("tab.txt"), Arg("701"), Arg("1"))), " ");
    // The last row, and the row after it that the table does not hold.
    EXPECT_EQ(answer(LKUPTAB(Arg("tab.txt"), Arg("700"), Arg("2"))), " ");
    EXPECT_EQ(answer(LKUPCOLS(Arg("cols.txt"), Arg("700"), Arg("1"))), "c700");
    EXPECT_EQ(answer(LKUPCOLS(Arg("cols.txt"), Arg("701"), Arg("1"))), " ");
  });
}

TEST(Pesquisa, AnswersTheLineWithItsLineEndAsBlanks) {
  Sandbox box;
  expect_in_child(box, [] {
    EXPECT_EQ(answer(PESQUISA(Arg("crlf.txt"), Arg("0"))), " ");  // no such file: the constant
    EXPECT_NE(PESQUISA(Arg("crlf.txt"), Arg("1")), korvel::current().Korvel32.respp);
    write_file("crlf.txt", "AB\r\nCD\r\n");
    write_file("lf.txt", "AB\nCD");
    write_file("odd.txt", std::string("A\0B\n", 4) + "\r\r\n" + std::string(2050, 'x') + "\n");
    struct Case {
      const char *file, *row, *want;
    } cases[] = {
        {"crlf.txt", "0", ""},  // nothing read yet
        {"crlf.txt", "1", "AB  "}, {"crlf.txt", "2", "CD  "}, {"crlf.txt", "3", " "},
        {"crlf.txt", "0", "CD  "},  // the last line read, by the call that ran off the end
        {"lf.txt", "1", "AB "},    {"lf.txt", "2", "CD"},     {"lf.txt", "-1", " "},
        {"lf.txt", "4294967296", " "},  // beyond a 32-bit long: no line, not row 0
        {"odd.txt", "1", "A"},     {"odd.txt", "2", "\r  "},  {"odd.txt", "4", " "},
        {"odd.txt", "2", "\r  "},
    };
    for (const Case& c : cases) {
      const char* got = PESQUISA(Arg(c.file), Arg(c.row));
      EXPECT_EQ(answer(got), c.want) << c.file << " row " << c.row;
      EXPECT_EQ(got, korvel::current().Korvel32.respp);
    }
    EXPECT_EQ(answer(PESQUISA(Arg("odd.txt"), Arg("3"))), std::string(2047, 'x'));
  });
}

// A line is counted by its line feed alone: however long it is, and
// whatever bytes it holds. A line the answer cannot hold answers its
// first 2047 bytes.
TEST(Pesquisa, CountsEveryLineWhateverItsLengthOrBytes) {
  Sandbox box;
  const std::string file = "L1\n" + std::string(3000, 'x') + "\n" + std::string(5000, '\0') + "\n" +
                           std::string(2047, 'y') + "\n" + std::string(2046, 'z') + "\r\n" + "L6\r\n" +
                           std::string(3000, '\0') + "N7\n" + std::string(2100, 'w');
  box.write("f.txt", file);
  expect_in_child(box, [] {
    struct Case {
      const char* row;
      std::string want;
    } cases[] = {
        {"6", "L6  "},  // read through the long lines before it
        {"2", std::string(2047, 'x')}, {"3", ""}, {"4", std::string(2047, 'y')},
        {"5", std::string(2046, 'z') + " "},  // the carriage return as a blank, the line feed cut
        {"1", "L1 "},   {"7", ""},  // from where the index knows the lines begin
        {"8", std::string(2047, 'w')},  // the last line, without a line end
        {"9", " "},     {"0", std::string(2047, 'w')},
        {"6", "L6  "},
    };
    for (const Case& c : cases) EXPECT_EQ(answer(PESQUISA(Arg("f.txt"), Arg(c.row))), c.want) << "row " << c.row;
  });
}

// The index of where the lines begin takes bounded memory however many
// lines the file has, and still finds every line.
TEST(Pesquisa, TheIndexStaysBoundedForAFileOfManyLines) {
  Sandbox box;
  constexpr int kLines = 2'000'000;
  std::string file;
  for (int i = 1; i <= kLines; ++i) file += std::to_string(i) + "\n";
  box.write("f.txt", file);
  expect_in_child(box, [] {
    auto peak_kib = [] {
      struct rusage u;
      getrusage(RUSAGE_SELF, &u);
      return static_cast<long>(u.ru_maxrss);
    };
    const long before = peak_kib();
    EXPECT_EQ(answer(PESQUISA(Arg("f.txt"), Arg("-1"))), " ");  // reads every line
    // An offset a line would take 16 MB here; the bounded index takes
    // 512 KiB, and the rest is room for a sanitizer's own bookkeeping.
    EXPECT_LT(peak_kib() - before, 8192) << "KiB more at the peak";
    for (int row : {1, 2, 65536, 65537, 65538, 131073, 1999999, 2000000, 1000000, 1000001, 1000002, 7, 3})
      EXPECT_EQ(answer(PESQUISA(Arg("f.txt"), Arg(std::to_string(row)))), std::to_string(row) + " ");
    EXPECT_EQ(answer(PESQUISA(Arg("f.txt"), Arg("2000001"))), " ");
  });
}

TEST(Pesquisa, ReadsAChangedFileAfresh) {
  Sandbox box;
  expect_in_child(box, [] {
    auto file = [](const std::string& tag, int n) {
      std::string s;
      for (int i = 1; i <= n; ++i) s += tag + std::to_string(i) + "\n";
      return s;
    };
    write_file("f.txt", file("a", 100));
    // Out of order, so the lines come from where they were seen before.
    for (const char* row : {"50", "3", "100", "50", "101", "1"})
      EXPECT_EQ(answer(PESQUISA(Arg("f.txt"), Arg(row))),
                std::string(std::atoi(row) > 100 ? " " : "a" + std::string(row) + " "));
    // Another file of the same size under the same name.
    write_file("g.txt", file("b", 100));
    fs::rename("g.txt", "f.txt");
    EXPECT_EQ(answer(PESQUISA(Arg("f.txt"), Arg("50"))), "b50 ");
    // The same file grown, and rewritten in place with a later time.
    std::ofstream("f.txt", std::ios::app) << "extra\n";
    EXPECT_EQ(answer(PESQUISA(Arg("f.txt"), Arg("101"))), "extra ");
    write_file("f.txt", file("c", 100) + "extra\n");
    fs::last_write_time("f.txt", fs::last_write_time("f.txt") + std::chrono::seconds(2));
    EXPECT_EQ(answer(PESQUISA(Arg("f.txt"), Arg("50"))), "c50 ");
  });
}

TEST(Pesquisa, NeverAnswersALineOfTheOldContents) {
  Sandbox box;
  expect_in_child(box, [] {
    auto file = [](char tag) {
      std::string s;
      for (int i = 1; i <= 100; ++i) s += tag + std::to_string(1000 + i) + "\n";
      return s;
    };
    // The same size with every line after the first one byte further on,
    // so that the old line starts fall one byte short of the new ones.
    auto shifted = [&](char tag) { return "#" + file(tag).substr(0, 599); };
    // Rewritten in place at the same size, the modification time set back
    // to what it was: nothing in the size or the times the index was
    // stamped with tells the change.
    auto rewrite_unseen = [](const std::string& name, const std::string& bytes) {
      struct stat before;
      ASSERT_EQ(stat(name.c_str(), &before), 0);
      std::FILE* f = std::fopen(name.c_str(), "r+b");
      ASSERT_NE(f, nullptr);
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
      // To the nanosecond: utime's whole seconds would show as a change.
      const struct timespec times[2] = {before.st_atim, before.st_mtim};
      ASSERT_EQ(utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
      struct stat after;
      ASSERT_EQ(stat(name.c_str(), &after), 0);
      ASSERT_EQ(after.st_size, before.st_size);
      ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    };
    // Changed within the timestamps' granularity of the index: checked again.
    write_file("f.txt", file('a'));
    EXPECT_EQ(answer(PESQUISA(Arg("f.txt"), Arg("50"))), "a1050 ");
    rewrite_unseen("f.txt", shifted('b'));
    EXPECT_EQ(answer(PESQUISA(Arg("f.txt"), Arg("50"))), "b1050 ");
    EXPECT_EQ(answer(PESQUISA(Arg("f.txt"), Arg("100"))), "b1100");
    // An index built well after the last change is trusted until the file
    // changes; the change time still tells a rewrite whose modification
    // time is set back.
    std::this_thread::sleep_for(std::chrono::milliseconds(3100));
    EXPECT_EQ(answer(PESQUISA(Arg("f.txt"), Arg("50"))), "b1050 ");
    EXPECT_EQ(answer(PESQUISA(Arg("f.txt"), Arg("99"))), "b1099 ");
    rewrite_unseen("f.txt", file('c'));
    EXPECT_EQ(answer(PESQUISA(Arg("f.txt"), Arg("99"))), "c1099 ");
    EXPECT_EQ(answer(PESQUISA(Arg("f.txt"), Arg("1"))), "c1001 ");
  });
}

// On a file system that stamps files to the second, a rewrite within the
// second of the index leaves every stamp as it was; the index built then
// is checked again. Needs root, for a loop mount of an ext4 made with
// one-second timestamps.
TEST(Pesquisa, ARewriteWithinTheTimestampsGranularityIsSeen) {
  Sandbox box;
  fs::create_directory(box.path("fs"));
  int status = box.run([] {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        std::system("PATH=$PATH:/usr/sbin:/sbin; truncate -s 4M img && "
                    "mke2fs -q -F -t ext4 -I 128 img 2>/dev/null && mount -o loop img fs") != 0 ||
        chdir("fs") != 0)
      _exit(77);
    auto file = [](char tag, int shift) {
      std::string s = shift ? "#" : "";
      for (int i = 1; i <= 100; ++i) s += tag + std::to_string(1000 + i) + "\n";
      return s.substr(0, 600);
    };
    for (int attempt = 0; attempt < 5; ++attempt) {
      // Early in a second, so that all of it happens within that second.
      while (std::chrono::system_clock::now().time_since_epoch() % std::chrono::seconds(1) >
             std::chrono::milliseconds(50))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      write_file("f.txt", file('a', 0));
      struct stat before, after;
      stat("f.txt", &before);
      std::string first = answer(PESQUISA(Arg("f.txt"), Arg("50")));
      {
        std::FILE* f = std::fopen("f.txt", "r+b");
        std::string b = file('b', 1);
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
      }
      stat("f.txt", &after);
      std::string second = answer(PESQUISA(Arg("f.txt"), Arg("50")));
      if (after.st_mtim.tv_sec != before.st_mtim.tv_sec || after.st_ctim.tv_sec != before.st_ctim.tv_sec)
        continue;  // the second turned: try again
      ASSERT_EQ(after.st_mtim.tv_nsec, 0);  // the stamps could not tell
      EXPECT_EQ(first, "a1050 ");
      EXPECT_EQ(second, "b1050 ");
      _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    _exit(78);
  });
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
    GTEST_SKIP() << "no ext4 of one-second timestamps could be mounted (needs root, e2fsprogs): not run";
  EXPECT_TRUE(exited(status, 0)) << "wait status " << status;
}

// A FIFO with and without a writer, a device without end, a directory:
// each lookup answers as for a file it cannot open, at once, and says why.
TEST(Lookup, SpecialFilesAreRefusedNotWaitedOn) {
  using Lookup = std::function<const char*(const char*)>;
  const std::pair<const char*, Lookup> lookups[] = {
      {"LKUPTAB", [](const char* f) { return LKUPTAB(Arg(f), Arg("A"), Arg("1")); }},
      {"LKUPCOLS", [](const char* f) { return LKUPCOLS(Arg(f), Arg("A"), Arg("1")); }},
      {"PESQUISA", [](const char* f) { return PESQUISA(Arg(f), Arg("1")); }},
  };
  struct Kind {
    const char* name;
    bool writer;
    std::string what;
  } kinds[] = {
      {"fifo", false, "a FIFO"}, {"fifo", true, "a FIFO"}, {"/dev/zero", false, "a device"},
      {"dir", false, "a directory"},
  };
  for (const auto& entry : lookups)
    for (const Kind& k : kinds) {
      // Plain names: clang before 16 lets no lambda capture a structured binding.
      const char* const fn = entry.first;
      const Lookup& lookup = entry.second;
      Sandbox box;
      ASSERT_EQ(mkfifo(box.path("fifo").c_str(), 0600), 0);
      fs::create_directory(box.path("dir"));
      expect_in_child(box, [&] {
        alarm(20);  // a call that waits fails the case instead of the whole run
        pid_t writer = -1;
        if (k.writer && (writer = fork()) == 0) {
          std::ofstream out("fifo");
          for (int i = 0; i < 1000 && out; ++i) out << "\"A\",\"1\"\n" << std::flush;
          _exit(0);
        }
        EXPECT_EQ(answer(lookup(k.name)), " ") << fn << " on " << k.name;
        EXPECT_EQ(reason(), std::string(fn == std::string("PESQUISA") ? "the file" : "the table file") +
                                " \"" + k.name + "\" is " + k.what + ", not a regular file")
            << fn;
        if (writer > 0) {
          kill(writer, SIGKILL);
          waitpid(writer, nullptr, 0);
        }
      });
    }
}

TEST(Lookup, LongLinesAreSkippedInBoundedMemory) {
  Sandbox box;
  const std::string huge(3 << 20, 'x');
  box.write("cols.txt", "A,1,2" + huge + "\nB,3,4\n");
  box.write("tab.txt", "\"A\",\"1\"" + huge + "\n\"B\",\"2\"\n");
  box.write("lines.txt", "L1\n" + huge + "\nL3\n");
  expect_in_child(box, [] {
    EXPECT_EQ(answer(LKUPCOLS(Arg("cols.txt"), Arg("A"), Arg("1"))), "1");
    EXPECT_EQ(answer(LKUPCOLS(Arg("cols.txt"), Arg("A"), Arg("2"))), "2" + std::string(62, 'x'));
    EXPECT_EQ(answer(LKUPCOLS(Arg("cols.txt"), Arg("B"), Arg("2"))), "4");
    EXPECT_EQ(answer(LKUPTAB(Arg("tab.txt"), Arg("B"), Arg("1"))), "2");
    EXPECT_EQ(answer(PESQUISA(Arg("lines.txt"), Arg("3"))), "L3 ");
    EXPECT_EQ(answer(PESQUISA(Arg("lines.txt"), Arg("2"))), std::string(2047, 'x'));
    EXPECT_EQ(reason(), "");
  });
}

TEST(Research, AnswersTheOpeningOfASlot) {
  const std::string rec = "AB00000000CD00000000";
  struct Case {
    const char* n;
    std::string preg, want;
  } cases[] = {
      {"1", rec, "AB"},       {"2", rec, "CD"},      {"3", rec, ""},       {"2", "AB00000000C", "C"},
      {"2", "AB00000000", ""}, {"0", rec, ""},        {"-1", rec, ""},      {"1", "", ""},
      {"99999999999999999999", rec, ""},
  };
  for (const Case& c : cases) {
    const char* got = RESEARCH(Arg(c.n), Arg(c.preg));
    EXPECT_EQ(answer(got), c.want) << c.n << " / " << c.preg;
    EXPECT_EQ(got, korvel::current().Korvel32.presp);
  }
}

// ---- Audit and journal ----

TEST(Gravaudit, WritesFixedRecordsToTheFileOfTheFirstCall) {
  Sandbox box;
  expect_in_child(box, [] {
    EXPECT_EQ(answer(GRAVAUDIT(Arg("ABCDE"), Arg("5"), Arg("RUN.TXT"))), " ");
    EXPECT_EQ(answer(GRAVAJRN(Arg("K"), Arg("1"), Arg("RUN.TXT"), Arg("1"))), " ");
    EXPECT_EQ(answer(GRAVAUDIT(Arg("XY"), Arg("9"), Arg("OTHER.TXT"))), " ");
    EXPECT_EQ(answer(GRAVAUDIT(Arg("ABCDEFG"), Arg("1"), Arg("OTHER.TXT"))), " ");
  });
  EXPECT_EQ(box.read("RUN.aud"), std::string("ABCDE\r\nXY\0\0\0\0\0ABCDE\r\n", 21));
  EXPECT_FALSE(box.exists("OTHER.aud"));
}

TEST(Gravaudit, RefusesWhatCannotMakeARecordFileAndTriesAgain) {
  Sandbox box;
  expect_in_child(box, [] {
    for (const char* tam : {"0", "-5", "x"})
      EXPECT_EQ(GRAVAUDIT(Arg("A"), Arg(tam), Arg("RUN.TXT")), nullptr) << tam;
    EXPECT_EQ(GRAVAUDIT(Arg("A"), Arg("5"), Arg("AB")), nullptr);
    EXPECT_EQ(GRAVAUDIT(Arg("A"), Arg("5"), Arg(std::string(128, 'n'))), nullptr);
    EXPECT_EQ(GRAVAUDIT(Arg("A"), Arg("5"), Arg("nodir/RUN.TXT")), nullptr);
    // A length above 250 is taken as 250.
    EXPECT_EQ(answer(GRAVAUDIT(Arg(std::string(300, 'a')), Arg("300"), Arg("RUN.TXT"))), " ");
  });
  EXPECT_EQ(box.read("RUN.aud"), std::string(250, 'a') + "\r\n");
  std::vector<std::string> made;
  for (const auto& e : fs::directory_iterator(box.path(""))) made.push_back(e.path().filename());
  EXPECT_EQ(made, std::vector<std::string>{"RUN.aud"});
}

// Lets files grow to size bytes and no further: a write past it fails
// with EFBIG instead of ending the process.
void limit_file_size(rlim_t size) {
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit = {size, size};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

TEST(Gravaudit, AFlushThatFailsIsAFailure) {
  Sandbox box;
  expect_in_child(box, [] {
    limit_file_size(4);
    EXPECT_EQ(GRAVAUDIT(Arg("ABC"), Arg("3"), Arg("FULL.TXT")), nullptr);
    EXPECT_EQ(reason(), "cannot write a record to the audit file \"FULL.aud\": File too large");
  });
  EXPECT_EQ(box.read("FULL.aud"), "");
}

TEST(Gravajrn, AppendsPageLinesAndStartsOverAtTheFirstPage) {
  Sandbox box;
  const std::string key = "0001234567";
  expect_in_child(box, [&] {
    EXPECT_EQ(answer(GRAVAJRN(Arg(key), Arg("12"), Arg("DEMO.DAT"), Arg("4"))), " ");
    EXPECT_EQ(answer(korvel::current().Korvel32.bufcad), "0003");  // PADLEFT wrote it last
    EXPECT_EQ(answer(GRAVAJRN(Arg(key), Arg("7"), Arg("DEMO.DAT"), Arg("12"))), " ");
    EXPECT_EQ(answer(GRAVAJRN(Arg(""), Arg("3"), Arg("DEMO.DAT"), Arg("24"))), " ");
    EXPECT_EQ(answer(GRAVAJRN(Arg("K"), Arg("12345"), Arg("DEMO.DAT"), Arg("30"))), " ");
    std::string three = key + ";0012;0003\r\n" + key + ";0007;0001\r\n;0003;0000\r\nK;12345;3086\r\n";
    EXPECT_EQ(Sandbox::slurp("DEMO.DAT.JRN"), three);
    // Refused before anything is touched: a key that would be cut, a name
    // that would not fit.
    EXPECT_EQ(GRAVAJRN(Arg(std::string(249, 'k')), Arg("1"), Arg("DEMO.DAT"), Arg("1")), nullptr);
    EXPECT_EQ(Sandbox::slurp("DEMO.DAT.JRN"), three);
    std::string long_name(124, 'n');
    write_file(long_name + ".JR", "keep");
    EXPECT_EQ(GRAVAJRN(Arg(key), Arg("1"), Arg(long_name), Arg("1")), nullptr);
    EXPECT_EQ(Sandbox::slurp(long_name + ".JR"), "keep");
    // A page not above the first starts the journal over.
    for (const char* page : {"4", "1"}) {
      EXPECT_EQ(answer(GRAVAJRN(Arg(key), Arg("8"), Arg("DEMO.DAT"), Arg(page))), " ");
      EXPECT_EQ(Sandbox::slurp("DEMO.DAT.JRN"), key + ";0008;0002\r\n") << page;
    }
  });
}

TEST(Gravajrn, ALineThatCannotBeWrittenIsAFailure) {
  Sandbox box;
  expect_in_child(box, [&] {
    EXPECT_EQ(answer(GRAVAJRN(Arg("K"), Arg("1"), Arg("J"), Arg("1"))), " ");
    limit_file_size(fs::file_size("J.JRN"));
    EXPECT_EQ(GRAVAJRN(Arg("K"), Arg("1"), Arg("J"), Arg("2")), nullptr);
    EXPECT_EQ(reason(), "cannot write a record to the journal \"J.JRN\": File too large");
    EXPECT_EQ(GRAVAJRN(Arg("K"), Arg("1"), Arg("nodir/J"), Arg("3")), nullptr);
  });
}

TEST(Gravajrn, RemovesOnlyAFileToStartOver) {
  Sandbox box;
  fs::create_directory(box.path("D.JRN"));
  expect_in_child(box, [&] {
    EXPECT_EQ(GRAVAJRN(Arg("K"), Arg("1"), Arg("D"), Arg("1")), nullptr);
    EXPECT_EQ(reason(), "the journal \"D.JRN\" is a directory, not a regular file; it is not removed");
    EXPECT_EQ(GRAVAJRN(Arg("K"), Arg("1"), Arg("D"), Arg("2")), nullptr);  // appending to it fails too
    EXPECT_EQ(reason(), "cannot open the journal \"D.JRN\": Is a directory");
  });
  EXPECT_TRUE(fs::is_directory(box.path("D.JRN")));
}

// ---- Control listings ----

// The local time of a listing's first line, checked to lie within [from, to].
void expect_header_time(const std::string& line, std::time_t from, std::time_t to) {
  std::tm t{};
  ASSERT_EQ(std::sscanf(line.c_str() + line.find("DATA: ") + 6, "%d/%d/%d  %d:%d:%d", &t.tm_mday,
                        &t.tm_mon, &t.tm_year, &t.tm_hour, &t.tm_min, &t.tm_sec),
            6)
      << line;
  t.tm_mon -= 1;
  t.tm_year -= 1900;
  t.tm_isdst = -1;
  std::time_t at = std::mktime(&t);
  EXPECT_GE(at, from - 1) << line;
  EXPECT_LE(at, to + 1) << line;
}

std::string header(const std::string& prn) {
  return "ARQUIVO DE IMPRESSAO : " + prn + "\r\n\r\nNUMERO       CAMPO DE CONTROLE\r\n";
}

TEST(Imprel, BatchesGetTheirOwnListings) {
  Sandbox box;
  box.write("X.txt", std::string(25 * 3, 'r'));
  std::time_t from = std::time(nullptr);
  expect_in_child(box, [] {
    for (int r = 1; r <= 25; ++r)
      EXPECT_EQ(answer(IMPREL(Arg("X.txt"), Arg("REC" + std::to_string(r)), Arg(std::to_string(r)),
                              Arg("10"), Arg("3"))),
                " ");
  });
  std::time_t to = std::time(nullptr);
  const char* want[][3] = {{"X01", "0000001      REC1", "0000010      REC10"},
                           {"X02", "0000011      REC11", "0000020      REC20"},
                           {"X03", "0000021      REC21", "0000025      REC25"}};
  for (const auto& w : want) {
    std::string got = box.read(std::string(w[0]) + ".rel");
    std::string first = got.substr(0, got.find("\r\n"));
    EXPECT_EQ(first.substr(0, 40), "ARQUIVO DE ENTRADA   : X.txt      DATA: ");
    EXPECT_EQ(first.size(), 40u + 20u) << first;
    expect_header_time(first, from, to);
    EXPECT_EQ(got.substr(first.size() + 2),
              header(std::string(w[0]) + ".prn") + w[1] + "\r\n" + w[2] + "\r\n");
  }
  EXPECT_FALSE(box.exists("X04.rel"));
}

TEST(Imprel, WithoutBatchesEveryRecordGoesToOneListing) {
  Sandbox box;
  box.write("X.txt", "data");
  expect_in_child(box, [] {
    EXPECT_EQ(answer(IMPREL(Arg("X.txt"), Arg(std::string(45, 'c')), Arg("1"), Arg("0"), Arg("1"))), " ");
    EXPECT_EQ(answer(IMPREL(Arg("X.txt"), Arg(""), Arg("2"), Arg("-3"), Arg("1"))), " ");
    EXPECT_EQ(answer(IMPREL(Arg("X.txt"), Arg("ABC"), Arg("7"), Arg("0"), Arg("1"))), " ");
  });
  std::string got = box.read("X.rel");
  EXPECT_EQ(got.substr(got.find("\r\n") + 2), header("X.prn") + "0000001      " +
                                                  std::string(40, 'c') +
                                                  "\r\n0000002      \r\n0000007      ABC\r\n");
}

TEST(Imprel, UnknownRecordCountAndAListingThatCannotBeMade) {
  Sandbox box;
  box.write("X.txt", std::string(25, 'r'));
  expect_in_child(box, [] {
    EXPECT_EQ(answer(IMPREL(Arg("d/X.txt"), Arg("A"), Arg("1"), Arg("10"), Arg("1"))), "");
    EXPECT_EQ(answer(IMPREL(Arg("TXT"), Arg("A"), Arg("1"), Arg("10"), Arg("1"))), "");
    EXPECT_EQ(answer(IMPREL(Arg(std::string(120, 'n') + ".txt"), Arg("A"), Arg("1"), Arg("0"), Arg("1"))), "");
    // A record length of 0: no record is known as the last of the file.
    for (int r = 21; r <= 25; ++r)
      EXPECT_EQ(answer(IMPREL(Arg("X.txt"), Arg("R"), Arg(std::to_string(r)), Arg("10"), Arg("0"))), " ");
  });
  std::string got = box.read("X03.rel");
  EXPECT_EQ(got.substr(got.find("\r\n") + 2), header("X03.prn") + "0000021      R\r\n");
}

// ---- What is found under the names the services write ----

const std::string kVictim = "the bytes of a file the run must leave alone\n";

// A call that creates a file of the run, and its answer when it cannot.
struct Creator {
  const char* what;
  const char* file;
  const char* (*call)();
  const char* refused;
};

const Creator kCreators[] = {
    {"the audit file", "RUN.aud", [] { return GRAVAUDIT(Arg("ABCDE"), Arg("5"), Arg("RUN.TXT")); }, "<null>"},
    {"the listing", "X.rel", [] { return IMPREL(Arg("X.txt"), Arg("A"), Arg("1"), Arg("0"), Arg("1")); }, ""},
    {"the journal", "RUN.TXT.JRN", [] { return GRAVAJRN(Arg("K"), Arg("1"), Arg("RUN.TXT"), Arg("1")); },
     "<null>"},
};

TEST(Services, ALinkUnderTheNameOfAFileWrittenIsRefused) {
  for (const Creator& c : kCreators)
    for (const char* target : {"victim", "absent", "sub/victim"}) {
      Sandbox box;
      box.write("X.txt", "data");
      box.write("victim", kVictim);
      fs::create_directory(box.path("sub"));
      box.write("sub/victim", kVictim);
      fs::create_symlink(target, box.path(c.file));
      expect_in_child(box, [&] {
        EXPECT_EQ(answer(c.call()), c.refused);
        EXPECT_EQ(reason(), std::string(c.what) + " \"" + c.file + "\" is a symbolic link; refused");
      });
      EXPECT_EQ(box.read("victim"), kVictim) << c.file << " -> " << target;
      EXPECT_EQ(box.read("sub/victim"), kVictim) << c.file << " -> " << target;
      EXPECT_FALSE(box.exists("absent")) << c.file;
      EXPECT_TRUE(fs::is_symlink(box.path(c.file))) << c.file << ": the link is left as it was";
    }
}

// A file of that name that is also another file's name (a hard link) is
// put aside for a file of the run's own, never emptied.
TEST(Services, AFileOfTheNameIsReplacedNotEmptied) {
  for (const Creator& c : kCreators) {
    Sandbox box;
    box.write("X.txt", "data");
    box.write("victim", kVictim);
    fs::create_hard_link(box.path("victim"), box.path(c.file));
    expect_in_child(box, [&] { EXPECT_EQ(answer(c.call()), " ") << c.file; });
    EXPECT_EQ(box.read("victim"), kVictim) << c.file;
    EXPECT_EQ(fs::hard_link_count(box.path(c.file)), 1u) << c.file;
    EXPECT_NE(box.read(c.file), "") << c.file;
  }
}

TEST(Gravaudit, AnAuditFileRemovedOrReplacedTakesNoMoreRecords) {
  struct Case {
    const char* how;
    void (*change)();
    const char* reason;
    const char* file;  // and what it holds after the run
    std::string holds;
  };
  const Case cases[] = {
      {"removed", [] { fs::remove("RUN.aud"); }, "was removed", "victim", kVictim},
      {"moved away", [] { fs::rename("RUN.aud", "OLD.aud"); }, "was removed", "OLD.aud", "ABCDE\r\n"},
      {"replaced by another file", [] { write_file("other", kVictim); fs::rename("other", "RUN.aud"); },
       "was replaced", "RUN.aud", kVictim},
      {"replaced by a link", [] { fs::remove("RUN.aud"); fs::create_symlink("victim", "RUN.aud"); },
       "was replaced", "victim", kVictim},
  };
  for (const Case& c : cases) {
    Sandbox box;
    box.write("victim", kVictim);
    expect_in_child(box, [&] {
      EXPECT_EQ(answer(GRAVAUDIT(Arg("ABCDE"), Arg("5"), Arg("RUN.TXT"))), " ");
      c.change();
      for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(GRAVAUDIT(Arg("FGHIJ"), Arg("5"), Arg("RUN.TXT")), nullptr) << c.how;
        EXPECT_EQ(reason(), std::string("the audit file \"RUN.aud\" ") + c.reason +
                                " after it was opened; the record is not written")
            << c.how;
      }
    });
    EXPECT_EQ(box.read(c.file), c.holds) << c.how;
  }
}

TEST(Gravajrn, AJournalSwappedBetweenCallsIsNotWritten) {
  struct Case {
    const char* how;
    void (*change)();
    const char* answer;
    const char* reason;
  };
  const Case cases[] = {
      {"a link to another file", [] { fs::remove("J.JRN"); fs::create_symlink("victim", "J.JRN"); }, "<null>",
       "the journal \"J.JRN\" is a symbolic link; refused"},
      {"another file", [] { write_file("other", kVictim); fs::rename("other", "J.JRN"); }, "<null>",
       "the journal \"J.JRN\" was replaced since this run last wrote it; refused"},
      // Removed: the journal is started afresh, as when it was first missing.
      {"nothing", [] { fs::remove("J.JRN"); }, " ", ""},
  };
  for (const Case& c : cases) {
    Sandbox box;
    box.write("victim", kVictim);
    expect_in_child(box, [&] {
      EXPECT_EQ(answer(GRAVAJRN(Arg("K"), Arg("1"), Arg("J"), Arg("1"))), " ");
      c.change();
      EXPECT_EQ(answer(GRAVAJRN(Arg("K"), Arg("2"), Arg("J"), Arg("2"))), c.answer) << c.how;
      EXPECT_EQ(reason(), c.reason) << c.how;
    });
    EXPECT_EQ(box.read("victim"), kVictim) << c.how;
    if (std::string(c.answer) == " ") EXPECT_EQ(box.read("J.JRN"), "K;0002;0000\r\n");
    else EXPECT_EQ(box.read("J.JRN"), kVictim) << c.how;
  }
}

// The journal a call appends to is the one its data file names: a run
// that writes two in turn is not taken for a swap.
TEST(Gravajrn, JournalsOfTwoDataFilesTakeTheirOwnLines) {
  Sandbox box;
  expect_in_child(box, [] {
    for (const char* call : {"A1", "B2", "A3", "B4"})
      EXPECT_EQ(answer(GRAVAJRN(Arg("K"), Arg(call + 1), Arg(std::string(1, call[0])), Arg(call + 1))), " ")
          << call;
  });
  EXPECT_EQ(box.read("A.JRN"), "K;0001;0000\r\nK;0003;0000\r\n");
  EXPECT_EQ(box.read("B.JRN"), "K;0002;0000\r\nK;0004;0001\r\n");
}

// Only the last component of a name is not followed: the folders above it
// may be links. The audit file is still found once the host has moved to
// another working folder.
TEST(Services, FilesInALinkedFolderAreWritten) {
  Sandbox box;
  fs::create_directory(box.path("real"));
  fs::create_directory_symlink("real", box.path("via"));
  box.write("real/X.txt", "data");
  expect_in_child(box, [] {
    EXPECT_EQ(answer(GRAVAUDIT(Arg("ABCDE"), Arg("5"), Arg("via/RUN.TXT"))), " ");
    EXPECT_EQ(answer(IMPREL(Arg("via/X.txt"), Arg("A"), Arg("1"), Arg("0"), Arg("1"))), " ");
    EXPECT_EQ(answer(GRAVAJRN(Arg("K"), Arg("1"), Arg("via/J"), Arg("1"))), " ");
    EXPECT_EQ(answer(GRAVAJRN(Arg("K"), Arg("2"), Arg("via/J"), Arg("2"))), " ");
    ASSERT_EQ(chdir("real"), 0);
    EXPECT_EQ(answer(GRAVAUDIT(Arg("FGHIJ"), Arg("5"), Arg("via/RUN.TXT"))), " ");
  });
  EXPECT_EQ(box.read("real/RUN.aud"), "ABCDE\r\nFGHIJ\r\n");
  EXPECT_EQ(box.read("real/J.JRN"), "K;0001;0000\r\nK;0002;0000\r\n");
  std::string got = box.read("real/X.rel");
  EXPECT_EQ(got.substr(got.find("\r\n") + 2), header("via/X.prn") + "0000001      A\r\n");
}

TEST(Services, RecordsAndListingLinesSurviveAKill) {
  Sandbox box;
  box.write("X.txt", "data");
  int status = box.run([] {
    for (int r = 1; r <= 3; ++r) {
      GRAVAUDIT(Arg("REC" + std::to_string(r)), Arg("4"), Arg("RUN.TXT"));
      IMPREL(Arg("X.txt"), Arg("L" + std::to_string(r)), Arg(std::to_string(r)), Arg("0"), Arg("1"));
    }
    raise(SIGKILL);
  });
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(box.read("RUN.aud"), "REC1\r\nREC2\r\nREC3\r\n");
  std::string got = box.read("X.rel");
  EXPECT_EQ(got.substr(got.find("\r\n") + 2),
            header("X.prn") + "0000001      L1\r\n0000002      L2\r\n0000003      L3\r\n");
}

// A full disk, then room again: each file holds whole records only, every
// record acknowledged and none of the others, and the writes after the
// room came back land in step. Run on a small file system of its own, in
// a mount namespace of the child's own, so it needs root.
TEST(Services, AFullDiskLosesNoAcknowledgedRecord) {
  Sandbox box;
  fs::create_directory(box.path("fs"));
  int status = box.run([] {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("korvel", "fs", "tmpfs", 0, "size=64k") != 0 || chdir("fs") != 0)
      _exit(77);
    write_file("X.txt", "data");
    std::string audit, listing, journal;  // what each file must hold
    int failures[3] = {};
    auto record = [&](int r) {
      std::string n = std::to_string(r);
      std::string text = "AUDIT RECORD " + std::string(27 - n.size(), '.') + n;  // 40 characters
      if (answer(GRAVAUDIT(Arg(text), Arg("40"), Arg("RUN.TXT"))) == " ") audit += text + "\r\n";
      else ++failures[0];
      std::string line = std::string(7 - n.size(), '0') + n + "      LINE " + n;
      if (answer(IMPREL(Arg("X.txt"), Arg("LINE " + n), Arg(n), Arg("0"), Arg("1"))) == " ")
        listing += line + "\r\n";
      else ++failures[1];
      char jl[64];
      std::snprintf(jl, sizeof jl, "KEY%06d;%04d;%04d\r\n", r, r % 10000, r % 10000 / 4);
      if (answer(GRAVAJRN(Arg("KEY" + std::string(6 - n.size(), '0') + n), Arg(std::to_string(r % 10000)),
                          Arg("RUN.TXT"), Arg(n))) == " ")
        journal += jl;
      else ++failures[2];
    };
    int r = 1;
    for (; r <= 5; ++r) record(r);
    // Fill the file system to the last byte.
    {
      std::FILE* fill = std::fopen("FILL", "wb");
      ASSERT_NE(fill, nullptr);
      std::setvbuf(fill, nullptr, _IONBF, 0);
      static char block[4096];
      for (std::size_t n = sizeof block; n > 0;)
        if (std::fwrite(block, 1, n, fill) != n) n /= 2;
      std::fclose(fill);
    }
    for (; r <= 400 && (failures[0] < 3 || failures[1] < 3 || failures[2] < 3); ++r) record(r);
    EXPECT_GE(failures[0], 3);
    EXPECT_GE(failures[1], 3);
    EXPECT_GE(failures[2], 3);
    EXPECT_NE(reason().find("No space left on device"), std::string::npos);
    fs::remove("FILL");
    int failed_before = failures[0] + failures[1] + failures[2];
    for (int last = r + 20; r <= last; ++r) record(r);
    EXPECT_EQ(failures[0] + failures[1] + failures[2], failed_before);
    EXPECT_EQ(Sandbox::slurp("RUN.aud"), audit);
    std::string got = Sandbox::slurp("X.rel");
    EXPECT_EQ(got.substr(got.find("\r\n") + 2), header("X.prn") + listing);
    EXPECT_EQ(Sandbox::slurp("RUN.TXT.JRN"), journal);
  });
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
    GTEST_SKIP() << "no file system of its own could be mounted (needs root): not run";
  EXPECT_TRUE(exited(status, 0)) << "wait status " << status;
}

// ---- Line blocks ----

const std::vector<std::string> kShop = {"LOJA 5;RUA B 10", ";", "CENTRO;", "CIDADE;UF"};

std::string anch(const char* (*fn)(const char*, const char*, const char*, const char*, const char*),
                 const std::vector<std::string>& v, const std::string& ln) {
  return answer(fn(Arg(v[0]), Arg(v[1]), Arg(v[2]), Arg(v[3]), Arg(ln)));
}

TEST(Anchors, TopAndBottomBlocksKeepTheirOwnLines) {
  Sandbox box;
  expect_in_child(box, [] {
    const std::vector<std::string> top = {"LOJA 5", "RUA B 10", "CENTRO", "CIDADE", "UF", " ", " ", " "};
    const std::vector<std::string> bottom = {" ", " ", " ", "LOJA 5", "RUA B 10", "CENTRO", "CIDADE", "UF"};
    // A line outside the block first: the block is built all the same.
    EXPECT_EQ(anch(ANCHTOP, kShop, "0"), " ");
    EXPECT_EQ(anch(ANCHBOT, kShop, "9"), " ");
    for (int ln = 1; ln <= 8; ++ln) {
      EXPECT_EQ(anch(ANCHTOP, kShop, std::to_string(ln)), top[ln - 1]) << ln;
      EXPECT_EQ(anch(ANCHBOT, kShop, std::to_string(ln)), bottom[ln - 1]) << ln;
    }
    EXPECT_EQ(ANCHTOP(Arg("A;B;C"), Arg(";"), Arg(";"), Arg(";"), Arg("2")), korvel::current().Korvel32.bufstr);
    EXPECT_EQ(anch(ANCHTOP, {"A;B;C", ";", ";", ";"}, "2"), "B;C");
    EXPECT_EQ(anch(ANCHTOP, {"A;B;C", ";", ";", ";"}, "3"), " ");
    for (const char* ln : {"1", "8"}) EXPECT_EQ(anch(ANCHTOP, {";", ";", " ;  ", ";"}, ln), " ");
    // A value without ";" stops the building; the same values answer from the part built.
    const std::vector<std::string> stop = {"A;B", "NOSEMI", "C;D", ";"};
    EXPECT_EQ(anch(ANCHTOP, stop, "1"), " ");
    EXPECT_EQ(anch(ANCHTOP, stop, "1"), "A");
    EXPECT_EQ(anch(ANCHTOP, stop, "3"), " ");
    EXPECT_EQ(anch(ANCHBOT, stop, "8"), " ");
    EXPECT_EQ(anch(ANCHBOT, stop, "8"), "D");
    EXPECT_EQ(anch(ANCHBOT, stop, "6"), " ");
    // Values are read up to 99 characters.
    EXPECT_EQ(anch(ANCHTOP, {"X;" + std::string(120, 'b'), ";", ";", ";"}, "2"), std::string(97, 'b'));
  });
}

TEST(Anchors, AnchorPacksThreeValues) {
  struct Case {
    const char *c1, *c2, *c3, *h;
    std::vector<std::string> want;  // lines 0 to 7
  } cases[] = {
      {"LOJA 5;", ";RUA B 10", ";", "4", {"  ", "  ", "  ", "LOJA 5", "RUA B 10", " ", " ", " "}},
      {"LOJA 5;", ";RUA B 10", ";", "-1", {" ", "LOJA 5", "RUA B 10", " ", " ", " ", " ", " "}},
      {"LOJA 5;", ";RUA B 10", "UF;", "6", {"  ", "  ", "  ", "  ", "LOJA 5", "RUA B 10", "UF", " "}},
      {"A;B", "C;D", "E;F", "6", {"  ", "A", "B", "C", "D", "E", "F", " "}},
      // Parts beyond the first h lines leave blank rows.
      {"A;", ";", "E;F", "2", {" ", "  ", "A", " ", " ", " ", " ", " "}},
      {"A;B", ";", ";", "8", {"  ", "  ", "  ", "  ", "  ", "  ", "  ", "A"}},
      {"A;B", ";", ";", "0", {" ", " ", " ", " ", " ", " ", " ", " "}},
      {"NOSEMI", ";X", ";", "-1", {" ", "NOSEMI", "X", " ", " ", " ", " ", " "}},
  };
  for (const Case& c : cases)
    for (int l = 0; l < 8; ++l)
      EXPECT_EQ(answer(ANCHOR(Arg(c.c1), Arg(c.c2), Arg(c.c3), Arg(std::to_string(l)), Arg(c.h))),
                c.want[l])
          << c.c1 << " " << c.c2 << " " << c.c3 << " h " << c.h << " line " << l;
}

// ---- Field tests and sequence validation ----

TEST(Testfld, ConditionsInCallOrder) {
  Sandbox box;
  expect_in_child(box, [] {
    struct Case {
      const char *fld, *cond, *v1, *v2, *want;
    } calls[] = {
        {"ABC", "1", "3", "", "0"},  // the first change test remembers the field
        {"ABC", "1", "3", "", "0"},   {"ABD", "1", "3", "", "1"},   {"ABD", "1", "2", "", "0"},
        {"ABX", "1", "2", "", "0"},   {"XY", "1", "200", "", "1"},  {"XY", "1", "-4", "", "0"},
        {"15", "2", "10", "20", "1"}, {"25", "2", "10", "20", "0"}, {"B", "2", "A", "C", "1"},
        {"1500", "2", "100", "200", "1"},  // only the bounds' length of the field counts
        {"AB", "2", "ABC", "B", "0"},  // a proper beginning sorts below the bound
        {"0", "3", "0", "", "1"},     {"10", "4", "9", "", "1"},    {"-10", "4", "9", "", "0"},
        {"10", "5", "10.0", "", "1"}, {"2", "6", "10", "", "1"},    {"b", "7", "a", "", "0"},
        {"\xE9", "4", "z", "", "1"},  // bytes compare unsigned
        {"5", "3", "nan", "", "0"},   {"5", "8", "5", "", "0"},     {"5", "", "5", "", "0"},
        {"5", "0", "5", "", "0"},
    };
    for (const Case& c : calls)
      EXPECT_EQ(answer(TESTFLD(Arg(c.fld), Arg(c.cond), Arg(c.v1), Arg(c.v2))), c.want)
          << c.fld << " " << c.cond << " " << c.v1 << " " << c.v2;
    EXPECT_EQ(TESTFLD(Arg("1"), Arg("3"), Arg("1"), Arg("")), korvel::current().Korvel32.tfld);
  });
}

// A box that appends what it is shown to "boxes.log" and answers as set.
int box_answer = 1;
int KORVEL32_CALL recording_box(const char* caption, const char* text, int ok_cancel) {
  std::ofstream("boxes.log", std::ios::app) << caption << "|" << text << "|" << ok_cancel << "\n";
  return box_answer;
}

struct Record {
  const char *s1, *s2, *s3, *s4;
};

void validate(const std::vector<Record>& records) {
  for (const Record& r : records)
    EXPECT_EQ(answer(SCOLOGR(Arg(r.s1), Arg(r.s2), Arg(r.s3), Arg(r.s4), Arg(""))), " ");
}

const std::string kBreakCaption = "CANCEL TO ABORT, OR OK TO IGNORE";

TEST(Scologr, SequenceBreaksAskWithTheOtherColumnsTotal) {
  struct Case {
    std::vector<Record> records;
    std::string boxes;
  } cases[] = {
      {{{"5", "2", "10.00", "1"}, {"6", "2", "****2.50", "1"}, {"6", "2", "***", "1"},
        {"7", "2", "***********5", "1"}, {"9", "2", "1", "1"}, {"8", "2", "0", "1"},
        {"6.5", "2", "0", "1"}, {"4", "2", "0", "1"}},
       kBreakCaption + "|Record 9 skipped sequence. Running Total is 12.50|1\n" + kBreakCaption +
           "|Record 4 skipped sequence. Running Total is 13.50|1\n"},
      {{{"100", "1", "1", "2"}, {"50", "1", "3", "2"}, {"1", "9", "4", "2"}},
       // The third record turns column 1 to sequence mode: its previous number is still -999.99.
       kBreakCaption + "|Record 3 skipped sequence. Running Total is 150.00|1\n" + kBreakCaption +
           "|Record 1 skipped sequence. Running Total is 0.00|1\n"},
      {{{"1", "3", "1", "1"}, {"1", "2", "9", "2"}, {"50", "2", "90", "2"}},
       "V A L I D A T I O N|Parameter error, SCOLGR disabled|0\n"},
      {{{"1", "1", "1", ""}, {"1", "2", "9", "2"}},
       "V A L I D A T I O N|Parameter error, SCOLGR disabled|0\n"},
  };
  for (const Case& c : cases) {
    Sandbox box;
    expect_in_child(box, [&] {
      korvel_set_message_box(recording_box);
      validate(c.records);
    });
    EXPECT_EQ(box.read("boxes.log"), c.boxes);
  }
}

TEST(Scologr, CancelEndsTheRunAndKeepsWhatWasWritten) {
  Sandbox box;
  box.write("X.txt", "data");
  int status = box.run([] {
    korvel_set_message_box(recording_box);
    box_answer = 2;
    GRAVAUDIT(Arg("AUD1"), Arg("4"), Arg("RUN.TXT"));
    IMPREL(Arg("X.txt"), Arg("L1"), Arg("1"), Arg("0"), Arg("1"));
    validate({{"1", "2", "0", "1"}, {"2", "2", "0", "1"}, {"4", "2", "0", "1"}});
    write_file("after", "the run went on");
  });
  EXPECT_TRUE(exited(status, 1));
  EXPECT_EQ(box.read("boxes.log"), kBreakCaption + "|Record 4 skipped sequence. Running Total is 0.00|1\n");
  EXPECT_FALSE(box.exists("after"));
  EXPECT_EQ(box.read("RUN.aud"), "AUD1\r\n");
  std::string got = box.read("X.rel");
  EXPECT_EQ(got.substr(got.find("\r\n") + 2), header("X.prn") + "0000001      L1\r\n");
}

TEST(Scologr, WithoutAHostBoxOrATerminalABreakStopsTheRun) {
  Sandbox box;
  int status = box.run([] {
    setsid();  // no controlling terminal from here on
    std::freopen("stderr.txt", "w", stderr);
    korvel_set_message_box(recording_box);
    korvel_set_message_box(nullptr);  // the built-in box again
    validate({{"1", "2", "0", "1"}, {"2", "2", "0", "1"}, {"9", "2", "0", "1"}});
    write_file("after", "the run went on");
  });
  EXPECT_TRUE(exited(status, 1));
  EXPECT_FALSE(box.exists("boxes.log"));
  EXPECT_FALSE(box.exists("after"));
  EXPECT_NE(box.read("stderr.txt").find(kBreakCaption + ": Record 9 skipped sequence. Running Total is 0.00"),
            std::string::npos)
      << box.read("stderr.txt");

  // An OK-only box answers OK: the run goes on.
  Sandbox box2;
  expect_in_child(box2, [] {
    setsid();
    std::freopen("stderr.txt", "w", stderr);
    validate({{"1", "7", "0", "1"}, {"9", "2", "0", "2"}});
  });
  EXPECT_NE(box2.read("stderr.txt").find("V A L I D A T I O N: Parameter error, SCOLGR disabled"),
            std::string::npos);
}

TEST(Scologr, OnATerminalTheBoxAsksUntilAButtonIsChosen) {
  Sandbox box;
  int status = box.run([] {
    // A terminal of our own becomes the child's controlling terminal.
    setsid();
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    int slave = open(ptsname(master), O_RDWR);
    ASSERT_GE(slave, 0);
    auto type = [&](const char* text) { ASSERT_GT(::write(master, text, std::strlen(text)), 0); };
    auto shown = [&] {
      std::string out;
      char buf[512];
      fcntl(master, F_SETFL, O_NONBLOCK);
      for (ssize_t n; (n = ::read(master, buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
      return out;
    };
    type("maybe\nOK\n");
    validate({{"1", "2", "0", "1"}, {"5", "2", "0", "1"}});
    std::string asked = shown();
    EXPECT_NE(asked.find("[ " + kBreakCaption + " ]"), std::string::npos) << asked;
    EXPECT_NE(asked.find("Record 5 skipped sequence. Running Total is 0.00"), std::string::npos);
    std::size_t first = asked.find("OK or Cancel? [o/c] ");
    EXPECT_NE(asked.find("OK or Cancel? [o/c] ", first + 1), std::string::npos) << "not asked again";
    write_file("after OK", "");
    type(" c \n");
    validate({{"9", "2", "0", "1"}});
    write_file("after Cancel", "");
  });
  EXPECT_TRUE(exited(status, 1));
  EXPECT_TRUE(box.exists("after OK"));
  EXPECT_FALSE(box.exists("after Cancel"));
}

}  // namespace
