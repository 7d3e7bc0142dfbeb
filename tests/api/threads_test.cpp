// Sessions share nothing: eight threads, each with a session of its own,
// make every call of the fuzz corpus and of the test tables, in the same
// order, and each gets the answers one session gets alone. Run under
// ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "korvel.h"
#include "support/batch_calls.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;
using korvel_batch::Call;

// Functions whose answer is the time of the call: their status is
// compared, not their answer.
bool reads_the_clock(std::string_view name) {
  return name == "DELTADT" || name == "FMSDT1" || name == "HORA" || name == "ZTIME";
}

struct Outcome {
  int status;
  std::string answer, reason;
  bool operator==(const Outcome&) const = default;
};

// The harness's policy, with the files in a directory of the run's own:
// fixed values, files the function reads written from the argument, files
// it writes named inside that directory.
std::vector<std::string> arguments(const Call& c, const fs::path& dir) {
  std::vector<std::string> args;
  for (std::size_t i = 0; i < c.args.size(); ++i) {
    std::string t = c.args[i].substr(0, c.args[i].find('\0'));
    for (const auto& p : korvel_harness::kPolicy) {
      if (p.name != c.name || p.pos != static_cast<int>(i)) continue;
      if (p.rule == korvel_harness::Rule::fixed) {
        t = p.text;
      } else {
        const fs::path file = dir / p.text;
        if (p.rule == korvel_harness::Rule::content_file)
          std::ofstream(file, std::ios::binary | std::ios::trunc) << c.args[i];
        t = file.string();
      }
    }
    args.push_back(t);
  }
  return args;
}

std::string without(std::string text, const std::string& dir) {
  for (std::size_t at; (at = text.find(dir)) != std::string::npos;) text.replace(at, dir.size(), "DIR");
  return text;
}

std::vector<Outcome> run(const std::vector<Call>& calls, const fs::path& dir) {
  fs::create_directories(dir);
  korvel_session* s = korvel_session_new();
  std::vector<Outcome> out;
  if (!s) return out;
  std::vector<char> buffer(8192);
  for (const Call& c : calls) {
    std::vector<std::string> args = arguments(c, dir);
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    std::size_t len = 0;
    int status = korvel_call(s, c.name.c_str(), argv.data(), argv.size(), buffer.data(), buffer.size(), &len);
    std::string answer = status == KORVEL_OUTPUT_TOO_SMALL ? "" : std::string(buffer.data(), len);
    if (reads_the_clock(c.name)) answer.clear();
    out.push_back({status, answer, without(korvel_reason(s), dir.string())});
  }
  korvel_session_free(s);
  return out;
}

int answer_ok(const char*, const char*, int) { return 1; }

TEST(Threads, EightSessionsGetTheAnswersOfOne) {
  const fs::path source = KORVEL_SOURCE_DIR;
  std::vector<Call> calls = korvel_batch::read_seeds(source / "fuzz" / "corpus");
  std::set<Call> harvested;
  korvel_batch::harvest_tests(source / "tests", harvested);
  calls.insert(calls.end(), harvested.begin(), harvested.end());
  ASSERT_GT(calls.size(), 500u);

  // A sequence break's box answers OK at once, for every thread.
  korvel_set_message_box(answer_ok);
  korvel_harness::ScratchDir scratch;
  const fs::path here = fs::current_path();
  const std::vector<Outcome> alone = run(calls, here / "t9");
  ASSERT_EQ(alone.size(), calls.size());

  constexpr int kThreads = 8;
  std::vector<std::vector<Outcome>> got(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] { got[t] = run(calls, here / ("t" + std::to_string(t))); });
  for (auto& th : threads) th.join();
  korvel_set_message_box(nullptr);

  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(got[t].size(), calls.size()) << "thread " << t;
    int differ = 0;
    for (std::size_t i = 0; i < calls.size() && differ < 5; ++i)
      if (!(got[t][i] == alone[i])) {
        ++differ;
        ADD_FAILURE() << "thread " << t << ", call " << i << " " << calls[i].name << ": status "
                      << got[t][i].status << " \"" << got[t][i].answer << "\" (" << got[t][i].reason
                      << "), alone " << alone[i].status << " \"" << alone[i].answer << "\" ("
                      << alone[i].reason << ")";
      }
  }
}

}  // namespace
