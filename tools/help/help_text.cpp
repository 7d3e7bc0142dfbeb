#include "help/help_text.h"

#include <cstdio>
#include <vector>

#include "codepage.h"

namespace korvel_tool {

namespace {

std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

// Code page 1252 (or 850) bytes as a quoted UTF-8 text; control bytes, and
// bytes without a character, as \xNN so that every byte stays visible.
std::string quoted(std::string_view bytes, bool cp850 = false) {
  std::string out = "\"";
  for (char ch : bytes) {
    auto b = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (b < 0x20 || b == 0x7F ||
               (b >= 0x80 && !cp850 && cp1252_to_unicode(b) == kNoMapping)) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    } else {
      std::string_view one(&ch, 1);
      out += cp850 ? cp850_to_utf8(one) : cp1252_to_utf8(one);
    }
  }
  return out + "\"";
}

// "label" and the text, the text wrapped at blanks to the terminal's width.
std::string field(std::string_view label, const std::string& text) {
  constexpr std::size_t kIndent = 17, kWidth = 79;
  std::string out = "  " + std::string(label);
  out.resize(kIndent, ' ');
  std::size_t col = kIndent, at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    std::string_view word(text.data() + at, end - at);
    if (col > kIndent && col + 1 + word.size() > kWidth) {
      out += "\n" + std::string(kIndent, ' ');
      col = kIndent;
    } else if (col > kIndent) {
      out += ' ';
      ++col;
    }
    out += word;
    col += word.size();
    at = end + 1;
  }
  return out + "\n";
}

std::string signature(const HelpFunction& f) {
  return std::string(f.entry->name) + "(" + std::string(f.row ? f.row->args : "") + ")";
}

// The headings in the order of their first function.
std::vector<std::string_view> families() {
  std::vector<std::string_view> out;
  for (const auto& f : help_functions()) {
    bool seen = false;
    for (auto h : out) seen = seen || h == f.entry->heading;
    if (!seen) out.push_back(f.entry->heading);
  }
  return out;
}

// The parts of a list field: "a, b" or "a or b".
std::vector<std::string_view> parts(std::string_view field, std::string_view sep) {
  std::vector<std::string_view> out;
  while (!field.empty()) {
    std::size_t at = field.find(sep);
    out.push_back(field.substr(0, at));
    field = at == std::string_view::npos ? std::string_view() : field.substr(at + sep.size());
  }
  return out;
}

// "Module.buffer" as the help names it, "buffer (Module)", with its size
// when asked; a constant or null as words.
std::string buffer_words(std::string_view ref, bool with_size) {
  if (ref == "constant") return "a constant";
  if (ref == "null") return "null";
  std::size_t dot = ref.find('.');
  std::string_view module = ref.substr(0, dot), name = ref.substr(dot + 1);
  int bytes = 0;
  for (const auto& b : buffer_sizes())
    if (b.module == module && b.name == name) bytes = b.bytes;
  if (module == "own") return std::string(name) + " (its own, " + std::to_string(bytes) + " bytes)";
  std::string out = std::string(name) + " (" + std::string(module) + ")";
  if (with_size) out += ", " + std::to_string(bytes) + " bytes";
  return out;
}

// The buffer an "also" item names, and how it is written ("through X").
std::pair<std::string_view, std::string_view> also_item(std::string_view item) {
  std::size_t blank = item.find(' ');
  if (blank == std::string_view::npos) return {item, {}};
  return {item.substr(0, blank), item.substr(blank + 1)};
}

struct Sharing {
  std::string answer;    // where the answer lives
  std::string shared;    // other functions that write that buffer, or ""
  std::string also;      // buffers it overwrites besides its answer's, or ""
};

