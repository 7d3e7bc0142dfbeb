#include "help/help_json.h"

#include <cstdio>

#include "codepage.h"

namespace korvel_tool {
namespace {

// The characters of the library's bytes: code page 1252, or 850 for the
// answers of the French month names. The five bytes code page 1252 leaves
// without a character stand for the control characters of the same
// number, so the bytes can be had back from the text.
char32_t character(unsigned char byte, bool cp850) {
  if (cp850) {
    std::string utf8 = cp850_to_utf8(std::string_view(reinterpret_cast<const char*>(&byte), 1));
    char32_t c = 0;
    auto lead = static_cast<unsigned char>(utf8[0]);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xE0 ? 2 : 1;
    c = lead & (extra == 2 ? 0x0F : 0x1F);
    for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[k]) & 0x3F);
    return c;
  }
  char32_t c = cp1252_to_unicode(byte);
  return c == kNoMapping ? byte : c;
}

// A JSON string of ASCII only: every other character as \uXXXX.
void append_string(std::string& out, std::string_view bytes, bool cp850 = false) {
  out += '"';
  for (char b : bytes) {
    char32_t c = character(static_cast<unsigned char>(b), cp850);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
      out += buf;
    }
  }
  out += '"';
}

void append_key(std::string& out, std::string_view key) {
  append_string(out, key);
  out += ": ";
}

// The argument names of a help row, "a, b" as ["a", "b"]; a function
// without a row gets "arg1" ...
void append_arg_names(std::string& out, const HelpFunction& f) {
  out += '[';
  std::string_view names = f.row ? f.row->args : std::string_view();
  for (int i = 0; i < f.entry->count; ++i) {
    if (i) out += ", ";
    std::size_t comma = names.find(", ");
    std::string_view name = names.substr(0, comma);
    names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 2);
    if (name.empty()) append_string(out, "arg" + std::to_string(i + 1));
    else append_string(out, name);
  }
  out += ']';
}

}  // namespace

std::string help_json() {
  std::string out = "{\n  \"functions\": [";
  bool first = true;
  for (const HelpFunction& f : help_functions()) {
    const korvel::CatalogueEntry& e = *f.entry;
    out += first ? "\n    {" : ",\n    {";
    first = false;
    append_key(out, "name");
    append_string(out, e.name);
    out += ", ";
    append_key(out, "count");
    out += std::to_string(e.count);
    out += ", ";
    append_key(out, "args");
    append_arg_names(out, f);
    for (auto [key, value] : {std::pair{"family", e.family}, {"heading", e.heading},
                              {"summary", e.summary}, {"answer", e.answer}, {"state", e.state},
                              {"writes", f.row ? f.row->writes : std::string_view()}}) {
      out += ", ";
      append_key(out, key);
      append_string(out, value);
    }
    const bool cp850 = f.row && f.row->answer_cp850;
    out += ", \"cp850\": ";
    out += cp850 ? "true" : "false";
    out += ", \"examplesNeedSetup\": ";
    out += f.row && f.row->examples_need_setup ? "true" : "false";
    out += ", \"examples\": [";
    for (int k = 0; f.row && k < f.row->example_count; ++k) {
      const HelpExample& x = f.row->examples[k];
      out += k ? ", {" : "{";
      append_key(out, "args");
      out += '[';
      for (int a = 0; a < x.argc; ++a) {
        if (a) out += ", ";
        append_string(out, x.args[a]);
      }
      out += "], ";
      append_key(out, "answer");
      if (x.null_answer) out += "null";
      else append_string(out, x.answer, cp850);
      out += '}';
    }
    out += "]}";
  }
  out += "\n  ]\n}\n";
  return out;
}

}  // namespace korvel_tool
