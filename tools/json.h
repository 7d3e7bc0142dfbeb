// The JSON the command prints: strings through escape.h's one form, and
// the objects of --json, a member a line.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "escape.h"

namespace korvel_tool {

// json_text, or null for "".
inline std::string json_or_null(std::string_view s) { return s.empty() ? "null" : json_text(s); }

inline std::string json_bool(bool b) { return b ? "true" : "false"; }

// Values already in JSON, as an array on one line: [a, b].
std::string json_list(const std::vector<std::string>& values);

// An object written a member a line:
//   {
//     "key": value,
//     ...
//   }
class JsonObject {
 public:
  // `value` is JSON already (json_text, json_bool, ...).
  JsonObject& add(std::string_view key, std::string value) {
    members_.emplace_back(key, std::move(value));
    return *this;
  }
  // The whole object, its line end included.
  std::string str() const;
  // The whole object on one line, for JSON Lines: {"key": value, ...},
  // without a line end, appended to `out`.
  void append_line(std::string& out) const;

 private:
  std::vector<std::pair<std::string_view, std::string>> members_;
};

}  // namespace korvel_tool
