// The questions the command asks of its standard streams, and the one
// read that must not wait for more than is there.
#pragma once

#include <cstddef>
#include <cstdio>

namespace korvel_tool {

// True when `f` is a terminal (someone reads each answer as it comes).
bool is_terminal(std::FILE* f);

// True when `f` is a file on disk: all of it is there, so it can be read
// in large blocks. A pipe, a terminal or a device may have to wait for
// its writer, who may be waiting for the answers so far.
bool is_regular_file(std::FILE* f);

// Reads what `f` has at hand, at most `size` bytes, waiting only while
// it has nothing: the bytes read, 0 at its end, -1 on an error. Reads the
// descriptor beneath `f`, so nothing else may read `f` through stdio.
long read_available(std::FILE* f, char* buf, std::size_t size);

}  // namespace korvel_tool
