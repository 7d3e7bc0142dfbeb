// File identity, kinds, writes and positioning on Windows.
#include <io.h>
#include <windows.h>

#include <cerrno>

#include "frame/platform_file.h"

namespace korvel::platform {
namespace {

// FILETIME counts 100-nanosecond steps.
std::int64_t filetime_ns(const FILETIME& t) {
  // A FILETIME is two 32-bit halves that may be aligned to 4 bytes only, so they are copied into
  // the union rather than read through a cast pointer.
  ULARGE_INTEGER u;
  u.LowPart = t.dwLowDateTime;
  u.HighPart = t.dwHighDateTime;
  return static_cast<std::int64_t>(u.QuadPart) * 100;
}

std::int64_t filetime_ns(const LARGE_INTEGER& t) { return static_cast<std::int64_t>(t.QuadPart) * 100; }

std::uint64_t join(DWORD high, DWORD low) {
  // Widened first, since a 32-bit value cannot be shifted by 32; high 1 and low 5 give 4294967301.
  return (static_cast<std::uint64_t>(high) << 32) | low;
}

HANDLE handle_of(std::FILE* f) {
  // The handle still belongs to the C stream, so the callers only query it and never close it.
  return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(f)));
}

// Never answers directory or missing, so open_regular rules a directory out by its name first.
FileKind kind_of_handle(HANDLE h) {
  switch (GetFileType(h)) {
    case FILE_TYPE_DISK: return FileKind::regular;
    case FILE_TYPE_PIPE: return FileKind::fifo;
    case FILE_TYPE_CHAR: return FileKind::device;
    default: return FileKind::other;
  }
}

}  // namespace

std::optional<FileStamp> file_stamp(std::FILE* f) {
  HANDLE h = handle_of(f);
  BY_HANDLE_FILE_INFORMATION info;
  FILE_BASIC_INFO basic;
  // Only a file on disk keeps what it holds between two reads (not a pipe).
  if (h == INVALID_HANDLE_VALUE || GetFileType(h) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(h, &info))
    return std::nullopt;
  FileStamp s;
  // A file index is unique only within its volume, so the volume's serial number goes with it.
  s.device = info.dwVolumeSerialNumber;
  s.inode = join(info.nFileIndexHigh, info.nFileIndexLow);
  s.size = join(info.nFileSizeHigh, info.nFileSizeLow);
  s.mtime_ns = filetime_ns(info.ftLastWriteTime);
  // The change time moves with the contents and with every change of the
  // other times; where the system cannot tell it, the write time stands in.
  s.ctime_ns = GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic)
                   ? filetime_ns(basic.ChangeTime)
                   : s.mtime_ns;
  return s;
}

std::int64_t file_clock_ns() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return filetime_ns(now);
}

FileKind kind_of(const char* name, int& error) {
  DWORD attributes = GetFileAttributesA(name);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    DWORD e = GetLastError();
    // GetFileAttributesA reports through GetLastError, not errno, so the code is mapped: the two
    // not-found codes give ENOENT, any other EACCES.
    error = e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? ENOENT : EACCES;
    return FileKind::missing;
  }
  // Whatever is not a directory counts as regular here; open_regular looks again at the opened
  // handle to tell pipes and devices apart.
  return attributes & FILE_ATTRIBUTE_DIRECTORY ? FileKind::directory : FileKind::regular;
}

Opened open_regular(const char* name, const char* mode) {
  Opened o;
  int error = 0;
  if (kind_of(name, error) == FileKind::directory) {
    o.kind = FileKind::directory;
    return o;
  }
  // Opening a pipe or a device ("NUL", "CON") does not wait; reading would.
  std::FILE* f = std::fopen(name, mode);
  if (!f) {
    // A null file with kind regular must carry a nonzero error, so ENOENT stands in when errno is
    // 0.
    o.error = errno ? errno : ENOENT;
    return o;
  }
  o.kind = kind_of_handle(handle_of(f));
  if (o.kind == FileKind::regular) o.file = f;
  else std::fclose(f);
  return o;
}

int write_all(std::FILE* f, const void* data, std::size_t size) {
  int fd = _fileno(f);
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    // _write returns its count as an int, so at most 1 GiB goes in one call; 3 GiB take three
    // rounds.
    unsigned chunk = size > 0x40000000u ? 0x40000000u : static_cast<unsigned>(size);
    int n = _write(fd, p, chunk);
    if (n < 0) return errno ? errno : EIO;
    if (n == 0) return ENOSPC;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

int cut_back(std::FILE* f, std::uint64_t size) {
  if (kind_of_handle(handle_of(f)) != FileKind::regular) return 0;
  int fd = _fileno(f);
  // _chsize_s returns the error number itself, while _lseeki64 returns -1 and leaves it in errno.
  if (int e = _chsize_s(fd, static_cast<__int64>(size))) return e;
  if (_lseeki64(fd, static_cast<__int64>(size), SEEK_SET) < 0) return errno ? errno : EIO;
  return 0;
}

std::optional<std::uint64_t> file_size(const char* name) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(name, GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return std::nullopt;
  return join(data.nFileSizeHigh, data.nFileSizeLow);
}

bool seek_to(std::FILE* f, std::uint64_t offset) {
  // long has 32 bits on Windows, so plain fseek could not take such an offset.
  return _fseeki64(f, static_cast<__int64>(offset), SEEK_SET) == 0;
}

}  // namespace korvel::platform