Sharing sharing(const HelpFunction& f) {
  Sharing s;
  std::string_view home;  // the first buffer its answer can live in
  for (auto alt : parts(f.entry->answer, " or ")) {
    if (!s.answer.empty()) s.answer += ", or ";
    s.answer += buffer_words(alt, true);
    if (home.empty() && alt != "constant" && alt != "null" && !alt.starts_with("own.")) home = alt;
  }
  if (!home.empty()) {
    for (const auto& e : korvel::catalogue()) {
      if (e.name == f.entry->name) continue;
      std::string how;
      bool writes = false;
      for (auto alt : parts(e.answer, " or ")) writes = writes || alt == home;
      for (auto item : parts(e.also, ", ")) {
        auto [buffer, through] = also_item(item);
        if (buffer != home) continue;
        if (!writes) how = std::string(through);
        writes = true;
      }
      if (!writes) continue;
      if (!s.shared.empty()) s.shared += ", ";
      s.shared += e.name;
      if (!how.empty()) s.shared.append(" (").append(how).append(")");
    }
    if (s.shared.empty()) s.shared = "no other function";
  }
  for (auto item : parts(f.entry->also, ", ")) {
    auto [buffer, through] = also_item(item);
    if (!s.also.empty()) s.also += "; ";
    s.also += buffer_words(buffer, false);
    if (!through.empty()) s.also.append(" ").append(through);
  }
  return s;
}

std::string state_words(const HelpFunction& f) { return std::string(f.entry->state); }
std::string writes_words(const HelpFunction& f) {
  return f.row ? std::string(f.row->writes) : std::string(f.entry->writes);
}

