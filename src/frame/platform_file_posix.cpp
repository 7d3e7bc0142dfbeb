// File identity, kinds, writes and positioning on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "frame/platform_file.h"

namespace korvel::platform {
namespace {

// The seconds are widened before the multiplication, so the product is formed in 64 bits whatever
// the width of time_t: 2 s and 5 ns give 2000000005.
std::int64_t ns(const struct timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Sockets end up as other, and so would a link: stat and fstat callers never see one, and
// kind_here tests for it first.
FileKind kind(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::regular;
  if (S_ISDIR(mode)) return FileKind::directory;
  if (S_ISFIFO(mode)) return FileKind::fifo;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::device;
  return FileKind::other;
}

// The access of a stdio mode, as fopen gives it.
int access_flags(const char* mode) {
  // "wb" gives O_WRONLY, "a+b" gives O_RDWR | O_APPEND. Creating is left to the callers, which add
  // O_CREAT and O_EXCL themselves.
  int flags = std::strchr(mode, '+') ? O_RDWR : O_WRONLY;
  if (mode[0] == 'a') flags |= O_APPEND;
  return flags;
}

// The name's own kind, a link not followed; missing when it cannot be
// found.
FileKind kind_here(const char* name) {
  struct stat st;
  // Any failure counts as missing, a folder that may not be searched included; the open that
  // follows then reports the real error.
  if (::lstat(name, &st) != 0) return FileKind::missing;
  return S_ISLNK(st.st_mode) ? FileKind::link : kind(st.st_mode);
}

// The stream of a descriptor just opened; its error when there is none.
void take(Opened& o, int fd, const char* mode) {
  if (!(o.file = ::fdopen(fd, mode))) {
    // Saved before close, which may set errno itself. A failed fdopen leaves the descriptor open,
    // so it has to be closed here.
    o.error = errno;
    ::close(fd);
  }
}

// A failed open of the name: refused as a link when the name is one (the
// error O_NOFOLLOW gives for it differs between systems).
Opened failed_open(const char* name, int error) {
  // The error comes in by value because the lstat in kind_here may overwrite errno.
  Opened o;
  if (kind_here(name) == FileKind::link) o.kind = FileKind::link;
  else o.error = error;
  return o;
}

}  // namespace

std::optional<FileStamp> file_stamp(std::FILE* f) {
  struct stat st;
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

Opened open_regular(const char* name, const char* mode) {
  Opened o;
  // Without O_NONBLOCK, opening a FIFO that has no writer waits for one.
  int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    o.error = errno;
    return o;
  }
  struct stat st;
  // Asks the descriptor, not the name, so the kind belongs to the very file that was opened even
  // if the name has moved on.
  if (::fstat(fd, &st) != 0) {
    o.error = errno;
    ::close(fd);
    return o;
  }
  o.kind = kind(st.st_mode);
  // For anything but a regular file the -1 makes the next condition true at once: the descriptor
  // is closed, file stays null and kind alone gives the reason.
  int flags = o.kind == FileKind::regular ? ::fcntl(fd, F_GETFL) : -1;
  // O_NONBLOCK was wanted for the open only and is taken off before the stream is handed out.
  if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1 ||
      !(o.file = ::fdopen(fd, mode))) {
    if (o.kind == FileKind::regular) o.error = errno;
    ::close(fd);
  }
  return o;
}

Opened create_fresh(const char* name, const char* mode) {
  FileKind here = kind_here(name);
  if (here != FileKind::missing && here != FileKind::regular) {
    Opened o;
    o.kind = here;
    return o;
  }
  // ENOENT means someone else removed the file since kind_here looked; the name is free, which is
  // all that is needed.
  if (here == FileKind::regular && ::unlink(name) != 0 && errno != ENOENT) return failed_open(name, errno);
  // O_EXCL: whatever took the name since (a link included) is not opened.
  int fd = ::open(name, access_flags(mode) | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return failed_open(name, errno);
  Opened o;
  take(o, fd, mode);
  return o;
}

Appending open_to_append(const char* name, const char* mode) {
  Appending a;
  int flags = access_flags(mode) | O_APPEND | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
  int fd = ::open(name, flags);
  // Opening first without O_CREAT is what lets created tell a new file from an old one. If another
  // process makes the file between the two opens, O_EXCL fails with EEXIST and created stays
  // false.
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(name, flags | O_CREAT | O_EXCL, 0666);
    a.created = fd >= 0;
  }
  if (fd < 0) a.opened = failed_open(name, errno);
  else take(a.opened, fd, mode);
  return a;
}

std::optional<FileId> file_id(std::FILE* f) {
  struct stat st;
  // Unlike file_stamp, this answers for any kind of file.
  if (::fstat(::fileno(f), &st) != 0) return std::nullopt;
  return FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::optional<FileId> file_id(const char* name, int& error) {
  struct stat st;
  if (::stat(name, &st) != 0) {
    error = errno;
    return std::nullopt;
  }
  return FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::string absolute_name(const char* name) {
  if (name[0] == '/') return name;
  std::string dir(256, '\0');
  while (!::getcwd(dir.data(), dir.size())) {
    // ERANGE means the buffer is too small, so it grows from 256 to 512 and so on; any other error
    // gives the name back unchanged.
    if (errno != ERANGE) return name;
    dir.resize(dir.size() * 2);
  }
  dir.resize(std::strlen(dir.c_str()));
  // In the root folder the path already ends in a slash: "/" and "x" make "/x".
  if (dir.back() != '/') dir += '/';
  return dir + name;
}

int write_all(std::FILE* f, const void* data, std::size_t size) {
  int fd = ::fileno(f);
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // Without this, a write that takes nothing would repeat for ever.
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
  // ftruncate leaves the position where it was; a later write from beyond the new end would leave
  // a gap of zeros.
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
