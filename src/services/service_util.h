// Small routines the stateful services share: the frame's one-blank answer, the
// opening of the files they read (regular files only, never waited on),
// the reasons they give the checked interface, and the reading of a line
// of a file opened in text mode, where a carriage return before a line
// feed is not part of the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "frame/out.h"
#include "frame/platform_file.h"

namespace korvel::services {

using korvel::blank;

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

// Reports why a file to write was not opened (what: "the audit file",
// doing: "cannot create the audit file"): a name that is a link or is no
// regular file is refused, any other failure has the system's reason.
void report_not_opened(const platform::Opened& o, std::string_view what, std::string_view doing,
                       const char* name);

// Reads one line of a text-mode file into buf (cap bytes): its
// characters, then its line feed, then a terminator. Carriage return and
// line feed read as a line feed. A line too long for buf keeps its first
// characters and its line feed; the rest of it is skipped in pieces, so
// one line of the file is always one line read, in bounded memory.
// Answers the length stored, or -1 at the end of the file or on a read
// error (ferror tells them apart).
long read_text_line(std::FILE* f, char* buf, std::size_t cap);

// Counts the lines from the file's position to its end as read_text_line
// reads them, keeping none; -1 on a read error.
long long count_lines(std::FILE* f);

// What the checks ask of the services' state, after a call.

// Why a lookup answers no value.
enum class LookupMiss {
  none,
  no_rows,             // the table holds no rows: its file was not loaded, or is empty
  no_code,             // no row holds the code
  past_table,          // the row offset reaches past the table's end
  other_code,          // the row the offset reaches holds another code
  empty_value,         // the row the offset reaches has an empty value
  unannounced_column,  // the column is beyond those the file's first line announced
};
// LKUPTAB's lookup of code (at most 31 characters) with the row offset r >= 1.
LookupMiss lkuptab_miss(std::string_view code, long r);
// LKUPCOLS's lookup of code (at most 127 characters) in column r, 1 to 20.
LookupMiss lkupcols_miss(std::string_view code, long r);
// The columns LKUPCOLS's table file announced on its first line.
int lkupcols_columns();
// The lines of LKUPTAB's (LKUPCOLS's) table file past those its table
// keeps: 0 when it kept them all, -1 when they could not be counted.
long long lkuptab_lines_dropped();
long long lkupcols_lines_dropped();

// Whether PESQUISA's last call found no line of its row.
bool pesquisa_missed_row();
// The bytes of the line PESQUISA's last call answered (its line end
// included) when the answer could not hold them all; else 0.
std::uint64_t pesquisa_cut_line();

// Whether the audit file is open.
bool audit_open();

// SCOLOGR's calls so far, and whether its validation is switched off.
long long scologr_calls();
bool scologr_disabled();

// Where ANCHOR's lines are not defined.
enum class AnchorFault {
  none,
  no_semicolon,  // a value without ";": its parts are not defined
  height,        // a height of 0 or above 6
  past_parts,    // top packing: a line below 1 or past the last part
  past_height,   // bottom packing: a line below 1 or past the height
  blank_row,     // bottom packing: a line left blank by parts beyond the height
};
struct AnchorCheck {
  AnchorFault fault = AnchorFault::none;
  int value = 0;  // the value (1 to 3) without ";"
};
AnchorCheck anchor_check(const char* const (&c)[3], long l, long h);

}  // namespace korvel::services
