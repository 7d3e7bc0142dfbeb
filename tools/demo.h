// `korvel demo`: the library at work on document data, called by name.
#pragma once

#include "library.h"

namespace korvel_tool {

// Prints the demonstration; answers the command's exit status.
int run_demo(const Library& lib);

}  // namespace korvel_tool
