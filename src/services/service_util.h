// Small routines the stateful services share: the one-blank answer, the
// opening of the files they read (regular files only, never waited on),
// the reasons they give the checked interface, and the reading of a line
// of a file opened in text mode, where a carriage return before a line
// feed is not part of the line.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace korvel::services {

// The one-blank answer, a constant of the library.
inline const char* blank() { return " "; }

// A file name as a reason shows it: quoted, and cut when very long.
std::string quoted(std::string_view name);

// "<doing> \"name\": <the system's text for error>".
std::string failed(std::string_view doing, std::string_view name, int error);

// Opens a file to read (what: "the table file"). Null when it cannot be
// opened or is not a regular file (a FIFO, a device, a directory), the
// reason reported to the checked interface.
std::FILE* open_to_read(const char* name, const char* mode, std::string_view what);

// Reports a system failure to the checked interface.
void report_system(const std::string& reason);

// Reads one line of a text-mode file into buf (cap bytes): its
// characters, then its line feed, then a terminator. Carriage return and
// line feed read as a line feed. A line too long for buf keeps its first
// characters and its line feed; the rest of it is skipped in pieces, so
// one line of the file is always one line read, in bounded memory.
// Answers the length stored, or -1 at the end of the file or on a read
// error (ferror tells them apart).
long read_text_line(std::FILE* f, char* buf, std::size_t cap);

}  // namespace korvel::services
