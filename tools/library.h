// The library as a host sees it: loaded at run time, functions found by
// exported name, the argument count asked of NUMPARAM, then the call.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "korvel.h"

namespace korvel_tool {

// An answer: the bytes the library pointed at, or a null answer.
struct Answer {
  bool null = false;
  std::string bytes;
};

class Library {
 public:
  // Opens `path`, or when it is empty the library beside the command
  // (see candidate_paths). On failure, `error` says where it looked.
  static std::optional<Library> open(const std::string& path, std::string& error);

  // The places searched by default, in order, for a command at `exe`.
  static std::vector<std::string> candidate_paths(const std::string& exe);

  const std::string& path() const { return path_; }

  // The exported function `name` (exact, upper case), or null.
  void* find(const std::string& name) const;

  // The argument count the library's NUMPARAM gives for `name`, asked
  // with a writable copy; nullopt when NUMPARAM is missing or answers
  // anything but "0" to "5". Asked once per name, as a host does when it
  // resolves its functions, so that a batch run does not slip extra
  // NUMPARAM calls between the calls it makes.
  std::optional<int> numparam(const std::string& name) const;

  // Calls `fn` with the arguments, each in its own writable block
  // (functions such as NUMPARAM, MINMAI and CALC write into theirs).
  // At most 5 arguments; the caller has checked the count.
  static Answer call(void* fn, const std::vector<std::string>& args);

  // The checked interface of korvel.h, when the library has it.
  struct Checked {
    decltype(&korvel_session_new) session_new = nullptr;
    decltype(&korvel_session_free) session_free = nullptr;
    decltype(&korvel_call) call = nullptr;
    decltype(&korvel_reason) reason = nullptr;
    decltype(&korvel_status_name) status_name = nullptr;
  };
  // Null when a symbol is missing (a library older than the interface).
  std::optional<Checked> checked() const;

 private:
  Library(void* handle, std::string path) : handle_(handle), path_(std::move(path)) {}
  void* handle_;
  std::string path_;
  mutable std::map<std::string, int> counts_;
};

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

// Calls through the checked interface on a session of its own, which
// lives as long as this does.
class CheckedSession {
 public:
  // Null with the reason in `error` when the library lacks the interface
  // or no session can be made.
  static std::optional<CheckedSession> open(const Library& lib, std::string& error);
  CheckedSession(CheckedSession&& o) noexcept : api_(o.api_), s_(o.s_), out_(std::move(o.out_)) {
    o.s_ = nullptr;
  }
  CheckedSession(const CheckedSession&) = delete;
  CheckedSession& operator=(const CheckedSession&) = delete;
  CheckedSession& operator=(CheckedSession&&) = delete;
  ~CheckedSession();

  // The call's status (KORVEL_OK, ...); the answer and the reason ("" for
  // a clean call) are set for every status.
  int call(const std::string& name, const std::vector<std::string>& args, Answer& answer,
           std::string& reason);
  const char* status_name(int status) const { return api_.status_name(status); }

 private:
  CheckedSession(const Library::Checked& api, korvel_session* s) : api_(api), s_(s) {}
  Library::Checked api_;
  korvel_session* s_;
  std::vector<char> out_ = std::vector<char>(4096);
};

// A checked call by name, as a careful host makes it: the name is
// upper-cased, must be a catalogue name exported by the library, and the
// count must match NUMPARAM's answer.
struct CallResult {
  enum class Status { ok, unknown, not_exported, wrong_count, no_count };
  Status status = Status::ok;
  std::string name;   // upper-cased
  int given = 0;      // arguments given
  int expected = 0;   // for wrong_count
  Answer answer;      // for ok
  std::string message() const;  // the refusal, for every status but ok
};

CallResult checked_call(const Library& lib, std::string_view name,
                        const std::vector<std::string>& args);

// The checks of checked_call without the call: a name resolved once for a
// run of calls. `fn` and `count` are set when status is ok.
struct Resolved {
  CallResult::Status status = CallResult::Status::ok;
  std::string name;  // upper-cased
  void* fn = nullptr;
  int count = 0;
};

Resolved resolve(const Library& lib, std::string_view name);

// The refusal for `given` arguments to a resolved name, or ok.
CallResult check_count(const Resolved& r, int given);

}  // namespace korvel_tool
