/*
 * Joins values that are already JSON into arrays and objects by plain concatenation, escaping just
 * the keys, so a malformed value reaches the output unchanged.
 */
#include "json.h"

namespace korvel_tool {

std::string json_list(const std::vector<std::string>& values) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i) out += (i ? ", " : "") + values[i];
  return out + "]";
}

// Members keep the order they were added in, and a key added twice appears twice.
std::string JsonObject::str() const {
  std::string out = "{\n";
  for (std::size_t i = 0; i < members_.size(); ++i) {
    // The keys are held as views, so their text must still exist when this runs.
    out += "  " + json_text(members_[i].first) + ": " + members_[i].second;
    out += i + 1 < members_.size() ? ",\n" : "\n";
  }
  return out + "}\n";
}

void JsonObject::append_line(std::string& out) const {
  out += '{';
  for (std::size_t i = 0; i < members_.size(); ++i) {
    if (i) out += ", ";
    out += json_text(members_[i].first);
    out += ": ";
    out += members_[i].second;
  }
  out += '}';
}

}  // namespace korvel_tool
