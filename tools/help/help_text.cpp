#include "help/help_text.h"

#include <vector>

#include "escape.h"

namespace korvel_tool {

namespace {

// Changes the ASCII letters alone, whatever the locale; bytes from 0x80 up pass through as they
// are.
std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

// "label" and the text, the text wrapped at blanks to the terminal's width.
std::string field(std::string_view label, const std::string& text) {
  // The text starts after 17 columns. "shared with" takes 2 + 11 = 13 of them and gets 4 blanks. A
  // label of 14 characters still leaves one blank; one of 15 fills the 17 and moves the text to
  // the next line.
  constexpr std::size_t kIndent = 17, kWidth = 79;
  std::string out = "  " + std::string(label);
  // A label too long for its column puts the text on the line below.
  if (out.size() >= kIndent) out += "\n";
  out.append(kIndent - (out.back() == '\n' ? 0 : out.size()), ' ');
  // `col` counts bytes, so a character of several UTF-8 bytes takes more than one column here. An
  // empty text skips the loop and leaves the padded label.
  std::size_t col = kIndent, at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    std::string_view word(text.data() + at, end - at);
    // At column 70 a word of 8 still fits (70 + 1 + 8 = 79), while one of 9 goes to a new line.
    // The first word of a line is never moved, so a word wider than the column runs past the edge
    // unbroken instead of leaving an empty line.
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

// A function without a help row shows as NAME(), even if it takes arguments.
std::string signature(const HelpFunction& f) {
  return std::string(f.entry->name) + "(" + std::string(f.row ? f.row->args : "") + ")";
}

// The headings in the order of their first function.
std::vector<std::string_view> families() {
  std::vector<std::string_view> out;
  for (const auto& f : help_functions()) {
    // Compares with the headings found so far, so a heading that comes back later in the table is
    // still listed once.
    bool seen = false;
    for (auto h : out) seen = seen || h == f.entry->heading;
    if (!seen) out.push_back(f.entry->heading);
  }
  return out;
}

// The parts of a list field: "a, b" or "a or b".
std::vector<std::string_view> parts(std::string_view field, std::string_view sep) {
  // The parts are views into `field`, whose text must outlive them. An empty field gives no parts,
  // and a separator at the very end adds no empty one. `sep` must not be empty: find() would
  // return 0 each time and the loop would not end.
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
  // Stays 0, and is shown as 0 bytes, when no row of buffer_sizes() has this module and name.
  int bytes = 0;
  for (const auto& b : buffer_sizes())
    if (b.module == module && b.name == name) bytes = b.bytes;
  // A function's own array is shown with its size whatever `with_size` says, and without a module,
  // since "own" names none.
  if (module == "own") return std::string(name) + " (its own, " + std::to_string(bytes) + " bytes)";
  std::string out = std::string(name) + " (" + std::string(module) + ")";
  if (with_size) out += ", " + std::to_string(bytes) + " bytes";
  return out;
}

// The buffer an "also" item names, and how it is written ("through X").
std::pair<std::string_view, std::string_view> also_item(std::string_view item) {
  // Splits at the first blank: "EAN.buf through X" gives "EAN.buf" and "through X"; an item
  // without a blank has an empty second half. Both are views into `item`.
  std::size_t blank = item.find(' ');
  if (blank == std::string_view::npos) return {item, {}};
  return {item.substr(0, blank), item.substr(blank + 1)};
}

// A buffer's readers and writers, exported names only.
struct BufferUse {
  std::vector<std::string_view> users;   // functions that write it, in table order
  std::vector<std::string> routes;       // "EAN8 through mod10_ean": writes made by a routine
};

bool is_export(std::string_view name) { return korvel::find_in_catalogue(name) != nullptr; }

// Finds the functions that write `ref`, given as "Module.name", by scanning the whole catalogue at
// each call. A function counts if the buffer is one of its answer's alternatives or one of its
// "also" items.
BufferUse buffer_use(std::string_view ref) {
  BufferUse u;
  for (const auto& e : korvel::catalogue()) {
    // A flag rather than a push at each match, so that a function naming the buffer both as its
    // answer and in "also" is listed once.
    bool writes = false;
    for (auto alt : parts(e.answer, " or ")) writes = writes || alt == ref;
    for (auto item : parts(e.also, ", ")) {
      auto [buffer, through] = also_item(item);
      if (buffer != ref) continue;
      writes = true;
      // Joined with blanks as "NAME through X"; routes_note() takes the name off again at the
      // first blank.
      if (!through.empty()) u.routes.push_back(std::string(e.name) + " " + std::string(through));
    }
    if (writes) u.users.push_back(e.name);
  }
  return u;
}

// "through X" as a reader wants it: an exported X by name, an internal
// routine marked as such.
std::string route_words(std::string_view through) {
  // Takes what follows the first blank: "through mod10_ean" gives "mod10_ean". If the catalogue
  // lacks that name, the result is "through its internal step mod10_ean", since a reader could not
  // look it up.
  std::string_view routine = through.substr(through.find(' ') + 1);
  if (is_export(routine)) return std::string(through);
  return "through its internal step " + std::string(routine);
}

std::string joined(const std::vector<std::string_view>& names) {
  std::string out;
  for (auto n : names) out += (out.empty() ? "" : ", ") + std::string(n);
  return out;
}

// Past this many other writers a page names the count and the buffer's
// page instead of the list.
constexpr std::size_t kListedSharers = 8;

// What sharing() works out for one function. help_page() prints the texts as they are;
// help_markdown() also needs `home` and `others`, to point to its own section of buffers when the
// list is too long.
struct Sharing {
  std::string answer;    // where the answer lives
  std::string shared;    // other functions that write that buffer, or ""
  std::string also;      // buffers it overwrites besides its answer's, or ""
  std::string home;      // the buffer of the "shared" line, as buffers.tsv names it
  std::size_t others = 0;
};

Sharing sharing(const HelpFunction& f) {
  Sharing s;
  // An answer of "null or A.x or B.y" reads "null, or x (A), N bytes, or y (B), N bytes".
  for (auto alt : parts(f.entry->answer, " or ")) {
    if (!s.answer.empty()) s.answer += ", or ";
    s.answer += buffer_words(alt, true);
    // The first alternative that is a module's buffer becomes `home`, and the sharers are looked
    // up for that one alone. Constants, null and own arrays are passed over because no other
    // function's call is reported against them.
    if (s.home.empty() && alt != "constant" && alt != "null" && !alt.starts_with("own.")) s.home = alt;
  }
  // Without a home `shared` stays empty, and the callers then print no line for it; "no other
  // function" is kept for a module buffer with a single writer.
  if (!s.home.empty()) {
    std::vector<std::string_view> others;
    // The loop binds to a member of the returned BufferUse, which keeps that temporary alive until
    // the loop ends.
    for (auto n : buffer_use(s.home).users)
      if (n != f.entry->name) others.push_back(n);
    s.others = others.size();
    // Eight other writers are still listed by name; nine become "9 other functions" and the
    // command that lists them. That command takes the bare buffer name, hence the cut after the
    // dot.
    if (others.empty())
      s.shared = "no other function";
    else if (others.size() <= kListedSharers)
      s.shared = joined(others);
    else
      s.shared = std::to_string(others.size()) + " other functions (korvel help " +
                 s.home.substr(s.home.find('.') + 1) + " lists them)";
  }
  for (auto item : parts(f.entry->also, ", ")) {
    auto [buffer, through] = also_item(item);
    if (!s.also.empty()) s.also += "; ";
    s.also += buffer_words(buffer, false);
    if (!through.empty()) s.also.append(" ").append(route_words(through));
  }
  return s;
}

// Lower case, accents off: the Latin-1 letters as UTF-8 (what a terminal
// types) or as single code page 1252 bytes.
std::string folded(std::string_view text) {
  static constexpr char kBase[] = "aaaaaaaceeeeiiiidnooooooouuuuyts" "aaaaaaaceeeeiiiidnooooo/ouuuuyty";
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto b = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (b == 0xC3 && (next & 0xC0) == 0x80) {
      out += kBase[text[++i] & 0x3F];
    } else if ((b == 0xCC && (next & 0xC0) == 0x80) || (b == 0xCD && next >= 0x80 && next <= 0xAF)) {
      // A combining accent (U+0300 to U+036F), as some terminals type an
      // accented letter: the letter before it stands alone.
      ++i;
    } else if (b >= 0xC0) {
      out += kBase[b - 0xC0];
    } else {
      out += (b >= 'A' && b <= 'Z') ? static_cast<char>(b - 'A' + 'a') : static_cast<char>(b);
    }
  }
  return out;
}

// The words of the field (tools/help/vocabulary.tsv), each with the topics
// and functions it finds.
struct Word {
  std::string_view word, finds;
};

const std::vector<Word>& vocabulary() {
  static const std::vector<Word> v = {
#define KORVEL_WORD(WORD, FINDS) {WORD, FINDS},
#include "korvel/help_vocabulary.inc"
#undef KORVEL_WORD
  };
  return v;
}

bool finds(const Word& w, std::string_view name) {
  for (auto item : parts(w.finds, " "))
    if (item == name) return true;
  return false;
}

// The vocabulary's words that find a topic or function, one a line.
std::string words_for(std::string_view name) {
  std::string out;
  for (const auto& w : vocabulary())
    if (finds(w, name)) out += std::string(w.word) + "\n";
  return out;
}

// What a search looks through for one function.
std::string searchable(const HelpFunction& f) {
  std::string t = std::string(f.entry->name) + "\n" + std::string(f.entry->heading) + "\n" +
                  std::string(f.entry->summary) + "\n" + words_for(f.entry->name);
  if (f.row) {
    t += std::string(f.row->args) + "\n" + std::string(f.row->writes) + "\n";
    // The answers of the examples, so that a word of an answer ("milhao",
    // "Sunday") finds its function; code page 850 bytes would fold wrongly.
    for (int i = 0; i < f.row->example_count && i < 2 && !f.row->answer_cp850; ++i)
      t += std::string(f.row->examples[i].answer) + "\n";
  }
  if (f.notes)
    for (auto n : f.notes->notes) t += std::string(n) + "\n";
  return folded(t);
}

// Plain substring search: "dat" matches inside "date". An empty list of words holds for any text,
// so help_search() returns before it gets here with none.
bool holds_all(const std::string& text, const std::vector<std::string>& words) {
  for (const auto& w : words)
    if (text.find(w) == std::string::npos) return false;
  return true;
}

std::string state_words(const HelpFunction& f) { return std::string(f.entry->state); }
// The row's wording wins even when it is empty, which the pages show as "read only"; the
// catalogue's field serves just for a function without a row.
std::string writes_words(const HelpFunction& f) {
  return f.row ? std::string(f.row->writes) : std::string(f.entry->writes);
}

// Pages of the commands and checked functions that are no catalogue
// function, by topic.
struct Topic {
  // `name` is what the user types and must match exactly; `title` goes into lists and headings.
  // `text` is shown as it stands and must end in a line break, because help_markdown() puts the
  // closing fence right after it.
  std::string_view name, title;
  std::string text;
};

// The pages live in text files (topics/*.txt), embedded by the build.
const std::vector<Topic>& topics() {
  static const std::vector<Topic> t = {
#define KORVEL_TOPIC(NAME, TITLE, PAGE) {NAME, TITLE, PAGE},
#include "korvel/help_topics.inc"
#undef KORVEL_TOPIC
  };
  return t;
}

}  // namespace

// Null when no topic has exactly this name; upper and lower case differ here, unlike in
// find_help().
const std::string* help_topic(std::string_view name) {
  for (const auto& t : topics())
    if (t.name == name) return &t.text;
  return nullptr;
}

namespace {

// The topic's name as the table holds it, for a name known to be one.
std::string_view help_topic_name(std::string_view name) {
  for (const auto& t : topics())
    if (t.name == name) return t.name;
  return {};
}

}  // namespace

// Accepts a name in any case by raising it to upper case, which relies on the catalogue's names
// being upper case themselves. The pointer goes into the static list of help_functions() and stays
// valid; null means no such function.
const HelpFunction* find_help(std::string_view name) {
  std::string u = upper(name);
  for (const auto& f : help_functions())
    if (f.entry->name == u) return &f;
  return nullptr;
}

// False also for an unknown name, so a caller who must tell the two apart has to ask find_help()
// first.
bool keeps_state(std::string_view name) {
  const HelpFunction* f = find_help(name);
  return f && f->entry->keeps_state();
}

std::string example_line(const HelpFunction& f, const HelpExample& e) {
  std::string line = std::string(f.entry->name) + "(";
  for (int i = 0; i < e.argc && i < 5; ++i) line += (i ? ", " : "") + shown_text(e.args[i]);
  line += ")  ->  ";
  line += e.null_answer ? "NULL" : shown_text(e.answer, f.row && f.row->answer_cp850);
  return line;
}

// Each argument's name and what it holds.
static std::vector<std::pair<std::string_view, std::string_view>> arguments(const HelpFunction& f) {
  std::vector<std::pair<std::string_view, std::string_view>> out;
  // The names come from the row, so without one there are no arguments to show, even if notes
  // exist.
  if (!f.row) return out;
  int i = 0;
  for (auto name : parts(f.row->args, ", ")) {
    // There is room for 5 notes; a sixth name, or a function without notes, gets an empty text.
    out.emplace_back(name, f.notes && i < 5 ? f.notes->notes[i] : std::string_view());
    ++i;
  }
  return out;
}

namespace {

// Null until set_check_source() is called. An empty list from checks_of() can mean no source or no
// checks, so the callers test this pointer first and write "none" just for the second case.
CheckSource check_source = nullptr;

// The function's checks, one a line; empty without a library to ask.
std::vector<std::string> checks_of(const HelpFunction& f) {
  std::vector<std::string> out;
  if (!check_source) return out;
  const std::string text = check_source(f.entry->name);
  // Splits at line breaks and drops empty lines: "a\n\nb" gives two checks. The last line needs no
  // line break after it.
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (end > at) out.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

}  // namespace

// Takes effect on pages made afterwards; null switches the checks off again. The variable has no
// lock, so set it before other threads make pages.
void set_check_source(CheckSource source) { check_source = source; }

std::string help_page(const HelpFunction& f) {
  Sharing s = sharing(f);
  std::string out = signature(f) + "    [" + std::string(f.entry->heading) + "]\n";
  out += "  " + std::string(f.entry->summary) + "\n\n";
  // The two extra blanks set argument names deeper than the labels below them, and leave room for
  // 12 characters before the note drops to the next line.
  for (const auto& [name, note] : arguments(f)) out += field("  " + std::string(name), std::string(note));
  // Closes the block of arguments with a blank line; a function that takes none has no block, and
  // its summary already ends with one.
  if (f.entry->count > 0) out += "\n";
  out += field("answers in", s.answer);
  if (!s.shared.empty()) out += field("shared with", s.shared);
  if (!s.also.empty()) out += field("also writes", s.also);
  out += field("state", !f.entry->keeps_state() ? std::string("none kept between calls")
                                                   : "KEEPS STATE: " + state_words(f) +
                                                         " (keep its calls in one process)");
  out += field("arguments", writes_words(f).empty() ? std::string("read only")
                                                    : "written: " + writes_words(f));
  // What korvel --check and the checked interface report for this function.
  if (check_source) {
    const std::vector<std::string> checks = checks_of(f);
    if (checks.empty()) out += field("checks", "none (every answer is the whole answer)");
    // Later checks get an empty label, which field() pads to the same column, so they line up
    // under the first one.
    for (std::size_t i = 0; i < checks.size(); ++i) out += field(i == 0 ? "checks" : "", checks[i]);
  }
  if (f.row && f.row->example_count > 0) {
    out += f.row->examples_need_setup ? "\n  examples (need files, the clock or earlier calls)\n"
                                      : "\n  examples\n";
    // `examples` has 2 places, so a larger count is cut there.
    for (int i = 0; i < f.row->example_count && i < 2; ++i)
      out += "    " + example_line(f, f.row->examples[i]) + "\n";
  }
  return out;
}

namespace {

// A function on one line of a list: its name (* when it keeps state) and
// its summary, wrapped.
std::string list_line(const HelpFunction& f) {
  // The star is part of the label and counts towards its width: a name of 14 letters fits beside
  // its summary, but with a star it puts the summary on the line below.
  return field(std::string(f.entry->name) + (f.entry->keeps_state() ? "*" : ""),
               std::string(f.entry->summary));
}

// Every buffer of buffers.tsv named `name`, as "Module.name".
std::vector<std::string> buffers_named(std::string_view name) {
  // Modules may use the same buffer name, so there can be several results. Own arrays are left
  // out, as "own" is no module that could tell them apart.
  std::vector<std::string> out;
  for (const auto& b : buffer_sizes())
    if (b.module != "own" && b.name == name) out.push_back(std::string(b.module) + "." + std::string(b.name));
  return out;
}

std::string routes_note(const BufferUse& u) {
  std::string out;
  for (const auto& r : u.routes) {
    // "EAN8 through X" is cut at the first blank, and route_words() rewords the rest from
    // "through" on.
    std::size_t blank = r.find(' ');
    out += (out.empty() ? "" : "; ") + r.substr(0, blank) + " " + route_words(std::string_view(r).substr(blank + 1));
  }
  return out;
}

}  // namespace

std::string help_index() {
  std::string out = "korvel help NAME shows a function, korvel help WORD finds the functions that\n"
                    "mention WORD; * marks functions that keep state between calls (keep their\n"
                    "calls in one process).\n";
  // Goes through the whole table once per heading, which gathers functions of one heading even
  // where the table has them apart.
  for (auto fam : families()) {
    out.append("\n").append(fam).append("\n");
    for (const auto& fn : help_functions())
      if (fn.entry->heading == fam) out += list_line(fn);
  }
  out += "\nTopics (korvel help TOPIC)\n";
  for (const auto& t : topics()) out += "  " + std::string(t.name) + "  " + std::string(t.title) + "\n";
  return out;
}

namespace {

// What a search found: the functions by family, and the topics, each ""
// when none.
struct Found {
  std::string functions, topics;
};

bool in_vocabulary(const std::string& folded_phrase) {
  for (const auto& w : vocabulary())
    if (folded(w.word) == folded_phrase) return true;
  return false;
}

Found search(const std::vector<std::string>& words, std::string_view shown_topic) {
  std::vector<std::string> want;
  for (const auto& w : words) {
    std::string f = folded(w);
    if (!f.empty()) want.push_back(f);
  }
  // A phrase of the vocabulary is looked for whole: "our number" is no
  // page that holds "our" and "number" apart.
  std::string phrase;
  for (const auto& w : want) phrase += (phrase.empty() ? "" : " ") + w;
  if (want.size() > 1 && in_vocabulary(phrase)) want = {phrase};
  Found found;
  if (want.empty()) return found;
  for (auto fam : families()) {
    std::string lines;
    for (const auto& fn : help_functions())
      if (fn.entry->heading == fam && holds_all(searchable(fn), want)) lines += list_line(fn);
    if (!lines.empty()) found.functions += (found.functions.empty() ? "" : "\n") + std::string(fam) + "\n" + lines;
  }
  for (const auto& t : topics())
    if (t.name != shown_topic &&
        holds_all(folded(std::string(t.name) + "\n" + std::string(t.title) + "\n" + words_for(t.name)), want))
      found.topics += "  " + std::string(t.name) + "  " + std::string(t.title) + "\n";
  if (!found.topics.empty()) found.topics = "Topics (korvel help TOPIC)\n" + found.topics;
  return found;
}

// The topic whose page the words ask for: a topic's own name, or a word of
// the vocabulary asked alone (its first topic); "" for none.
std::string_view asked_topic(const std::vector<std::string>& words) {
  if (words.size() == 1 && help_topic(words[0])) return help_topic_name(words[0]);
  std::string asked;
  for (const auto& w : words)
    if (!w.empty()) asked += (asked.empty() ? "" : " ") + folded(w);
  for (const auto& w : vocabulary()) {
    if (folded(w.word) != asked) continue;
    for (auto item : parts(w.finds, " "))
      if (help_topic(item)) return help_topic_name(item);
  }
  return {};
}

}  // namespace

std::string help_search(const std::vector<std::string>& words) {
  Found found = search(words, {});
  return found.functions + (found.functions.empty() || found.topics.empty() ? "" : "\n") + found.topics;
}

std::string help_words(const std::vector<std::string>& words) {
  const std::string_view topic = asked_topic(words);
  Found found = search(words, topic);
  if (topic.empty())
    return found.functions + (found.functions.empty() || found.topics.empty() ? "" : "\n") + found.topics;
  std::string out = *help_topic(topic);
  if (!found.functions.empty())
    out += "\nFunctions that mention it (korvel help NAME shows one)\n\n" + found.functions;
  if (!found.topics.empty()) out += "\n" + found.topics;
  return out;
}

// One block for each module that has a buffer of this name, which must match in case. Empty when
// there is none, which lets a caller tell that the name is no buffer.
std::string help_buffer(std::string_view name) {
  std::string out;
  for (const auto& ref : buffers_named(name)) {
    BufferUse u = buffer_use(ref);
    if (!out.empty()) out += "\n";
    out += buffer_words(ref, true) + "\n";
    out += field("written by", u.users.empty() ? std::string("no function") : joined(u.users));
    std::string note = routes_note(u);
    if (!note.empty()) out += field("note", note);
    out += "  An answer here lasts until the next call of any of them.\n";
  }
  return out;
}

std::string help_markdown() {
  std::string out =
      "# Function reference\n\n"
      "<!-- Generated by `korvel help --markdown` from src/frame/functions.tsv, "
      "arguments.tsv and examples.tsv: edit them, then regenerate. -->\n\n"
      "Every argument and answer is code page 1252 text (code page 850 where a function\n"
      "says so), shown here as UTF-8. An answer lives in the result buffer named, until the\n"
      "next call of any function that writes the same buffer (see [Result buffers](#result-buffers)).\n"
      "Functions marked *keeps state* remember something between calls: keep their calls in\n"
      "one process.\n";
  for (auto fam : families()) {
    out += "\n## " + std::string(fam) + "\n";
    for (const auto& fn : help_functions()) {
      const auto& r = *fn.entry;
      if (r.heading != fam) continue;
      Sharing s = sharing(fn);
      out += "\n### " + std::string(r.name) + "\n\n`" + signature(fn) + "`: " +
             std::string(r.summary) + "\n\n";
      for (const auto& [name, note] : arguments(fn))
        out += "- `" + std::string(name) + "`: " + std::string(note) + "\n";
      if (r.count > 0) out += "\n";
      out += "- Answers in: " + s.answer + "\n";
      if (s.others > kListedSharers)
        out += "- Shared with: " + std::to_string(s.others) + " other functions (see " +
               buffer_words(s.home, false) + " under [Result buffers](#result-buffers))\n";
      else if (!s.shared.empty())
        out += "- Shared with: " + s.shared + "\n";
      if (!s.also.empty()) out += "- Also writes: " + s.also + "\n";
      out += "- State: " +
             (!r.keeps_state() ? std::string("none") : "*keeps state*: " + state_words(fn)) + "\n";
      out += "- Arguments: " +
             (writes_words(fn).empty() ? std::string("read only") : "written: " + writes_words(fn)) +
             "\n";
      if (check_source) {
        const std::vector<std::string> checks = checks_of(fn);
        out += "- Checks (`korvel --check`, `korvel.h`):" + std::string(checks.empty() ? " none" : "") + "\n";
        for (const auto& c : checks) out += "  - " + c + "\n";
      }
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
  out += "\n## Result buffers\n\n"
         "The functions that write each buffer, as its answer or besides it; an answer lasts\n"
         "until the next call of any of them.\n";
  for (const auto& b : buffer_sizes()) {
    if (b.module == "own") continue;
    std::string ref = std::string(b.module) + "." + std::string(b.name);
    BufferUse u = buffer_use(ref);
    if (u.users.empty()) continue;
    out += "\n- " + buffer_words(ref, true) + ": " + joined(u.users) + "\n";
    std::string note = routes_note(u);
    if (!note.empty()) out += "  (" + note + ")\n";
  }
  for (const auto& t : topics())
    out += "\n## " + std::string(t.title) + "\n\n`korvel help " + std::string(t.name) +
           "`:\n\n```\n" + t.text + "```\n";
  return out;
}

// Writes the JSON by hand, an object per function. Texts go through json_text(), which leaves
// ASCII alone in the output.
std::string help_json() {
  std::string out = "[\n";
  bool first = true;
  for (const auto& fn : help_functions()) {
    const auto& r = *fn.entry;
    // The comma goes before each object but the first, so none is left after the last, which JSON
    // forbids.
    out += first ? " {" : ",\n {";
    first = false;
    out += "\"name\": " + json_text(r.name) + ", \"count\": " + std::to_string(r.count);
    out += ", \"family\": " + json_text(r.family) + ", \"heading\": " + json_text(r.heading);
    out += ", \"answer\": " + json_text(r.answer) + ", \"also\": " + json_text(r.also);
    out += ", \"writes\": " + json_text(writes_words(fn)) + ", \"state\": " + json_text(r.state);
    out += ", \"summary\": " + json_text(r.summary);
    out += ", \"args\": [";
    // Without a row `args` is an empty array; the key is written in either case, so each object
    // has the same keys.
    if (fn.row) {
      bool first_arg = true;
      for (auto a : parts(fn.row->args, ", ")) {
        out += (first_arg ? "" : ", ") + json_text(a);
        first_arg = false;
      }
    }
    out += "], \"arg_notes\": [";
    // Counted by the entry's `count`, not by the names in the row, and held to the 5 places of
    // `notes`. An argument without a note gives "", which keeps the positions.
    if (fn.notes)
      for (int i = 0; i < r.count && i < 5; ++i) out += (i ? ", " : "") + json_text(fn.notes->notes[i]);
    out += "]";
    const bool cp850 = fn.row && fn.row->answer_cp850;
    // The std::string is needed: both operands would otherwise be character pointers, which cannot
    // be added.
    out += std::string(", \"answer_cp850\": ") + (cp850 ? "true" : "false");
    out += std::string(", \"examples_need_setup\": ") +
           (fn.row && fn.row->examples_need_setup ? "true" : "false");
    out += ", \"examples\": [";
    // The test of fn.row comes first in the condition, so a function without a row gives an empty
    // array and the pointer is not followed.
    for (int i = 0; fn.row && i < fn.row->example_count && i < 2; ++i) {
      const HelpExample& e = fn.row->examples[i];
      out += i ? ", {\"args\": [" : "{\"args\": [";
      for (int j = 0; j < e.argc && j < 5; ++j) out += (j ? ", " : "") + json_text(e.args[j]);
      out += "], \"answer\": ";
      // A null answer is the bare JSON null, distinct from "" for an empty one.
      out += e.null_answer ? std::string("null") : json_text(e.answer);
      out += "}";
    }
    out += "]}";
  }
  return out + "\n]\n";
}

}  // namespace korvel_tool
