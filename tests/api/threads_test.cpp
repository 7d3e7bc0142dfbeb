// Sessions share nothing: eight threads, each with a session of its own,
// make every call of the fuzz corpus and of the test tables, in the same
// order, and each gets the answers one session gets alone. A session is
// for one thread at a time: a thread entering one that another is inside
// is refused. Run under ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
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

// ---- One session, two threads ----

const char* const kDigits[] = {"123456789"};
constexpr const char* kPayload =
    "00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-42665544000052040000530398654071234.56"
    "5802BR5913Fulano de Tal6008BRASILIA62070503***63046EE5";
constexpr const char* kBarcode = "00193373700000001000500940144816060680935031";
constexpr const char* kFree = "1234567890123456789012345";

// Each function of korvel.h that takes a session, called on s the way a
// clean call makes it.
struct Entry {
  const char* name;
  std::function<int(korvel_session*)> call;
};

std::vector<Entry> entries() {
  static korvel_slip slip;
  static korvel_tax_id id;
  static korvel_pix pix;
  static char payload[KORVEL_PIX_PAYLOAD_SIZE];
  static const korvel_pix_request request{"11144477735", nullptr, "Fulano", "Brasilia", "10.00",
                                          nullptr, nullptr, 0};
  return {
      {"korvel_call",
       [](korvel_session* s) {
         char out[8];
         return korvel_call(s, "WMOD10", kDigits, 1, out, sizeof out, nullptr);
       }},
      {"korvel_slip_build",
       [](korvel_session* s) { return korvel_slip_build(s, "001", "9", nullptr, nullptr, kFree, &slip); }},
      {"korvel_utility_build",
       [](korvel_session* s) {
         return korvel_utility_build(s, "1", "6", "10.00", "1234", "1234567890123456789012345", &slip);
       }},
      {"korvel_slip_read", [](korvel_session* s) { return korvel_slip_read(s, kBarcode, "01/01/2024", &slip); }},
      {"korvel_cpf_check", [](korvel_session* s) { return korvel_cpf_check(s, "111.444.777-35", &id); }},
      {"korvel_cnpj_check", [](korvel_session* s) { return korvel_cnpj_check(s, "11222333000181", &id); }},
      {"korvel_cpf_complete", [](korvel_session* s) { return korvel_cpf_complete(s, "111444777", &id); }},
      {"korvel_cnpj_complete", [](korvel_session* s) { return korvel_cnpj_complete(s, "112223330001", &id); }},
      {"korvel_pix_build",
       [](korvel_session* s) { return korvel_pix_build(s, &request, payload, sizeof payload, nullptr); }},
      {"korvel_pix_read", [](korvel_session* s) { return korvel_pix_read(s, kPayload, &pix); }},
  };
}

// The box of a sequence validation's parameter error, held open until
// the test lets it go: the thread that shows it stays inside its session.
std::promise<void>* box_opened = nullptr;
std::shared_future<void> box_closes;
int KORVEL32_CALL holding_box(const char*, const char*, int) {
  box_opened->set_value();
  box_closes.wait();
  return 1;
}

