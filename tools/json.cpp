#include "json.h"

namespace korvel_tool {

std::string json_list(const std::vector<std::string>& values) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i) out += (i ? ", " : "") + values[i];
  return out + "]";
}

std::string JsonObject::str(bool one_line) const {
  std::string out = one_line ? "{" : "{\n";
  for (std::size_t i = 0; i < members_.size(); ++i) {
    out += (one_line ? "" : "  ") + json_text(members_[i].first) + ": " + members_[i].second;
    if (i + 1 < members_.size()) out += one_line ? ", " : ",\n";
  }
  return out + (one_line ? "}\n" : "\n}\n");
}

}  // namespace korvel_tool
