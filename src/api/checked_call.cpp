// The checked interface: a call by name on a session, with its verdict.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "api/dispatch.h"
#include "api/entry.h"
#include "api/session_api.h"
#include "frame/catalogue.h"
#include "frame/checks.h"
#include "frame/export.h"
#include "korvel.h"

namespace {

using korvel::Status;

constexpr int code(Status s) { return static_cast<int>(s); }

// A name as the reason quotes it: printable ASCII, at most 40 characters.
std::string quoted_name(const char* name) {
  std::string out = "\"";
  std::size_t i = 0;
  for (; name[i] && i < 40; ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      constexpr char hex[] = "0123456789ABCDEF";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  if (name[i]) out += "...";
  return out + "\"";
}

std::string count_words(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " argument" : " arguments");
}

// The failures before the call, kept out of the way of the clean path.
[[gnu::noinline, gnu::cold]] int fail(korvel_session& s, Status status, std::string reason) {
  s.reason = std::move(reason);
  return code(status);
}

[[gnu::noinline, gnu::cold]] int unknown(korvel_session& s, const char* name) {
  if (!name) return fail(s, Status::no_such_function, "no function name was given (a null pointer)");
  return fail(s, Status::no_such_function, "no function is named " + quoted_name(name));
}

[[gnu::noinline, gnu::cold]] int wrong_count(korvel_session& s, const korvel::CatalogueEntry& e,
                                             std::size_t nargs) {
  const std::size_t count = static_cast<std::size_t>(e.count);
  return fail(s, Status::wrong_arg_count,
              std::string(e.name) + ": takes " + count_words(count) + ", " + std::to_string(nargs) +
                  (nargs == 1 ? " was" : " were") + " given");
}

// `keep`: whether the session's reason is to tell this failure (a bulk
// call keeps only its first).
[[gnu::noinline, gnu::cold]] int null_argument(korvel_session& s, const korvel::CatalogueEntry& e,
                                               std::size_t i, bool keep) {
  if (!keep) return code(Status::wrong_arg_count);
  return fail(s, Status::wrong_arg_count,
              std::string(e.name) + ": argument " + std::to_string(i + 1) + " is a null pointer, not a text");
}

[[gnu::noinline, gnu::cold]] int too_small(korvel_session& s, const korvel::CatalogueEntry& e,
                                           std::size_t need, const char* out, std::size_t out_size,
                                           bool keep) {
  if (!keep) return code(Status::output_too_small);
  return fail(s, Status::output_too_small,
              std::string(e.name) + ": the answer needs " + std::to_string(need) +
                  " bytes with its terminator and the output holds " +
                  std::to_string(out ? out_size : 0));
}

[[gnu::noinline]] int with_reason(korvel_session& s, const korvel::CatalogueEntry& e, bool keep) {
  if (keep) s.reason.assign(e.name).append(": ").append(s.session.verdict.reason());
  return code(s.session.verdict.status());
}

// `name` is the entry's name: the same bytes, then its end.
bool same_name(std::string_view entry, const char* name) {
  for (char c : entry)
    if (*name++ != c) return false;
  return *name == '\0';
}

// The function named, found again with one comparison in a run of calls
// of one function; null when there is none (the reason says so).
const korvel::CatalogueEntry* look_up(korvel_session& s, const char* name) {
  const korvel::CatalogueEntry* e = s.last;
  if (!name || !e || !same_name(e->name, name)) {
    e = name ? korvel::find_in_catalogue(name) : nullptr;
    if (!e) {
      unknown(s, name);
      return nullptr;
    }
    s.last = e;
  }
  return e;
}

// One call of e with its count of arguments, its answer copied into out
// as korvel_call does. Runs with the session taken.
inline int invoke(korvel_session& s, const korvel::CatalogueEntry& e, const char* const* args,
                  char* out, std::size_t out_size, std::size_t* out_len, bool keep) {
  const std::size_t count = static_cast<std::size_t>(e.count);
  // An argument the function writes into is copied, with the room it may
  // write into, to the session's own storage: the caller's texts are never
  // written. The others are passed as they are: the function's declaration
  // takes them const (the build holds it to the table), and a copy would
  // only cost its bytes and stall the function's first reads of them.
  char* pass[korvel::kMaxArgs] = {};
  for (std::size_t i = 0; i < count; ++i) {
    if (!args || !args[i]) return null_argument(s, e, i, keep);
    pass[i] = const_cast<char*>(args[i]);
  }
  if (e.written) {
    std::size_t len[korvel::kMaxArgs] = {}, size[korvel::kMaxArgs] = {}, total = 0;
    for (std::size_t i = 0; i < count; ++i) {
      if (!e.writes_arg(static_cast<int>(i))) continue;
      len[i] = std::strlen(args[i]);
      size[i] = len[i] + 1 > e.room[i] ? len[i] + 1 : e.room[i];
      total += size[i];
    }
    if (s.args.size() < total) s.args.resize(total);
    char* at = s.args.data();
    for (std::size_t i = 0; i < count; ++i) {
      if (!size[i]) continue;
      std::memcpy(at, args[i], len[i]);
      std::memset(at + len[i], 0, size[i] - len[i]);
      pass[i] = at;
      at += size[i];
    }
  }

  korvel::Verdict& verdict = s.session.verdict;
  verdict.reset();
  const korvel::CheckRow* checks = s.checks[e.index];
  const korvel::Args checked{args, count};
  const char* answer;
  {
    korvel::UseSession use(s.session);
    if (checks && checks->checks.before) checks->checks.before(checked, verdict);
    answer = korvel::api::export_at(e.row)(pass);
    if (checks && checks->checks.after) checks->checks.after(checked, answer, verdict);
  }
  if (!answer) {
    verdict.report(Status::null_answer, "answered no text at all (a null pointer)");
    if (out && out_size > 0) out[0] = '\0';
    return with_reason(s, e, keep);
  }

  // Measured a byte at a time: the function has just written these bytes
  // one by one, and a wide read of them would wait on those stores.
  std::size_t n = 0;
  while (answer[n]) {
    ++n;
    // Keeps the compiler from making the loop a call of strlen.
    asm("" : "+r"(n));
  }
  if (!out || out_size < n + 1) {
    if (out_len) *out_len = n + 1;
    return too_small(s, e, n + 1, out, out_size, keep);
  }
  if (n < 64) {  // the usual short answer: bytewise too, for the same reason
    for (std::size_t i = 0; i <= n; ++i) out[i] = answer[i];
  } else {
    std::memcpy(out, answer, n + 1);
  }
  if (out_len) *out_len = n;
  if (!verdict.clean()) return with_reason(s, e, keep);
  return KORVEL_OK;
}

// Runs with the session taken and its reason cleared (api::Entry).
int call(korvel_session& s, const char* name, const char* const* args, std::size_t nargs,
         char* out, std::size_t out_size, std::size_t* out_len) {
  const korvel::CatalogueEntry* e = look_up(s, name);
  if (!e) return KORVEL_NO_SUCH_FUNCTION;
  if (nargs != static_cast<std::size_t>(e->count)) return wrong_count(s, *e, nargs);
  return invoke(s, *e, args, out, out_size, out_len, true);
}

// The reason of item i, "item I: " in front of the function's own.
[[gnu::noinline, gnu::cold]] void name_item(korvel_session& s, std::size_t i) {
  s.reason.insert(0, "item " + std::to_string(i) + ": ");
}

// A bulk call under way: where its answers and verdicts go, and how far
// it has got. Shared by the call on an array of pointers and the call on
// packed texts, which hands it its items a stretch at a time.
struct Run {
  korvel_session& s;
  const korvel::CatalogueEntry& e;
  char* out;
  std::size_t size;  // 0 without out
  std::size_t* offsets;
  int* statuses;
  std::size_t at = 0;  // the end of the answers so far
  std::size_t i = 0;   // the items done
  bool kept = false;   // the reason of an unclean item is on the session
};

// Checks a bulk call's name, count and arrays; null when the call is
// over (its status in *status).
const korvel::CatalogueEntry* bulk_entry(korvel_session& s, const char* name, std::size_t nargs,
                                         std::size_t n_items, std::size_t* offsets, int* statuses,
                                         int* status) {
  *status = KORVEL_OK;
  const korvel::CatalogueEntry* e = look_up(s, name);
  if (!e) {
    *status = KORVEL_NO_SUCH_FUNCTION;
    return nullptr;
  }
  if (nargs != static_cast<std::size_t>(e->count)) {
    *status = wrong_count(s, *e, nargs);
    return nullptr;
  }
  if (n_items == 0) return nullptr;
  if (!offsets || !statuses) {
    *status = fail(s, Status::out_of_bounds,
                   std::string(e->name) + ": no " + (offsets ? "statuses" : "offsets") +
                       " for the items (a null pointer)");
    return nullptr;
  }
  return e;
}

// One item through the whole call; KORVEL_OK, or the status the run
// stops on.
int run_one(Run& r, const char* const* item) {
  korvel_session& s = r.s;
  const korvel::CatalogueEntry& e = r.e;
  const std::size_t left = r.size - r.at;
  if (e.keeps_state() && left < KORVEL_ANSWER_MAX) {
    if (!r.kept) {
      fail(s, Status::output_too_small,
           std::string(e.name) + ": keeps state between calls, and is called only while the "
           "output holds " + std::to_string(KORVEL_ANSWER_MAX) + " bytes; " +
           std::to_string(left) + " are left");
      name_item(s, r.i);
    }
    return KORVEL_OUTPUT_TOO_SMALL;
  }
  std::size_t len = 0;
  int st = invoke(s, e, item, r.out ? r.out + r.at : nullptr, left, &len, !r.kept);
  if (st == KORVEL_OUTPUT_TOO_SMALL) {
    if (!r.kept) name_item(s, r.i);
    return st;
  }
  if (st == KORVEL_WRONG_ARG_COUNT || st == KORVEL_NULL_ANSWER) {
    // No answer: the empty text stands for it.
    if (left < 1) {
      if (!r.kept) {
        fail(s, Status::output_too_small,
             std::string(e.name) + ": the answer needs 1 byte with its terminator and the "
             "output holds 0");
        name_item(s, r.i);
      }
      return KORVEL_OUTPUT_TOO_SMALL;
    }
    r.out[r.at] = '\0';
    len = 0;
  }
  r.statuses[r.i] = st;
  if (st != KORVEL_OK && !r.kept) {
    name_item(s, r.i);
    r.kept = true;
  }
  r.at += len + 1;
  r.offsets[r.i + 1] = r.at;
  ++r.i;
  return KORVEL_OK;
}

// The export called for the last item a kernel did: its answer buffer is
// then what the calls one by one leave.
[[gnu::noinline]] void settle(korvel_session& s, const korvel::CatalogueEntry& e,
                              const char* const* item) {
  char* pass[korvel::kMaxArgs] = {};
  for (int i = 0; i < e.count; ++i) pass[i] = const_cast<char*>(item[i]);
  korvel::UseSession use(s.session);
  korvel::api::export_at(e.row)(pass);
}

// Runs the next n items, their arguments from args (n * count pointers,
// or null): the items the function's kernel takes go its quick way, the
// rest through the whole call. Answers KORVEL_OK, or the status the run
// stops on.
int run_items(Run& r, const char* const* args, std::size_t n) {
  const std::size_t nargs = static_cast<std::size_t>(r.e.count);
  const korvel::CheckRow* checks = r.s.checks[r.e.index];
  const korvel::Kernel kernel = args && checks ? checks->kernel : nullptr;
  const char* const* last_quick = nullptr;  // the last item the kernel did
  int status = KORVEL_OK;
  for (std::size_t k = 0; k < n;) {
    if (kernel) {
      korvel::BulkItems b{args + k * nargs, n - k, r.out, r.size, r.at, r.offsets + r.i,
                          r.statuses + r.i};
      if (const std::size_t did = kernel(b)) {
        r.at = b.at;
        r.i += did;
        k += did;
        last_quick = args + (k - 1) * nargs;
        if (k == n) break;
      }
    }
    // Settled before the item goes on, which may stop short of its call.
    if (last_quick) settle(r.s, r.e, last_quick);
    last_quick = nullptr;
    status = run_one(r, args ? args + k * nargs : nullptr);
    if (status != KORVEL_OK) break;
    ++k;
  }
  if (last_quick) settle(r.s, r.e, last_quick);
  return status;
}

int call_many(korvel_session& s, const char* name, std::size_t nargs, const char* const* args,
              std::size_t n_items, char* out, std::size_t out_size, std::size_t* offsets,
              int* statuses, std::size_t* done) {
  int status;
  const korvel::CatalogueEntry* e = bulk_entry(s, name, nargs, n_items, offsets, statuses, &status);
  if (!e) return status;
  Run r{s, *e, out, out ? out_size : 0, offsets, statuses};
  status = run_items(r, args, n_items);
  if (done) *done = r.i;
  return status;
}

// The items' texts back to back in packed[0 .. packed_size), item-major.
// They are cut into pointers a stretch of items at a time, so that no
// array grows with the items; the cut never looks past packed_size.
int call_packed(korvel_session& s, const char* name, std::size_t nargs, const char* packed,
                std::size_t packed_size, std::size_t n_items, char* out, std::size_t out_size,
                std::size_t* offsets, int* statuses, std::size_t* done) {
  int status;
  const korvel::CatalogueEntry* e = bulk_entry(s, name, nargs, n_items, offsets, statuses, &status);
  if (!e) return status;
  Run r{s, *e, out, out ? out_size : 0, offsets, statuses};
  constexpr std::size_t kStretch = 256;  // pointers cut ahead of the calls
  const char* cut[kStretch];
  const std::size_t per = nargs ? kStretch / nargs : kStretch;
  const std::size_t size = packed ? packed_size : 0;
  std::size_t pos = 0;
  status = KORVEL_OK;
  while (r.i < n_items && status == KORVEL_OK) {
    const std::size_t want = n_items - r.i < per ? n_items - r.i : per;
    std::size_t items = 0, arg = 0;
    bool short_of_texts = false;
    for (; items < want; ++items) {
      for (arg = 0; arg < nargs; ++arg) {
        const void* nul = pos < size ? std::memchr(packed + pos, '\0', size - pos) : nullptr;
        if (!nul) {
          short_of_texts = true;
          break;
        }
        cut[items * nargs + arg] = packed + pos;
        pos = static_cast<std::size_t>(static_cast<const char*>(nul) - packed) + 1;
      }
      if (short_of_texts) break;
    }
    status = run_items(r, cut, items);
    if (status == KORVEL_OK && short_of_texts) {
      if (!r.kept) {
        fail(s, Status::out_of_bounds,
             std::string(e->name) + ": the packed texts ran out before argument " +
                 std::to_string(arg + 1) + " (no NUL in the " + std::to_string(size - pos) +
                 " bytes left of the " + std::to_string(size) + " given)");
        name_item(s, r.i);
      }
      status = KORVEL_OUT_OF_BOUNDS;
    }
  }
  if (done) *done = r.i;
  return status;
}

}  // namespace

