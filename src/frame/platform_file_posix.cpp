// File identity, kinds, writes and positioning on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "frame/platform_file.h"

namespace korvel::platform {
namespace {

std::int64_t ns(const struct timespec& t) {
  // The seconds are widened before the multiplication, which would overflow a 32-bit time_t from 3
  // s on; 2 s and 5 ns give 2000000005.
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

FileKind kind(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::regular;
  if (S_ISDIR(mode)) return FileKind::directory;
  if (S_ISFIFO(mode)) return FileKind::fifo;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::device;
  return FileKind::other;
}

}  // namespace

std::optional<FileStamp> file_stamp(std::FILE* f) {
  struct stat st;
  // Asks the open descriptor, so the stamp stays with this file even if its name now leads to
  // another.
  if (::fstat(::fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  FileStamp s;
  s.device = static_cast<std::uint64_t>(st.st_dev);
  s.inode = static_cast<std::uint64_t>(st.st_ino);
  s.size = static_cast<std::uint64_t>(st.st_size);
  s.mtime_ns = ns(st.st_mtim);
  s.ctime_ns = ns(st.st_ctim);
  return s;
}

std::int64_t file_clock_ns() {
  struct timespec t;
  ::clock_gettime(CLOCK_REALTIME, &t);
  return ns(t);
}

FileKind kind_of(const char* name, int& error) {
  struct stat st;
  if (::stat(name, &st) != 0) {
    error = errno;
    return FileKind::missing;
  }
  return kind(st.st_mode);
}

// One of three things holds on return: file is set, error is nonzero, or kind is not regular. The
// caller closes the stream.
Opened open_regular(const char* name, const char* mode) {
  Opened o;
  // Without O_NONBLOCK, opening a FIFO that has no writer waits for one.
  int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    o.error = errno;
    return o;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    o.error = errno;
    ::close(fd);
    return o;
  }
  o.kind = kind(st.st_mode);
  // -1 stands both for a refused kind and for a failed F_GETFL; either way the test below skips
  // fdopen and closes fd.
  int flags = o.kind == FileKind::regular ? ::fcntl(fd, F_GETFL) : -1;
  if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1 ||
      !(o.file = ::fdopen(fd, mode))) {
    // errno is taken before close can change it; for a refused kind it means nothing, so error
    // stays 0.
    if (o.kind == FileKind::regular) o.error = errno;
    ::close(fd);
  }
  return o;
}

int write_all(std::FILE* f, const void* data, std::size_t size) {
  int fd = ::fileno(f);
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      // A signal came before any byte went out, so the same bytes are tried again.
      if (errno == EINTR) continue;
      return errno;
    }
    // Without this, a write that takes nothing would loop for ever.
    if (n == 0) return ENOSPC;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

int cut_back(std::FILE* f, std::uint64_t size) {
  int fd = ::fileno(f);
  struct stat st;
  if (::fstat(fd, &st) != 0) return errno;
  if (!S_ISREG(st.st_mode)) return 0;
  if (::ftruncate(fd, static_cast<off_t>(size)) != 0) return errno;
  // ftruncate leaves the position where it was; a later write from past the new end would leave a
  // gap of zeros.
  if (::lseek(fd, static_cast<off_t>(size), SEEK_SET) < 0) return errno;
  return 0;
}

std::optional<std::uint64_t> file_size(const char* name) {
  struct stat st;
  if (::stat(name, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

bool seek_to(std::FILE* f, std::uint64_t offset) {
  return ::fseeko(f, static_cast<off_t>(offset), SEEK_SET) == 0;
}

}  // namespace korvel::platform
