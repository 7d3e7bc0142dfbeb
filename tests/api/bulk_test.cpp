// Many items of one function in one call of the checked interface.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <random>

#include "api/session_api.h"
#include "frame/catalogue.h"
#include "frame/checks.h"
#include "korvel.h"

namespace {

struct SessionFree {
  void operator()(korvel_session* s) const { korvel_session_free(s); }
};
using Session = std::unique_ptr<korvel_session, SessionFree>;

struct Item {
  int status;
  std::string answer;
};

struct Bulk {
  int status;
  std::size_t done;
  std::vector<Item> items;  // the first `done`
  std::string reason;
};

// What a bulk call left: its items' answers and statuses, each answer
// checked to end where its offset says and nothing written past the last.
Bulk collect(korvel_session* s, int status, std::size_t n_items, std::size_t done,
             const std::vector<char>& out, std::size_t out_size, const std::vector<std::size_t>& offsets,
             const std::vector<int>& statuses) {
  Bulk b;
  b.status = status;
  b.done = done;
  b.reason = korvel_reason(s);
  if (done > n_items) return b;
  EXPECT_EQ(offsets[0], 0u);
  for (std::size_t i = 0; i < done; ++i) {
    const std::size_t len = offsets[i + 1] - offsets[i] - 1;
    EXPECT_EQ(out[offsets[i] + len], '\0') << "item " << i;
    b.items.push_back({statuses[i], std::string(out.data() + offsets[i], len)});
  }
  const std::size_t end = done ? offsets[done] : 0;
  for (std::size_t k = end; k <= out_size; ++k)
    if (out[k] != '#') {
      ADD_FAILURE() << "byte " << k << " written past the answers (" << end << ")";
      break;
    }
  return b;
}

// One bulk call; the bytes of out past the answers are left as '#', and
// checked to be so.
Bulk many(korvel_session* s, const char* name, std::size_t nargs,
          const std::vector<const char*>& args, std::size_t n_items, std::size_t out_size = 1 << 16) {
  std::vector<char> out(out_size + 1, '#');
  std::vector<std::size_t> offsets(n_items + 1, 999);
  std::vector<int> statuses(n_items, -1);
  std::size_t done = 12345;
  const int status = korvel_call_many(s, name, nargs, args.empty() ? nullptr : args.data(), n_items,
                                      out_size ? out.data() : nullptr, out_size, offsets.data(),
                                      statuses.data(), &done);
  return collect(s, status, n_items, done, out, out_size, offsets, statuses);
}

// The same call with the items' texts packed in a buffer of exactly
// `keep` bytes (all of them by default), so that a read past it is an
// overflow the sanitizers see.
Bulk packed(korvel_session* s, const char* name, std::size_t nargs,
            const std::vector<const char*>& args, std::size_t n_items,
            std::size_t out_size = 1 << 16, std::size_t keep = std::string::npos) {
  std::string all;
  for (std::size_t k = 0; k < n_items * nargs && k < args.size(); ++k) all.append(args[k]) += '\0';
  if (keep > all.size()) keep = all.size();
  std::unique_ptr<char[]> buf(new char[keep ? keep : 1]);
  std::memcpy(buf.get(), all.data(), keep);
  std::vector<char> out(out_size + 1, '#');
  std::vector<std::size_t> offsets(n_items + 1, 999);
  std::vector<int> statuses(n_items, -1);
  std::size_t done = 12345;
  const int status = korvel_call_packed(s, name, nargs, keep ? buf.get() : nullptr, keep, n_items,
                                        out_size ? out.data() : nullptr, out_size, offsets.data(),
                                        statuses.data(), &done);
  return collect(s, status, n_items, done, out, out_size, offsets, statuses);
}

void expect_same(const Bulk& got, const Bulk& want) {
  EXPECT_EQ(got.status, want.status) << korvel_status_name(got.status);
  EXPECT_EQ(got.done, want.done);
  EXPECT_EQ(got.reason, want.reason);
  ASSERT_EQ(got.items.size(), want.items.size());
  for (std::size_t i = 0; i < got.items.size(); ++i) {
    EXPECT_EQ(got.items[i].status, want.items[i].status) << "item " << i;
    EXPECT_EQ(got.items[i].answer, want.items[i].answer) << "item " << i;
  }
}

TEST(CallMany, ItemsStopsAndRefusals) {
  Session s(korvel_session_new());
  ASSERT_TRUE(s);
  // A clean item, one outside the bounds (its answer kept), a null
  // argument, and clean ones again.
  const char* big = "12a34";  // read from the right up to the letter
  Item big_alone;
  {
    char out[64];
    std::size_t len = 0;
    big_alone.status = korvel_call(s.get(), "WMOD10", &big, 1, out, sizeof out, &len);
    big_alone.answer.assign(out, len);
    ASSERT_NE(big_alone.status, KORVEL_OK) << "the fixture needs an unclean item";
  }
  const std::vector<const char*> four = {"123456789", big, nullptr, "7992739871"};
  struct Case {
    const char* what;
    const char* name;
    std::size_t nargs, n_items, out_size;
    int status;
    std::size_t done;
    std::vector<Item> items;
    const char* reason;  // a part of it; "" for an empty reason
  } cases[] = {
      {"mixed items", "WMOD10", 1, 4, 64, KORVEL_OK, 4,
       {{KORVEL_OK, "7"}, big_alone, {KORVEL_WRONG_ARG_COUNT, ""}, {KORVEL_OK, "3"}},
       "item 1: WMOD10: "},
      {"clean items", "WMOD10", 1, 1, 64, KORVEL_OK, 1, {{KORVEL_OK, "7"}}, ""},
      // Two bytes hold one answer and its NUL: the third item has no room.
      {"out full midway", "WMOD10", 1, 4, 4, KORVEL_OUTPUT_TOO_SMALL, 2,
       {{KORVEL_OK, "7"}, big_alone}, "item 1: WMOD10: "},
      {"out full at once", "WMOD10", 1, 4, 1, KORVEL_OUTPUT_TOO_SMALL, 0, {},
       "item 0: WMOD10: the answer needs 2 bytes"},
      {"no out at all", "WMOD10", 1, 4, 0, KORVEL_OUTPUT_TOO_SMALL, 0, {}, "holds 0"},
      {"zero items", "WMOD10", 1, 0, 0, KORVEL_OK, 0, {}, ""},
      {"wrong name", "WMOD1O", 1, 4, 64, KORVEL_NO_SUCH_FUNCTION, 0, {}, "no function is named"},
      {"wrong count", "WMOD10", 2, 2, 64, KORVEL_WRONG_ARG_COUNT, 0, {}, "takes 1 argument, 2 were"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bulk b = many(s.get(), c.name, c.nargs, four, c.n_items, c.out_size);
    EXPECT_EQ(b.status, c.status) << korvel_status_name(b.status);
    EXPECT_EQ(b.done, c.done);
    ASSERT_EQ(b.items.size(), c.items.size());
    for (std::size_t i = 0; i < b.items.size(); ++i) {
      EXPECT_EQ(b.items[i].status, c.items[i].status) << "item " << i;
      EXPECT_EQ(b.items[i].answer, c.items[i].answer) << "item " << i;
    }
    if (*c.reason) EXPECT_NE(b.reason.find(c.reason), std::string::npos) << b.reason;
    else EXPECT_EQ(b.reason, "");
  }
  // The packed form answers as the pointers do, where texts can stand for
  // the pointers (no null among them).
  const std::vector<const char*> three = {"123456789", big, "7992739871"};
  for (const Case& c : cases) {
    if (c.n_items > three.size()) continue;
    SCOPED_TRACE(std::string("packed: ") + c.what);
    expect_same(packed(s.get(), c.name, c.nargs, three, c.n_items, c.out_size),
                many(s.get(), c.name, c.nargs, three, c.n_items, c.out_size));
  }
  // Texts that run out: the whole items are done, nothing past the buffer
  // is read, and the reason is the first unclean item's when there is one.
  struct Cut {
    const char* what;
    std::vector<const char*> args;
    std::size_t n_items, keep, done;
    const char* reason;
  } cuts[] = {
      {"inside the third text", {"123456789", "7992739871", "4"}, 3, 22, 2,
       "item 2: WMOD10: the packed texts ran out before argument 1"},
      {"before its NUL", {"123456789", "7992739871"}, 2, 20, 1, "item 1: WMOD10: the packed"},
      {"more items than texts", {"123456789"}, 3, 10, 1, "item 1: WMOD10: the packed"},
      {"nothing given", {"123456789"}, 1, 0, 0, "item 0: WMOD10: the packed texts ran out"},
      {"after an unclean item", {"123456789", big, "4"}, 3, 17, 2, "item 1: WMOD10: "},
  };
  for (const Cut& c : cuts) {
    SCOPED_TRACE(std::string("cut ") + c.what);
    Bulk b = packed(s.get(), "WMOD10", 1, c.args, c.n_items, 64, c.keep);
    EXPECT_EQ(b.status, KORVEL_OUT_OF_BOUNDS) << korvel_status_name(b.status);
    EXPECT_EQ(b.done, c.done);
    EXPECT_EQ(b.reason.find(c.reason), 0u) << b.reason;
    if (!b.items.empty()) EXPECT_EQ(b.items[0].answer, "7");
  }
  EXPECT_EQ(packed(s.get(), "WMOD10", 1, {}, 0, 0).status, KORVEL_OK);

  // Called again from where it stopped, the run finishes as one call does.
  Bulk first = many(s.get(), "WMOD10", 1, four, 4, 4);
  ASSERT_EQ(first.done, 2u);
  std::vector<const char*> rest(four.begin() + 2, four.end());
  Bulk second = many(s.get(), "WMOD10", 1, rest, 2, 5);
  EXPECT_EQ(second.status, KORVEL_OK);
  ASSERT_EQ(second.done, 2u);
  EXPECT_EQ(second.items[1].answer, "3");
  // A function of no arguments takes no argument array.
  Bulk clock = many(s.get(), "HORA", 0, {}, 3);
  EXPECT_EQ(clock.status, KORVEL_OK);
  EXPECT_EQ(clock.done, 3u);

  std::size_t offsets[2], done = 7;
  int statuses[1];
  char out[8];
  EXPECT_EQ(korvel_call_many(nullptr, "WMOD10", 1, four.data(), 1, out, 8, offsets, statuses, &done),
            KORVEL_SYSTEM_FAILURE);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(korvel_call_many(s.get(), "WMOD10", 1, four.data(), 1, out, 8, nullptr, statuses, &done),
            KORVEL_OUT_OF_BOUNDS);
  EXPECT_EQ(korvel_call_many(s.get(), "WMOD10", 1, four.data(), 1, out, 8, offsets, nullptr, &done),
            KORVEL_OUT_OF_BOUNDS);
  EXPECT_EQ(korvel_call_many(s.get(), "WMOD10", 1, four.data(), 1, out, 8, offsets, statuses, nullptr),
            KORVEL_OK);
}

// A function that keeps state is called only while out holds the largest
// answer: an item whose answer would not fit never runs, so the second
// bulk call sees the state one run of calls would have left.
TEST(CallMany, StatefulItemsRunOnlyWithRoom) {
  Session bulk(korvel_session_new()), single(korvel_session_new());
  ASSERT_TRUE(bulk && single);
  // TESTFLD condition 1: "1" when the first 3 characters changed since the last call.
  const std::vector<const char*> args = {"ONE", "1", "3", "", "TWO", "1", "3", "",
                                         "TWO", "1", "3", "", "SIX", "1", "3", ""};
  Bulk none = many(bulk.get(), "TESTFLD", 4, args, 4, KORVEL_ANSWER_MAX - 1);
  EXPECT_EQ(none.status, KORVEL_OUTPUT_TOO_SMALL);
  EXPECT_EQ(none.done, 0u);
  EXPECT_NE(none.reason.find("keeps state"), std::string::npos) << none.reason;
  // Room for the first item and its largest answer only.
  Bulk part = many(bulk.get(), "TESTFLD", 4, args, 4, KORVEL_ANSWER_MAX + 1);
  ASSERT_EQ(part.done, 1u);
  std::vector<const char*> rest(args.begin() + 4, args.end());
  Bulk all = many(bulk.get(), "TESTFLD", 4, rest, 3);
  ASSERT_EQ(all.done, 3u);
  std::vector<std::string> got = {part.items[0].answer};
  for (const Item& i : all.items) got.push_back(i.answer);
  EXPECT_EQ(got, (std::vector<std::string>{"0", "1", "0", "1"}));
}

// examples.tsv's quoted text: \xNN, \" and \\ escapes.
std::string unquote(const std::string& field) {
  std::string out;
  for (std::size_t i = 1; i + 1 < field.size(); ++i) {
    if (field[i] != '\\') {
      out += field[i];
    } else if (field[i + 1] == 'x') {
      out += static_cast<char>(std::stoi(field.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      out += field[++i];
    }
  }
  return out;
}

// Every function's worked examples as items of one bulk call answer what
// the same calls made one by one answer, in a session of their own each.
TEST(CallMany, AnswersAsSingleCallsDo) {
  std::ifstream table(KORVEL_SOURCE_DIR "/src/frame/examples.tsv");
  ASSERT_TRUE(table);
  std::map<std::string, std::vector<std::vector<std::string>>> examples;
  for (std::string line; std::getline(table, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
      std::size_t tab = line.find('\t', start);
      fields.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    std::vector<std::string> args;
    for (std::size_t k = 2; k < fields.size(); ++k) args.push_back(unquote(fields[k]));
    examples[fields[0]].push_back(args);
  }
  for (const korvel::CatalogueEntry& e : korvel::catalogue()) {
    // Files, the clock and the message boxes are for the example test's
    // set-up; a sleep is not worth waiting twice.
    if (e.has_flag("setup") || e.name == "SNOOZE") continue;
    const std::string name(e.name);
    SCOPED_TRACE(name);
    auto& rows = examples[name];
    ASSERT_FALSE(rows.empty());
    // Each example twice over: a function's state meets its own answers.
    std::vector<const char*> args;
    for (int round = 0; round < 2; ++round)
      for (const auto& row : rows)
        for (const std::string& a : row) args.push_back(a.c_str());
    const std::size_t n = rows.size() * 2;
    Session bulk(korvel_session_new()), single(korvel_session_new());
    ASSERT_TRUE(bulk && single);
    Bulk b = many(bulk.get(), name.c_str(), static_cast<std::size_t>(e.count), args, n);
    ASSERT_EQ(b.status, KORVEL_OK) << b.reason;
    ASSERT_EQ(b.done, n);
    std::string first_reason;
    for (std::size_t i = 0; i < n; ++i) {
      char out[KORVEL_ANSWER_MAX];
      std::size_t len = 0;
      int status = korvel_call(single.get(), name.c_str(), args.data() + i * e.count,
                               static_cast<std::size_t>(e.count), out, sizeof out, &len);
      EXPECT_EQ(b.items[i].status, status) << "item " << i;
      EXPECT_EQ(b.items[i].answer, status == KORVEL_NULL_ANSWER ? "" : std::string(out, len))
          << "item " << i;
      if (status != KORVEL_OK && first_reason.empty())
        first_reason = "item " + std::to_string(i) + ": " + korvel_reason(single.get());
    }
    EXPECT_EQ(b.reason, first_reason);
    Session pack(korvel_session_new());
    ASSERT_TRUE(pack);
    expect_same(packed(pack.get(), name.c_str(), static_cast<std::size_t>(e.count), args, n), b);
  }
}

// The functions with a quick way through bulk calls, on hostile and
// random arguments (digits, non-digits, bytes above 127, lengths about
// every limit), each text ending at the last byte before an unmapped page:
// bulk calls in both forms answer what single calls do, with the same
// reason, and leave the answer buffers as the single calls do.
TEST(CallMany, QuickWayAnswersAsSingleCallsDo) {
  std::mt19937 gen(7);
  const std::string odd = std::string("a /:9\x80\xFF-", 9);
  auto text = [&](std::size_t n) {
    std::string t;
    for (std::size_t i = 0; i < n; ++i) t += static_cast<char>('0' + gen() % 10);
    if (n && gen() % 3 == 0) t[gen() % n] = odd[gen() % odd.size()];
    return t;
  };
  // Lengths about the limits (7, 8, 49), the vector blocks (16, 32) and
  // long runs.
  std::vector<std::string> texts;
  for (std::size_t n : {0, 1, 2, 6, 7, 8, 9, 15, 16, 17, 31, 32, 33, 47, 48, 49, 50, 64, 200})
    for (int k = 0; k < 4; ++k) texts.push_back(text(n));
  std::shuffle(texts.begin(), texts.end(), gen);

  // Each text in a page of its own, its NUL the page's last byte, an
  // unmapped page after it.
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t pages = 2 * texts.size();
  void* map = mmap(nullptr, pages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(map, MAP_FAILED);
  char* const base = static_cast<char*>(map);
  std::vector<const char*> args;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    char* at = base + (2 * i + 1) * page - texts[i].size() - 1;
    std::memcpy(at, texts[i].c_str(), texts[i].size() + 1);
    ASSERT_EQ(mprotect(base + (2 * i + 1) * page, page, PROT_NONE), 0);
    args.push_back(at);
  }

  int kernels = 0;
  for (const korvel::CatalogueEntry& e : korvel::catalogue()) {
    const korvel::CheckRow* row = korvel::find_checks(e.name, e.family);
    if (!row || !row->kernel) continue;
    ++kernels;
    ASSERT_EQ(e.count, 1) << e.name;
    const std::string name(e.name);
    SCOPED_TRACE(name);
    Session single(korvel_session_new()), bulk(korvel_session_new()), pack(korvel_session_new());
    ASSERT_TRUE(single && bulk && pack);
    Bulk want{KORVEL_OK, args.size(), {}, ""};
    for (std::size_t i = 0; i < args.size(); ++i) {
      char out[KORVEL_ANSWER_MAX];
      std::size_t len = 0;
      const int status = korvel_call(single.get(), name.c_str(), &args[i], 1, out, sizeof out, &len);
      want.items.push_back({status, std::string(out, len)});
      if (status != KORVEL_OK && want.reason.empty())
        want.reason = "item " + std::to_string(i) + ": " + korvel_reason(single.get());
    }
    expect_same(many(bulk.get(), name.c_str(), 1, args, args.size()), want);
    expect_same(packed(pack.get(), name.c_str(), 1, args, args.size()), want);
    const korvel::Buffers& buffers = single->session;
    for (korvel_session* s : {bulk.get(), pack.get()})
      EXPECT_EQ(std::memcmp(&buffers, &static_cast<const korvel::Buffers&>(s->session), sizeof buffers), 0)
          << "the answer buffers differ after the bulk call";
  }
  EXPECT_GT(kernels, 0);
  munmap(map, pages * page);
}

}  // namespace
