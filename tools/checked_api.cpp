/*
 * Finds the session functions by name, holds one session until the object dies, and builds the
 * JSON strings.
 */
#include "checked_api.h"

#include "batch.h"

namespace korvel_tool {

Api::~Api() {
  if (s_ && free_) free_(s_);
}

bool Api::open() {
  auto make = get<korvel_session* (*)()>("korvel_session_new");
  free_ = get<Free>("korvel_session_free");
  reason_ = get<Reason>("korvel_reason");
  // Tested before make() runs, so no session exists that could not be freed; with several absent,
  // missing() names the last.
  if (!make || !free_ || !reason_) return false;
  s_ = make();
  return s_ != nullptr;
}

std::string Api::reason() const { return reason_ && s_ ? reason_(s_) : ""; }

int no_function(const Api& api, const std::string& what) {
  // An empty missing() means every lookup succeeded but the session came back null.
  complain(api.library().path() + " lacks " + (api.missing().empty() ? "a session" : api.missing()) +
           " (a library without the checked interface's " + what + ")");
  return 1;
}

std::string json_text(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20 || b >= 0x7F) {
      // The fields are ASCII; anything else stays visible.
      static constexpr char hex[] = "0123456789abcdef";
      out += "\\u00";
      out += hex[b >> 4];
      out += hex[b & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string json_or_null(std::string_view s) { return s.empty() ? "null" : json_text(s); }

}  // namespace korvel_tool
