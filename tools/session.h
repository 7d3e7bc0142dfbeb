// Calls into the loaded library, the one way every command makes them.
//
// A session calls functions by name in one of two modes: raw, as a host
// does (the catalogue's exports found by name on the library's default
// session, the argument count asked of NUMPARAM), or checked, through
// korvel.h on a session of the library's own, each call with its status
// and reason. The checked mode also hands the commands built on korvel.h
// (slip, pix) its other functions and the session they take.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "korvel.h"
#include "library.h"

namespace korvel_tool {

// Writable argument blocks kept from call to call, so that a run of
// calls does not allocate and clear a block per argument. Every call
// finds each block as a fresh one would be: its text, then zeros up to at
// least kMinArgumentBlock bytes (room for the functions that write back
// into an argument).
class ArgumentBlocks {
 public:
  static constexpr std::size_t kMinArgumentBlock = 512;

  // Calls `fn` with the arguments (at most 5) and answers its pointer,
  // valid until the library's next call.
  const char* call(void* fn, const std::vector<std::string>& args);

 private:
  struct Block {
    std::vector<char> bytes;  // all zero past `used`
    std::size_t used = 0;
  };
  Block blocks_[5];
};

// What a call by name gave.
struct Reply {
  enum class Kind {
    answered,      // the function ran
    refused,       // no such function, or not that many arguments
    not_exported,  // raw: a catalogue name this library does not export
  };
  Kind kind = Kind::answered;
  std::string name;  // upper-cased
  int status = KORVEL_OK;  // checked: the interface's status; raw: KORVEL_OK
  bool null = false;
  std::string_view bytes;  // the answer, valid until the session's next call
  // Refused: why it could not be called. Answered: "" for a clean call,
  // else "status: reason" (checked only).
  std::string complaint;
};

class Session {
 public:
  // Calls as a host makes them, on the library's default session.
  static Session raw(const Library& lib) { return Session(lib); }

  // A session of the library's own through korvel.h. With `by_name` it
  // also calls functions by name (korvel_call). Null when the library
  // lacks a function it needs (named in `missing`) or when no session
  // can be made (`missing` empty).
  static std::optional<Session> checked(const Library& lib, bool by_name, std::string& missing);

  Session(Session&& o) noexcept;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  Session& operator=(Session&&) = delete;
  ~Session();

  const Library& library() const { return *lib_; }
  bool is_checked() const { return s_ != nullptr; }

  // A name made ready for calls: in raw mode resolved once (found, and
  // its count asked) however many calls use it.
  struct Target {
    enum class Found { ok, unknown, not_exported, no_count };
    std::string name;  // upper-cased
    Found found = Found::ok;  // raw: how the name resolved
    void* fn = nullptr;
    int count = 0;
  };
  const Target& target(std::string_view name);

  // Calls the function; the reply stays valid until the next call.
  const Reply& call(const Target& t, const std::vector<std::string>& args);
  const Reply& call(std::string_view name, const std::vector<std::string>& args) {
    return call(target(name), args);
  }

  // Whether a run of calls of t with `nargs` arguments each can be made
  // in bulk calls with the same answers, reasons and
  // state as the calls one by one: a function that keeps no state between
  // calls, stops nothing and needs no set-up; in raw mode also one that
  // writes into no argument, and only while the library has the bulk call
  // (korvel_call_many).
  bool bulk_ready(const Target& t, std::size_t nargs);

  // The calls of t for n_items items, from `texts` (their arguments back to
  // back, each with its NUL; item i's argument k starts at starts[i *
  // nargs + k]), in order: each item's reply is handed to `each` with its
  // index, valid until `each` returns.
  void call_bulk(const Target& t, std::size_t n_items, std::size_t nargs, const std::string& texts,
                 const std::vector<std::size_t>& starts,
                 const std::function<void(std::size_t, const Reply&)>& each);

  // The checked session's handle, for korvel.h's own functions.
  korvel_session* handle() const { return s_; }
  // Its last call's reason ("" on a raw session).
  std::string reason() const { return s_ ? api_.reason(s_) : ""; }

  // A function of the library by its exported name, or null (named in
  // `missing`, for the complaint).
  template <typename Fn>
  Fn function(const char* name, std::string& missing) const {
    void* p = lib_->find(name);
    if (!p) missing = name;
    return reinterpret_cast<Fn>(p);
  }

 private:
  explicit Session(const Library& lib) : lib_(&lib) {}

  // The checked interface's functions; the pointers' types are the
  // header's (C functions of the platform's default convention).
  struct Api {
    decltype(&korvel_session_new) session_new = nullptr;
    decltype(&korvel_session_free) session_free = nullptr;
    decltype(&korvel_reason) reason = nullptr;
    decltype(&korvel_call) call = nullptr;
    decltype(&korvel_status_name) status_name = nullptr;
  };
  // The bulk call and, in raw mode, what makes its session.
  struct Bulk {
    bool looked = false;
    decltype(&korvel_call_many) many = nullptr;
    Api api;
    korvel_session* s = nullptr;        // raw mode's; checked mode calls on s_
    korvel_session* reasons = nullptr;  // the reasons of a bulk call's unclean items but its first
    // The last name asked of bulk_ready, and its answer: a run asks it of
    // each of its lines.
    std::string ready_name;
    std::size_t ready_nargs = 0;
    bool ready = false;
    std::vector<const char*> args;
    std::vector<char> out;
    std::vector<std::size_t> offsets;
    std::vector<int> statuses;
  };
  bool bulk_open();

  std::optional<int> numparam(const std::string& name);
  void resolve(std::string_view name, Target& t);
  void call_raw(const Target& t, const std::vector<std::string>& args);
  void call_checked(const Target& t, const std::vector<std::string>& args);

  const Library* lib_;
  Api api_;
  korvel_session* s_ = nullptr;
  std::vector<char> out_;  // the checked calls' answers
  ArgumentBlocks blocks_;
  // Raw: each name resolved once, as a host finds its functions once;
  // NUMPARAM's counts likewise.
  std::unordered_map<std::string, Target> targets_;
  std::unordered_map<std::string, int> counts_;  // by upper-cased name
  Target scratch_;
  Reply reply_;
  Bulk bulk_;
};

// The complaint that the library lacks what a command built on korvel.h
// needs (`missing`, or a session when ""; `what`: "slip functions", ...);
// answers the exit status for it.
int no_function(const Library& lib, const std::string& missing, const std::string& what);

}  // namespace korvel_tool
