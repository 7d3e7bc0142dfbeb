// The checked interface's functions of the loaded library, as the
// commands built on it (slip, pix) find them: by name, with a session of
// the library's own; and the JSON texts their answers print.
#pragma once

#include <string>
#include <string_view>

#include "korvel.h"
#include "library.h"

namespace korvel_tool {

class Api {
 public:
  explicit Api(const Library& lib) : lib_(lib) {}
  Api(const Api&) = delete;
  Api& operator=(const Api&) = delete;
  ~Api();

  // The function `name`, or null (with missing() set).
  template <typename Fn>
  Fn get(const char* name) {
    void* p = lib_.find(name);
    if (!p) missing_ = name;
    return reinterpret_cast<Fn>(p);
  }
  // A session of the library's; false (with missing() set) without one.
  bool open();
  korvel_session* session() const { return s_; }
  std::string reason() const;
  const std::string& missing() const { return missing_; }
  const Library& library() const { return lib_; }

 private:
  using Free = void (*)(korvel_session*);
  using Reason = const char* (*)(const korvel_session*);
  const Library& lib_;
  korvel_session* s_ = nullptr;
  Free free_ = nullptr;
  Reason reason_ = nullptr;
  std::string missing_;
};

// The complaint that the library lacks what the command needs (`what`:
// "slip functions", ...); answers the exit status for it.
int no_function(const Api& api, const std::string& what);

// A JSON string of bytes: quotes and backslashes escaped, bytes outside
// printable ASCII as \u00NN.
std::string json_text(std::string_view s);
// json_text, or null for "".
std::string json_or_null(std::string_view s);

}  // namespace korvel_tool
