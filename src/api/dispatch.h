// The exports by position in the table of functions, each behind a thunk
// that calls it with its own signature: the table's argument count and
// the header's declaration are held together when this compiles.
#pragma once

#include <cstddef>

namespace korvel::api {

// Calls the export with args[0] .. args[count - 1].
using Thunk = const char* (*)(char* const* args);

// The thunk of the function at `row` of the table.
Thunk export_at(std::size_t row);

}  // namespace korvel::api