namespace {

// The reason of a call that ran out of memory, set without needing more.
[[gnu::cold]] int out_of_memory(korvel_session& s) {
  s.reason.clear();
  try {
    s.reason = "out of memory";
  } catch (...) {
  }
  return KORVEL_SYSTEM_FAILURE;
}

}  // namespace

KORVEL32_API int korvel_call(korvel_session* s, const char* name, const char* const* args,
                             size_t nargs, char* out, size_t out_size, size_t* out_len) {
  if (out_len) *out_len = 0;
  if (!s) return KORVEL_SYSTEM_FAILURE;  // the session korvel_session_new could not make
  korvel::api::Door* door = s;  // the session known whole here: no look-up of its door
  korvel::api::Entry entry(door, "korvel_call");
  if (!entry.taken()) return KORVEL_SESSION_BUSY;
  try {
    return call(*s, name, args, nargs, out, out_size, out_len);
  } catch (...) {  // only memory can run out here: the engines throw nothing
    return out_of_memory(*s);
  }
}

KORVEL32_API int korvel_call_many(korvel_session* s, const char* name, size_t nargs,
                                  const char* const* args, size_t n_items, char* out,
                                  size_t out_size, size_t* offsets, int* statuses,
                                  size_t* done) {
  if (done) *done = 0;
  if (offsets) offsets[0] = 0;
  if (!s) return KORVEL_SYSTEM_FAILURE;
  korvel::api::Door* door = s;
  korvel::api::Entry entry(door, "korvel_call_many");
  if (!entry.taken()) return KORVEL_SESSION_BUSY;
  try {
    return call_many(*s, name, nargs, args, n_items, out, out_size, offsets, statuses, done);
  } catch (...) {  // only memory can run out here: the engines throw nothing
    return out_of_memory(*s);
  }
}

