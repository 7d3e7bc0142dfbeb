// Small routines the stateful services share: the reading of a line of a
// file opened in text mode, where a carriage return before a line feed is
// not part of the line, and the frame's one-blank answer.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

#include "frame/out.h"

namespace korvel::services {

using korvel::blank;

// Reads one line of a text-mode file into buf (cap bytes): its
// characters, then its line feed, then a terminator. Carriage return and
// line feed read as a line feed. A line too long for buf keeps its first
// characters and its line feed; the rest of it is skipped, so one line of
// the file is always one line read. Answers the length stored, or -1 at
// the end of the file or on a read error (ferror tells them apart).
long read_text_line(std::FILE* f, char* buf, std::size_t cap);

}  // namespace korvel::services