TEST(Threads, ASessionInACallRefusesEveryOtherEntry) {
  korvel_session* s = korvel_session_new();
  korvel_session* other = korvel_session_new();
  ASSERT_TRUE(s && other);
  // Each entry, tried alone, is clean: a refusal below is the busy one.
  for (const Entry& e : entries()) ASSERT_EQ(e.call(s), KORVEL_OK) << e.name << ": " << korvel_reason(s);
  korvel_session_free(s);
  s = korvel_session_new();

  std::promise<void> opened, close;
  box_opened = &opened;
  box_closes = close.get_future().share();
  korvel_set_message_box(holding_box);
  std::string inside_reason;
  std::thread inside([s, &inside_reason] {
    const char* args[] = {"1", "3", "1", "1", ""};  // mode 3: a parameter error, told in a box
    char out[8];
    EXPECT_EQ(korvel_call(s, "SCOLOGR", args, 5, out, sizeof out, nullptr), KORVEL_REFUSED);
    inside_reason = korvel_reason(s);
  });
  opened.get_future().wait();

  for (const Entry& e : entries()) {
    EXPECT_EQ(e.call(s), KORVEL_SESSION_BUSY) << e.name;
    const std::string reason = korvel_reason(s);
    EXPECT_EQ(reason.rfind(std::string(e.name) + ": the session is in use by another thread", 0), 0u)
        << e.name << ": " << reason;
  }
  // Nothing of the refused call is written: no answer, no length.
  char out[8] = "#######";
  std::size_t len = 99;
  EXPECT_EQ(korvel_call(s, "WMOD10", kDigits, 1, out, sizeof out, &len), KORVEL_SESSION_BUSY);
  EXPECT_STREQ(out, "#######");
  EXPECT_EQ(len, 0u);
  // A thread that was not refused and asks is told the session is taken.
  std::thread([s] {
    EXPECT_STREQ(korvel_reason(s), "the session is in use by another thread's call");
  }).join();
  // Another session is not held up.
  for (const Entry& e : entries()) EXPECT_EQ(e.call(other), KORVEL_OK) << e.name;

  close.set_value();
  inside.join();
  korvel_set_message_box(nullptr);
  // The call inside kept its own reason, the refused thread its refusal
  // until it enters again.
  EXPECT_EQ(inside_reason.rfind("SCOLOGR: the mode \"3\"", 0), 0u) << inside_reason;
  EXPECT_EQ(std::string(korvel_reason(s)).rfind("korvel_call: the session is in use", 0), 0u);
  for (const Entry& e : entries()) {
    EXPECT_EQ(e.call(s), KORVEL_OK) << e.name << ": " << korvel_reason(s);
    EXPECT_STREQ(korvel_reason(s), "") << e.name;
  }
  korvel_session_free(other);
  korvel_session_free(s);
}

// Two threads calling on one session as fast as they can: every call
// either is refused as busy or answers as it does alone, and the session
// works afterwards. Without the refusal they share its buffers and the
// process corrupts its heap.
TEST(Threads, TwoThreadsHammeringOneSession) {
  korvel_session* s = korvel_session_new();
  ASSERT_TRUE(s);
  std::atomic<bool> go{false};
  std::atomic<long> busy{0};
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  auto hammer = [&](int t) {
    while (!go) std::this_thread::yield();
    korvel_tax_id id;
    korvel_pix pix;
    long wrong = 0;
    for (long i = 0; i < 20000 || (busy < 100 && std::chrono::steady_clock::now() < until); ++i) {
      int status;
      bool right = true;
      switch ((i + t) % 4) {
        case 0: {
          char out[8] = "";
          status = korvel_call(s, "WMOD10", kDigits, 1, out, sizeof out, nullptr);
          right = status == KORVEL_OK && std::strcmp(out, "7") == 0;
          break;
        }
        case 1: {
          char out[128] = "";
          const char* args[] = {"12345", "real", "reais", "centavo", "centavos"};
          status = korvel_call(s, "EXTENSOMOEDA", args, 5, out, sizeof out, nullptr);
          right = status == KORVEL_OK &&
                  std::strcmp(out, "cento e vinte e tr\xEAs reais e quarenta e cinco centavos") == 0;
          break;
        }
        case 2:
          status = korvel_cpf_check(s, "111.444.777-35", &id);
          right = status == KORVEL_OK && id.valid && std::strcmp(id.formatted, "111.444.777-35") == 0;
          break;
        default:
          status = korvel_pix_read(s, kPayload, &pix);
          right = status == KORVEL_OK && pix.valid && std::strcmp(pix.amount, "1234.56") == 0;
      }
      if (status == KORVEL_SESSION_BUSY) {
        ++busy;
      } else if (!right && ++wrong < 5) {
        ADD_FAILURE() << "thread " << t << ", call " << i << ": status " << status;
      }
    }
  };
  std::thread a(hammer, 0), b(hammer, 1);
  go = true;
  a.join();
  b.join();
  EXPECT_GT(busy.load(), 0) << "the two threads never met in the session";
  for (const Entry& e : entries()) EXPECT_EQ(e.call(s), KORVEL_OK) << e.name << ": " << korvel_reason(s);
  korvel_session_free(s);
}

}  // namespace
