/*
 * Asks the system about the descriptor beneath a stdio stream.
 */
#include "terminal.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace korvel_tool {

bool is_terminal(std::FILE* f) {
#if defined(_WIN32)
  // Success is any nonzero value, not necessarily 1.
  return _isatty(_fileno(f)) != 0;
#else
  return isatty(fileno(f)) != 0;
#endif
}

}  // namespace korvel_tool