// A JSON string: bytes 0x20-0x7E as they are (quote and backslash escaped),
// every other byte as the code point of its value.
std::string json_text(std::string_view bytes) {
  std::string out = "\"";
  for (char ch : bytes) {
    auto b = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (b < 0x20 || b >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\u%04X", b);
      out += hex;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

}  // namespace

const HelpFunction* find_help(std::string_view name) {
  std::string u = upper(name);
  for (const auto& f : help_functions())
    if (f.entry->name == u) return &f;
  return nullptr;
}

bool keeps_state(std::string_view name) {
  const HelpFunction* f = find_help(name);
  return f && f->entry->keeps_state();
}

std::string example_line(const HelpFunction& f, const HelpExample& e) {
  std::string line = std::string(f.entry->name) + "(";
  for (int i = 0; i < e.argc && i < 5; ++i) line += (i ? ", " : "") + quoted(e.args[i]);
  line += ")  ->  ";
  line += e.null_answer ? "NULL" : quoted(e.answer, f.row && f.row->answer_cp850);
  return line;
}

std::string help_page(const HelpFunction& f) {
  Sharing s = sharing(f);
  std::string out = signature(f) + "    [" + std::string(f.entry->heading) + "]\n";
  out += "  " + std::string(f.entry->summary) + "\n\n";
  out += field("answers in", s.answer);
  if (!s.shared.empty()) out += field("shared with", s.shared);
  if (!s.also.empty()) out += field("also writes", s.also);
  out += field("state", !f.entry->keeps_state() ? std::string("none kept between calls")
                                                   : "KEEPS STATE: " + state_words(f) +
                                                         " (keep its calls in one process)");
  out += field("arguments", writes_words(f).empty() ? std::string("read only")
                                                    : "written: " + writes_words(f));
  if (f.row && f.row->example_count > 0) {
    out += f.row->examples_need_setup ? "\n  examples (need files, the clock or earlier calls)\n"
                                      : "\n  examples\n";
    for (int i = 0; i < f.row->example_count && i < 2; ++i)
      out += "    " + example_line(f, f.row->examples[i]) + "\n";
  }
  return out;
}

std::string help_index() {
  std::string out = "korvel help NAME shows a function; * marks functions that keep state\n"
                    "between calls (keep their calls in one process).\n";
  for (auto f : families()) {
    out.append("\n").append(f).append("\n");
    std::size_t width = 0;
    for (const auto& fn : help_functions()) {
      const auto& r = *fn.entry;
      if (r.heading != f) continue;
      std::size_t item = 1 + r.name.size() + (r.keeps_state() ? 1 : 0);
      if (width > 0 && width + item > 77) {
        out += '\n';
        width = 0;
      }
      out.append(width == 0 ? "  " : " ").append(r.name).append(r.keeps_state() ? "*" : "");
      width += item;
    }
    out += '\n';
  }
  return out;
}

std::string help_markdown() {
  std::string out =
      "# Function reference\n\n"
      "<!-- Generated by `korvel help --markdown` from src/frame/functions.tsv and "
      "tools/help/rows_*.inc: edit them, then regenerate. -->\n\n"
      "Every argument and answer is code page 1252 text (code page 850 where a function\n"
      "says so), shown here as UTF-8. An answer lives in the result buffer named, until the\n"
      "next call of any function that writes the same buffer. Functions marked *keeps state*\n"
      "remember something between calls: keep their calls in one process.\n";
  for (auto f : families()) {
    out += "\n## " + std::string(f) + "\n";
    for (const auto& fn : help_functions()) {
      const auto& r = *fn.entry;
      if (r.heading != f) continue;
      Sharing s = sharing(fn);
      out += "\n### " + std::string(r.name) + "\n\n`" + signature(fn) + "`: " +
             std::string(r.summary) + "\n\n";
      out += "- Answers in: " + s.answer + "\n";
      if (!s.shared.empty()) out += "- Shared with: " + s.shared + "\n";
      if (!s.also.empty()) out += "- Also writes: " + s.also + "\n";
      out += "- State: " +
             (!r.keeps_state() ? std::string("none") : "*keeps state*: " + state_words(fn)) + "\n";
      out += "- Arguments: " +
             (writes_words(fn).empty() ? std::string("read only") : "written: " + writes_words(fn)) +
             "\n";
      if (fn.row && fn.row->example_count > 0) {
        out += fn.row->examples_need_setup ? "\nExamples (need files, the clock or earlier calls):\n\n"
                                           : "\nExamples:\n\n";
        out += "```\n";
        for (int i = 0; i < fn.row->example_count && i < 2; ++i)
          out += example_line(fn, fn.row->examples[i]) + "\n";
        out += "```\n";
      }
    }
  }
  return out;
}

std::string help_json() {
  std::string out = "[\n";
  bool first = true;
  for (const auto& fn : help_functions()) {
    const auto& r = *fn.entry;
    out += first ? " {" : ",\n {";
    first = false;
    out += "\"name\": " + json_text(r.name) + ", \"count\": " + std::to_string(r.count);
    out += ", \"family\": " + json_text(r.family) + ", \"heading\": " + json_text(r.heading);
    out += ", \"answer\": " + json_text(r.answer) + ", \"also\": " + json_text(r.also);
    out += ", \"writes\": " + json_text(writes_words(fn)) + ", \"state\": " + json_text(r.state);
    out += ", \"summary\": " + json_text(r.summary);
    out += ", \"args\": [";
    if (fn.row) {
      bool first_arg = true;
      for (auto a : parts(fn.row->args, ", ")) {
        out += (first_arg ? "" : ", ") + json_text(a);
        first_arg = false;
      }
    }
    out += "]";
    const bool cp850 = fn.row && fn.row->answer_cp850;
    out += std::string(", \"answer_cp850\": ") + (cp850 ? "true" : "false");
    out += std::string(", \"examples_need_setup\": ") +
           (fn.row && fn.row->examples_need_setup ? "true" : "false");
    out += ", \"examples\": [";
    for (int i = 0; fn.row && i < fn.row->example_count && i < 2; ++i) {
      const HelpExample& e = fn.row->examples[i];
      out += i ? ", {\"args\": [" : "{\"args\": [";
      for (int j = 0; j < e.argc && j < 5; ++j) out += (j ? ", " : "") + json_text(e.args[j]);
      out += "], \"answer\": ";
      out += e.null_answer ? std::string("null") : json_text(e.answer);
      out += "}";
    }
    out += "]}";
  }
  return out + "\n]\n";
}

}  // namespace korvel_tool
