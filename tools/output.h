// Standard output, checked: everything the command writes there goes
// through these. A write or a flush that fails ends the command at once
// with status 1 and one reason on standard error: what could not be
// written and the system's reason, so no lost answer goes unseen.
#pragma once

#include <string_view>

namespace korvel_tool {

// `what` names the bytes in the reason ("the answers of lines 3 to 9").
void write_stdout(std::string_view bytes, std::string_view what);
void flush_stdout(std::string_view what);

// printf to standard output, checked likewise.
[[gnu::format(printf, 1, 2)]] void printf_stdout(const char* format, ...);

}  // namespace korvel_tool
