// The one question the command asks of its standard streams.
#pragma once

#include <cstdio>

namespace korvel_tool {

// True when `f` is a terminal (someone reads each answer as it comes).
bool is_terminal(std::FILE* f);

}  // namespace korvel_tool