KORVEL32_API int korvel_call_packed(korvel_session* s, const char* name, size_t nargs,
                                    const char* packed, size_t packed_size, size_t n_items,
                                    char* out, size_t out_size, size_t* offsets, int* statuses,
                                    size_t* done) {
  if (done) *done = 0;
  if (offsets) offsets[0] = 0;
  if (!s) return KORVEL_SYSTEM_FAILURE;
  korvel::api::Door* door = s;
  korvel::api::Entry entry(door, "korvel_call_packed");
  if (!entry.taken()) return KORVEL_SESSION_BUSY;
  try {
    return call_packed(*s, name, nargs, packed, packed_size, n_items, out, out_size, offsets,
                       statuses, done);
  } catch (...) {  // only memory can run out here: the engines throw nothing
    return out_of_memory(*s);
  }
}

KORVEL32_API const char* korvel_status_name(int status) {
  switch (status) {
    case KORVEL_OK: return "ok";
    case KORVEL_NO_SUCH_FUNCTION: return "no such function";
    case KORVEL_WRONG_ARG_COUNT: return "wrong argument count";
    case KORVEL_REFUSED: return "refused";
    case KORVEL_OUT_OF_BOUNDS: return "outside the bounds";
    case KORVEL_OUTPUT_TOO_SMALL: return "output too small";
    case KORVEL_NULL_ANSWER: return "null answer";
    case KORVEL_SYSTEM_FAILURE: return "system failure";
    case KORVEL_SESSION_BUSY: return "session busy";
    default: return "unknown status";
  }
}

KORVEL32_API const char* korvel_version(void) { return KORVEL32_VERSION; }

namespace {

// "bounds: ..." for each line of what `before` checks, then "refused: ..."
// for each line of what `after` reports.
std::string describe(const korvel::CheckRow& row) {
  std::string out;
  auto lines = [&out](std::string_view label, std::string_view text) {
    while (!text.empty()) {
      std::size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      if (!line.empty()) out.append(label).append(line).append("\n");
      text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
  };
  lines("bounds: ", row.bounds);
  lines("refused: ", row.refusals);
  return out;
}

}  // namespace

KORVEL32_API const char* korvel_describe_checks(const char* name) {
  if (!name) return nullptr;
  const korvel::CatalogueEntry* e = korvel::find_in_catalogue(name);
  if (!e) return nullptr;
  // Built once from the constant check tables and never written after.
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> out;
    for (const auto& entry : korvel::catalogue()) {
      const korvel::CheckRow* row = korvel::find_checks(entry.name, entry.family);
      out.push_back(row ? describe(*row) : std::string());
    }
    return out;
  }();
  return texts[e->index].c_str();
}
