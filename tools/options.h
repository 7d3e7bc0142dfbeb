// The options of the commands built on the checked interface (slip, pix):
// "--name VALUE" pairs and flags, the rest words.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace korvel_tool {

struct Options {
  std::vector<std::string> words;
  std::vector<std::pair<std::string, std::string>> values;
  bool json = false;
  std::string svg;  // the picture's file: the last --svg given
  const std::string* value(const std::string& name) const {
    for (const auto& [k, v] : values)
      if (k == name) return &v;
    return nullptr;
  }
};

// A flag of the command's own, besides --json.
struct Flag {
  const char* name;
  bool* set;
};

// How a command reads its options beyond --json, --svg and `with_value`.
struct OptionRules {
  std::vector<Flag> flags;
  // Value options the command reads itself through `take`: false, with
  // the complaint made, refuses the value.
  std::vector<const char*> own;
  std::function<bool(const std::string& name, const std::string& value)> take;
  const char* usage = nullptr;  // shown after an unknown option's complaint
  bool once_each = false;       // a value kept among `values` may not come twice
};

// The options of args[from...] into `o`; false, with the complaint made,
// on an unknown option, one without its value, or one the rules refuse.
bool parse_options(const std::vector<std::string>& args, std::size_t from,
                   std::initializer_list<const char*> with_value, const OptionRules& rules, Options& o);

}  // namespace korvel_tool
