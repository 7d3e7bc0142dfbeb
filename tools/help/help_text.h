// What `korvel help` prints and the files it generates (the function
// reference, the bindings' JSON, the drop-in header), all from the table
// of functions and its companions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "help/help_table.h"

namespace korvel_tool {

// The function of a catalogue name (any case), or null.
const HelpFunction* find_help(std::string_view name);

// True when the function keeps state between calls, so a run that uses it
// must stay in one process (or be split only where the run itself ends).
bool keeps_state(std::string_view name);

// Where the help finds what the checked interface checks of a function:
// the library's own korvel_describe_checks, one check a line ("bounds: ..."
// or "refused: ..."). Set by the command once it has loaded the library;
// without it the pages say nothing of checks.
using CheckSource = std::string (*)(std::string_view name);
void set_check_source(CheckSource source);

// The help of one function, as `korvel help NAME` prints it (UTF-8).
std::string help_page(const HelpFunction& f);

// A topic's page (`korvel help slip`), or null for no such topic.
const std::string* help_topic(std::string_view name);

// The families and their functions with their summaries, as `korvel help`
// prints it.
std::string help_index();

// The functions (by family) and topics whose names, summaries or argument
// descriptions hold every word, in any case and with or without accents,
// as `korvel help WORD` lists them; "" when none does.
std::string help_search(const std::vector<std::string>& words);

// What `korvel help WORD...` prints for words that name no function or
// buffer: the page of the topic they ask for (a topic's name, or a word of
// the field's vocabulary such as "boleto" or "linha digit\xe1vel"), then the
// functions and other topics that mention them; "" when nothing does.
std::string help_words(const std::vector<std::string>& words);

// The page of the result buffers of that name (`korvel help bufcad`): who
// writes them, and through which routines; "" for no such buffer.
std::string help_buffer(std::string_view name);

// docs/functions.md, as `korvel help --markdown` prints it.
std::string help_markdown();

// Every function's table row and help row as one JSON array, as `korvel
// help --json` prints it for the bindings. Texts of the help are ASCII;
// the examples' bytes are written one code point per byte (U+0000 to
// U+00FF), so a reader gets the exact bytes back and decodes them itself.
std::string help_json();

// include/korvel32.h, as korvel_header prints it: the header's template
// with each function's summary and declaration. A template that
// leaves out a heading of the table, or names one it lacks, sets *problem.
std::string help_header(std::string* problem = nullptr);

// An example's call and answer on one line: NAME("arg", ...)  ->  "answer".
std::string example_line(const HelpFunction& f, const HelpExample& e);

}  // namespace korvel_tool
