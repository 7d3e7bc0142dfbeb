// The banks' tables for the wrapper's banks() and the page's bank form:
// each bank, its layouts and the inputs each takes, as JSON (UTF-8). Read
// from the same rows the library builds by, so the form can never offer
// an input the library does not take.
#include <emscripten/emscripten.h>

#include <string>
#include <string_view>

#include "escape.h"
#include "slip/bank_table.h"

namespace {

namespace bt = korvel::slip::banks;

std::string text(std::string_view s) { return korvel_tool::json_text(s); }
std::string flag(bool b) { return b ? "true" : "false"; }

const char* fit_name(bt::Fit f) {
  switch (f) {
    case bt::Fit::pad: return "pad";
    case bt::Fit::exact: return "exact";
    case bt::Fit::last: return "last";
    case bt::Fit::word: return "word";
  }
  return "";
}

std::string input(const bt::Input& in) {
  return "{\"name\":" + text(in.name) + ",\"width\":" + std::to_string(in.width) +
         ",\"longest\":" + std::to_string(in.longest) + ",\"fit\":\"" + fit_name(in.fit) +
         "\",\"allowed\":" + text(in.allowed) + ",\"optional\":" + flag(in.optional) +
         ",\"fallback\":" + text(in.fallback) + ",\"picks\":" + flag(in.selects) +
         ",\"about\":" + text(in.about) + "}";
}

std::string layout(const bt::Layout& l) {
  std::string inputs;
  for (const bt::Input& in : l.inputs) {
    if (in.name.empty()) continue;
    if (!inputs.empty()) inputs += ',';
    inputs += input(in);
  }
  return "{\"name\":" + text(l.name) + ",\"phrase\":" + text(l.phrase) + ",\"legacy\":" + flag(l.legacy) +
         ",\"lessCertain\":" + flag(l.less_certain) + ",\"note\":" + text(l.note) + ",\"inputs\":[" + inputs +
         "]}";
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* korvel_js_banks(void) {
  static const std::string json = [] {
    std::string out = "[";
    for (const bt::Bank& b : bt::bank_list()) {
      if (out.size() > 1) out += ',';
      std::string layouts;
      for (const bt::Layout& l : bt::layouts_of(b.code)) {
        if (!layouts.empty()) layouts += ',';
        layouts += layout(l);
      }
      out += "{\"code\":" + text(b.code) + ",\"name\":" + text(b.name) + ",\"chooser\":" + text(b.chooser) +
             ",\"choice\":" + text(b.choice) + ",\"layouts\":[" + layouts + "]}";
    }
    return out + "]";
  }();
  return json.c_str();
}
