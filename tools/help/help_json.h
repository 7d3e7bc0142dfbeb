// The help as JSON, for the JavaScript package and the page to read at
// build time: every function of the table in the table's order, its
// argument names, summary and worked examples, the texts as Unicode.
#pragma once

#include <string>

#include "help/help_table.h"

namespace korvel_tool {

std::string help_json();

}  // namespace korvel_tool
