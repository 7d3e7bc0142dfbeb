// The drop-in header include/korvel32.h, written from its template
// (src/frame/korvel32.h.in) and the table of functions: each function's
// summary as its comment and its declaration, the arguments it writes
// into declared `char *`.
#include <string>
#include <vector>

#include "help/help_text.h"

namespace korvel_tool {

namespace {

// The included text stands inside the initializer, so it has to be a string literal or several
// adjacent ones.
constexpr std::string_view kTemplate =
#include "korvel/header_template.inc"
    ;

constexpr std::size_t kWidth = 100;

// Words wrapped into a C comment of lines at most kWidth wide.
std::string comment(std::string_view text) {
  std::string out, line = "/*";
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(at, end - at);
    bool last = end == text.size();
    // Both line starts are two characters long, so a longer line already holds a word; a word too
    // wide for any line thus never leaves an empty one before it. The 3 keeps room for the closing
    // mark after the last word.
    if (line.size() > 2 && line.size() + 1 + word.size() + (last ? 3 : 0) > kWidth) {
      out += line + "\n";
      line = " *";
    }
    line += " ";
    line += word;
    at = end + 1;
  }
  out += line + " */\n";
  return out;
}

// The declaration, its parameters after the first wrapped under it.
std::string declaration(const HelpFunction& f) {
  const std::string head = "KORVEL32_API const char *KORVEL32_CALL " + std::string(f.entry->name) + "(";
  std::vector<std::string> params;
  // Without a help row the names run out at once, and the parameters are declared by type alone.
  std::string_view names = f.row ? f.row->args : std::string_view();
  for (int i = 0; i < f.entry->count; ++i) {
    std::size_t comma = names.find(", ");
    std::string_view name = names.substr(0, comma);
    names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 2);
    params.push_back((f.entry->writes_arg(i) ? "char *" : "const char *") + std::string(name));
  }
  // In C, empty parentheses would not state that the function takes no arguments.
  if (params.empty()) return head + "void);\n";
  std::string out, line = head;
  for (std::size_t i = 0; i < params.size(); ++i) {
    std::string piece = params[i] + (i + 1 < params.size() ? "," : ");");
    // Only before the first parameter is the line as long as the head, so that one is never
    // wrapped, however wide. A continuation line starts with its parameter already on it.
    if (line.size() == head.size()) {
      line += piece;
    } else if (line.size() + 1 + piece.size() <= kWidth) {
      line += " " + piece;
    } else {
      out += line + "\n";
      line = std::string(head.size(), ' ') + piece;
    }
  }
  return out + line + "\n";
}

std::string summary(const HelpFunction& f) {
  std::string text(f.entry->summary);
  if (f.row && !f.row->writes.empty()) {
    text += text.ends_with('.') ? " " : ". ";
    text += "Writes into " + std::string(f.row->writes) + ".";
  }
  return text;
}

}  // namespace

std::string help_header(std::string* problem) {
  std::string out;
  std::vector<std::string_view> placed;
  auto fail = [&](std::string why) {
    // Only the first problem is kept; the text is still built to the end.
    if (problem && problem->empty()) *problem = std::move(why);
  };
  for (std::size_t at = 0; at < kTemplate.size();) {
    std::size_t end = kTemplate.find('\n', at);
    // The newline stays part of the line, so copied lines keep their endings.
    end = end == std::string_view::npos ? kTemplate.size() : end + 1;
    std::string_view line = kTemplate.substr(at, end - at);
    at = end;
    if (line.starts_with("@@")) continue;
    constexpr std::string_view kDirective = "@FUNCTIONS ";
    if (!line.starts_with(kDirective)) {
      out += line;
      continue;
    }
    std::string_view heading = line.substr(kDirective.size());
    // Cuts the closing @ and the newline after it: "@FUNCTIONS Dates@" gives "Dates".
    heading = heading.substr(0, heading.rfind('@'));
    int declared = 0;
    for (const auto& f : help_functions()) {
      if (f.entry->heading != heading) continue;
      out += comment(summary(f)) + declaration(f);
      ++declared;
    }
    if (declared == 0) fail("the header's template names the heading \"" + std::string(heading) +
                            "\", which no function has");
    // The view points into kTemplate, which outlives this list.
    placed.push_back(heading);
  }
  // The reverse check: a function whose heading was never placed would otherwise be missing from
  // the header without notice.
  for (const auto& f : help_functions()) {
    bool found = false;
    for (auto h : placed) found = found || h == f.entry->heading;
    if (!found)
      fail(std::string(f.entry->name) + "'s heading \"" + std::string(f.entry->heading) +
           "\" has no @FUNCTIONS line in src/frame/korvel32.h.in");
  }
  return out;
}

}  // namespace korvel_tool
