/*
 * Calls functions of the loaded library by name and gives each answer as a Reply. With a session
 * (s_) calls go through the checked interface, which finds names and checks counts itself; without
 * one this code looks the name up, asks NUMPARAM for the count and calls the function directly. A
 * caller resolves a name with target(), then uses call(), or call_bulk() once bulk_ready() has
 * said yes for the same target and count. All of them fill the one reply_, so a Reply must be used
 * or copied before the next call.
 */
#include "session.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "frame/call.h"
#include "korvel.h"
#include "frame/catalogue.h"
#include "output.h"

namespace korvel_tool {
namespace {

// The names of a run are few; a file of junk names does not grow the
// table past a bound.
constexpr std::size_t kNamesKept = 4096;

std::string count_text(int n) {
  return std::to_string(n) + (n == 1 ? " argument" : " arguments");
}

// Changes a to z only, so the result does not depend on the locale, and reuses the storage of
// `out`.
void upper_case(std::string_view name, std::string& out) {
  out.assign(name);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

}  // namespace

// Copies each argument into a writable block of at least kMinArgumentBlock bytes, kept from call
// to call. The copy is needed because a function may write into its argument; the caller's strings
// stay as they were.
const char* ArgumentBlocks::call(void* fn, const std::vector<std::string>& args) {
  if (args.size() > 5) return nullptr;  // refused by the count check before this
  char* argv[5] = {};
  for (std::size_t i = 0; i < args.size(); ++i) {
    Block& b = blocks_[i];
    const std::string& a = args[i];
    std::size_t need = std::max(a.size() + 1, kMinArgumentBlock);
    if (b.bytes.size() < need) b.bytes.resize(need, '\0');
    // Only the bytes the last text used can be other than zero.
    std::memcpy(b.bytes.data(), a.c_str(), a.size() + 1);
    // Clears what the last text left behind the new one: after "ABCDE" (6 bytes used) "AB" writes
    // 3 bytes and zeroes the next 3.
    if (b.used > a.size() + 1) std::memset(b.bytes.data() + a.size() + 1, 0, b.used - a.size() - 1);
    b.used = a.size() + 1;
    // Taken after the resize, which may have moved the block.
    argv[i] = b.bytes.data();
  }
  const char* r = korvel::call_export(fn, argv, args.size());
  // A function that wrote into a block may have written anywhere in it:
  // the next call clears all of it.
  for (std::size_t i = 0; i < args.size(); ++i) {
    Block& b = blocks_[i];
    // Compares the text and its NUL with what was passed in; any change marks the whole block as
    // used.
    if (std::memcmp(b.bytes.data(), args[i].c_str(), args[i].size() + 1) != 0)
      b.used = b.bytes.size();
  }
  return r;
}

// Fails in two ways the caller can tell apart: `missing` names a function the library lacks, or
// stays empty when session_new gave no session, and no_function words its complaint accordingly.
// Without `by_name` korvel_call is not fetched and out_ stays empty, so such a session is not for
// call().
std::optional<Session> Session::checked(const Library& lib, bool by_name, std::string& missing) {
  Session s(lib);
  auto get = [&](auto& field, const char* name) {
    field = s.function<std::remove_reference_t<decltype(field)>>(name, missing);
  };
  get(s.api_.session_new, "korvel_session_new");
  get(s.api_.session_free, "korvel_session_free");
  get(s.api_.reason, "korvel_reason");
  if (by_name) {
    get(s.api_.call, "korvel_call");
    get(s.api_.status_name, "korvel_status_name");
  }
  if (!missing.empty()) return std::nullopt;
  s.s_ = s.api_.session_new();
  if (!s.s_) return std::nullopt;
  if (by_name) s.out_.resize(4096);
  return s;
}

// Takes over the session pointers and clears them in `o`, so that only one of the two destructors
// frees them. blocks_, scratch_ and reply_ are not carried over and start anew.
Session::Session(Session&& o) noexcept
    : lib_(o.lib_), api_(o.api_), s_(o.s_), out_(std::move(o.out_)), targets_(std::move(o.targets_)),
      counts_(std::move(o.counts_)), bulk_(std::move(o.bulk_)) {
  o.s_ = nullptr;
  o.bulk_.s = o.bulk_.reasons = nullptr;
}

// The functions called here are the library's own, so it must still be loaded when a Session goes.
Session::~Session() {
  if (bulk_.s) bulk_.api.session_free(bulk_.s);
  if (bulk_.reasons) bulk_.api.session_free(bulk_.reasons);
  if (s_) api_.session_free(s_);
}

// Looks for the bulk functions once and remembers the outcome, failure included; `many` being null
// stands for "not available".
bool Session::bulk_open() {
  Bulk& b = bulk_;
  if (b.looked) return b.many != nullptr;
  b.looked = true;
  std::string missing;
  auto get = [&](auto& field, const char* name) {
    field = function<std::remove_reference_t<decltype(field)>>(name, missing);
  };
  get(b.many, "korvel_call_many");
  get(b.api.session_new, "korvel_session_new");
  get(b.api.session_free, "korvel_session_free");
  get(b.api.reason, "korvel_reason");
  get(b.api.call, "korvel_call");
  get(b.api.status_name, "korvel_status_name");
  if (missing.empty()) {
    // With s_ the calls run on it and the extra session serves to ask for reasons. Without s_ a
    // session is opened to run the calls, and none for reasons, as those replies carry no
    // complaint.
    b.s = s_ ? nullptr : b.api.session_new();
    b.reasons = s_ ? b.api.session_new() : nullptr;
  }
  if (!missing.empty() || !(s_ ? b.reasons : b.s)) b.many = nullptr;
  return b.many != nullptr;
}

// Says whether call_bulk may replace single calls of `t`. The last answer is kept for its name and
// count, so asking again for each line of a run is cheap.
bool Session::bulk_ready(const Target& t, std::size_t nargs) {
  Bulk& b = bulk_;
  if (b.ready_nargs == nargs && b.ready_name == t.name && !b.ready_name.empty()) return b.ready;
  b.ready_name = t.name;
  b.ready_nargs = nargs;
  // Set before the checks, so that each early return below is remembered as a no.
  b.ready = false;
  if (t.found != Target::Found::ok) return false;
  const korvel::CatalogueEntry* e = korvel::find_in_catalogue(t.name);
  if (!e || static_cast<std::size_t>(e->count) != nargs) return false;
  // Without a session the count in force is NUMPARAM's; where it disagrees with the catalogue,
  // single calls have to decide.
  if (!s_ && t.count != e->count) return false;
  if (!e->independent_calls()) return false;
  // Raw calls hand each argument a writable block of their own.
  if (!s_ && e->written) return false;
  return b.ready = bulk_open();
}

// `texts` holds the arguments, each with its NUL, and `starts` their offsets, nargs per item in
// item order: with 2 arguments, item 3 has entries 6 and 7. `texts` must not change meanwhile, as
// the calls point into it. `each` gets the items in order, with bytes that look into b.out, which
// the next batch overwrites.
void Session::call_bulk(const Target& t, std::size_t n_items, std::size_t nargs,
                        const std::string& texts, const std::vector<std::size_t>& starts,
                        const std::function<void(std::size_t, const Reply&)>& each) {
  Bulk& b = bulk_;
  korvel_session* on = s_ ? s_ : b.s;
  const std::size_t n = n_items;
  constexpr std::size_t kItems = 4096;  // a call's items at most
  if (b.out.empty()) {
    b.out.resize(kItems * 8 + KORVEL_ANSWER_MAX);
    b.offsets.resize(kItems + 1);
    b.statuses.resize(kItems);
  }
  b.args.resize(starts.size());
  for (std::size_t k = 0; k < starts.size(); ++k) b.args[k] = texts.data() + starts[k];
  Reply& r = reply_;
  r.name = t.name;
  r.kind = Reply::Kind::answered;
  for (std::size_t from = 0; from < n;) {
    const std::size_t items = std::min(n - from, kItems);
    std::size_t done = 0;
    const int status = b.many(on, t.name.c_str(), nargs, b.args.data() + from * nargs, items,
                              b.out.data(), b.out.size(), b.offsets.data(), b.statuses.data(), &done);
    // The first unclean item's reason is the call's, "item I: " in front;
    // the others' are asked again of a session of their own, which these
    // functions' answers and reasons do not depend on.
    bool first = true;
    for (std::size_t i = 0; i < done; ++i) {
      const int st = b.statuses[i];
      // Without s_ the reply is made to look like call_raw's: status OK and no complaint, with a
      // null answer told by `null` alone.
      r.status = s_ ? st : KORVEL_OK;
      r.null = st == KORVEL_NULL_ANSWER;
      // Offsets mark where answers start, and the 1 taken off is the closing NUL: offsets 0 and 4
      // give 3 bytes.
      r.bytes = std::string_view(b.out.data() + b.offsets[i], b.offsets[i + 1] - b.offsets[i] - 1);
      r.complaint.clear();
      if (s_ && st != KORVEL_OK) {
        std::string reason;
        if (first) {
          reason = b.api.reason(on);
          const std::size_t colon = reason.find(": ");
          // Cuts "item 3: " and the like through the colon and space; a reason without them stays
          // whole.
          reason.erase(0, colon == std::string::npos ? 0 : colon + 2);
          first = false;
        } else {
          std::size_t len = 0;
          char scratch[KORVEL_ANSWER_MAX];
          b.api.call(b.reasons, t.name.c_str(), b.args.data() + (from + i) * nargs, nargs, scratch,
                     sizeof scratch, &len);
          reason = b.api.reason(b.reasons);
        }
        r.complaint = std::string(api_.status_name(st)) + ": " + reason;
      }
      each(from + i, r);
    }
    // Only finished items are passed over, so a batch cut short by a full buffer goes on with the
    // first one not done.
    from += done;
    if (status != KORVEL_OK && status != KORVEL_OUTPUT_TOO_SMALL) {
      // Nothing the checks of bulk_ready let through: the rest one by one.
      for (; from < n; ++from) {
        std::vector<std::string> args(b.args.begin() + from * nargs, b.args.begin() + (from + 1) * nargs);
        each(from, call(t, args));
      }
      return;
    }
    // With nothing done not even one answer fitted, and the same buffer would fail again;
    // otherwise it has room enough to go on.
    if (status == KORVEL_OUTPUT_TOO_SMALL && done == 0) b.out.resize(b.out.size() * 2);
  }
}

// Gives the argument count the library itself states, remembered by name once it is known. A
// failure is not stored here.
std::optional<int> Session::numparam(const std::string& name) {
  if (auto known = counts_.find(name); known != counts_.end()) return known->second;
  void* fn = lib_->find("NUMPARAM");
  if (!fn) return std::nullopt;
  // Asked with blocks of its own: NUMPARAM writes into its argument.
  ArgumentBlocks blocks;
  const char* a = blocks.call(fn, {name});
  // Accepts a single digit from 0 to 5 and nothing else: "3" gives 3, while "6", "12" and an empty
  // answer give no count. Five is also the room in the argument arrays.
  if (!a || a[0] < '0' || a[0] > '5' || a[1] != '\0') return std::nullopt;
  return counts_[name] = a[0] - '0';
}

// Sets every field of `t`, since scratch_ comes here with the values of an earlier name.
void Session::resolve(std::string_view name, Target& t) {
  upper_case(name, t.name);
  t.fn = nullptr;
  t.count = 0;
  if (s_) {
    t.found = Target::Found::ok;  // korvel_call finds the name itself
    return;
  }
  // Only catalogue names: dlsym on the handle also sees the library's
  // dependencies (the C library), whose functions are no calls to make.
  if (!korvel::find_in_catalogue(t.name)) {
    t.found = Target::Found::unknown;
    return;
  }
  t.fn = lib_->find(t.name);
  if (!t.fn) {
    t.found = Target::Found::not_exported;
    return;
  }
  std::optional<int> n = numparam(t.name);
  t.found = n ? Target::Found::ok : Target::Found::no_count;
  t.count = n.value_or(0);
}

// With s_ there is nothing worth keeping, as resolving only changes the case. Otherwise results
// are kept under the name as typed, failures too. A reference to scratch_ holds until a later
// target() call uses it again.
const Session::Target& Session::target(std::string_view name) {
  if (s_) {
    resolve(name, scratch_);
    return scratch_;
  }
  if (auto known = targets_.find(std::string(name)); known != targets_.end()) return known->second;
  if (targets_.size() >= kNamesKept) {
    resolve(name, scratch_);
    return scratch_;
  }
  Target& t = targets_[std::string(name)];
  resolve(name, t);
  return t;
}

// Resets the whole reply first, so the two ways of calling set only what differs from a plain
// answer.
const Reply& Session::call(const Target& t, const std::vector<std::string>& args) {
  reply_.name = t.name;
  reply_.kind = Reply::Kind::answered;
  reply_.status = KORVEL_OK;
  reply_.null = false;
  reply_.bytes = {};
  reply_.complaint.clear();
  if (s_) call_checked(t, args);
  else call_raw(t, args);
  return reply_;
}

void Session::call_raw(const Target& t, const std::vector<std::string>& args) {
  const int given = static_cast<int>(args.size());
  Reply& r = reply_;
  switch (t.found) {
    case Target::Found::ok:
      // The count is checked before the call because a function called directly reads as many
      // arguments as it was written for, given or not.
      if (t.count == given) {
        const char* answer = blocks_.call(t.fn, args);
        r.null = answer == nullptr;
        // A view of the text where the function left it, not a copy.
        if (answer) r.bytes = answer;
        return;
      }
      r.complaint = t.name + " takes " + count_text(t.count) + ", " + std::to_string(given) + " given";
      break;
    case Target::Found::unknown:
      r.complaint = "unknown function " + t.name + " (korvel --list shows the names)";
      break;
    case Target::Found::not_exported:
      r.kind = Reply::Kind::not_exported;
      r.complaint = t.name + " is in the catalogue but not exported by this library";
      // Returns past the end of the function, which would turn this kind into `refused`.
      return;
    case Target::Found::no_count: r.complaint = "NUMPARAM gave no argument count for " + t.name; break;
  }
  r.kind = Reply::Kind::refused;
}

void Session::call_checked(const Target& t, const std::vector<std::string>& args) {
  const char* argv[5] = {};
  std::size_t n = std::min<std::size_t>(args.size(), 5);
  for (std::size_t i = 0; i < n; ++i) argv[i] = args[i].c_str();
  std::size_t len = 0;
  // More than five arguments is a wrong count for every function: pass
  // the count as given and let the interface say so.
  int status = api_.call(s_, t.name.c_str(), argv, args.size() > 5 ? args.size() : n, out_.data(),
                         out_.size(), &len);
  // `len` then tells the size needed, so one retry with that room is made.
  if (status == KORVEL_OUTPUT_TOO_SMALL && len > out_.size()) {
    out_.resize(len);
    status = api_.call(s_, t.name.c_str(), argv, n, out_.data(), out_.size(), &len);
  }
  Reply& r = reply_;
  r.status = status;
  if (status != KORVEL_OK) r.complaint = std::string(api_.status_name(status)) + ": " + api_.reason(s_);
  // For these two statuses the function was never run, so the reply is a refusal rather than an
  // answer.
  if (status == KORVEL_NO_SUCH_FUNCTION || status == KORVEL_WRONG_ARG_COUNT) {
    r.kind = Reply::Kind::refused;
    return;
  }
  r.null = status == KORVEL_NULL_ANSWER;
  // Other statuses than OK may still come with an answer, which is kept beside the complaint; a
  // null answer or one that did not fit has no bytes to show.
  const bool answered = status != KORVEL_OUTPUT_TOO_SMALL && status != KORVEL_NULL_ANSWER;
  r.bytes = std::string_view(out_.data(), answered ? len : 0);
}

// Returns 1 for the caller to pass on as the exit status.
int no_function(const Library& lib, const std::string& missing, const std::string& what) {
  complain(lib.path() + " lacks " + (missing.empty() ? "a session" : missing) +
           " (a library without the checked interface's " + what + ")");
  return 1;
}

}  // namespace korvel_tool
