/*
 * Tells what kind of file lies under a stdio stream and reads its descriptor directly, with a
 * Windows and a POSIX branch for each.
 */
#include "terminal.h"

#include <cerrno>

#if defined(_WIN32)
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace korvel_tool {

bool is_terminal(std::FILE* f) {
#if defined(_WIN32)
  return _isatty(_fileno(f)) != 0;
#else
  return isatty(fileno(f)) != 0;
#endif
}

bool is_regular_file(std::FILE* f) {
#if defined(_WIN32)
  struct _stat64 st;
  return _fstat64(_fileno(f), &st) == 0 && (st.st_mode & _S_IFMT) == _S_IFREG;
#else
  struct stat st;
  return fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode);
#endif
}

long read_available(std::FILE* f, char* buf, std::size_t size) {
  for (;;) {
#if defined(_WIN32)
    // One _read returns its count as an int, so a request is capped at 1 GiB.
    const unsigned int n = size > (1u << 30) ? (1u << 30) : static_cast<unsigned int>(size);
    const int got = _read(_fileno(f), buf, n);
#else
    const ssize_t got = read(fileno(f), buf, size);
#endif
    // A read interrupted by a signal is tried again; other failures give -1.
    if (got >= 0 || errno != EINTR) return got < 0 ? -1 : static_cast<long>(got);
  }
}

}  // namespace korvel_tool
