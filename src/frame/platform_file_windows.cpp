// File identity, kinds, writes and positioning on Windows.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "frame/platform_file.h"

namespace korvel::platform {
namespace {

// FILETIME counts 100-nanosecond steps.
std::int64_t filetime_ns(const FILETIME& t) {
  ULARGE_INTEGER u;
  u.LowPart = t.dwLowDateTime;
  u.HighPart = t.dwHighDateTime;
  return static_cast<std::int64_t>(u.QuadPart) * 100;
}

std::int64_t filetime_ns(const LARGE_INTEGER& t) { return static_cast<std::int64_t>(t.QuadPart) * 100; }

std::uint64_t join(DWORD high, DWORD low) {
  return (static_cast<std::uint64_t>(high) << 32) | low;
}

HANDLE handle_of(std::FILE* f) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(f)));
}

FileKind kind_of_handle(HANDLE h) {
  switch (GetFileType(h)) {
    case FILE_TYPE_DISK: return FileKind::regular;
    case FILE_TYPE_PIPE: return FileKind::fifo;
    case FILE_TYPE_CHAR: return FileKind::device;
    default: return FileKind::other;
  }
}

// The C library's error number for a system error, as its own calls map it.
int errno_of(DWORD e) {
  switch (e) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_INVALID_NAME:
      return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_CURRENT_DIRECTORY:
      return EACCES;
    default:
      return EINVAL;
  }
}

// The name's own kind, a reparse point (a symbolic link, a junction) not
// followed; missing when it cannot be found.
FileKind kind_here(const char* name) {
  DWORD attributes = GetFileAttributesA(name);
  if (attributes == INVALID_FILE_ATTRIBUTES) return FileKind::missing;
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return FileKind::link;
  return attributes & FILE_ATTRIBUTE_DIRECTORY ? FileKind::directory : FileKind::regular;
}

// The access of a stdio mode, as fopen gives it.
DWORD access_of(const char* mode) {
  return std::strchr(mode, '+') ? GENERIC_READ | GENERIC_WRITE : GENERIC_WRITE;
}

// Opens the name itself, a reparse point included, never what it leads
// to. The sharing is the C library's own for fopen.
HANDLE open_here(const char* name, const char* mode, DWORD disposition) {
  return CreateFileA(name, access_of(mode), FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// A failed open of the name: refused as a link when the name is one.
Opened failed_open(const char* name, DWORD error) {
  Opened o;
  if (kind_here(name) == FileKind::link) o.kind = FileKind::link;
  else o.error = errno_of(error);
  return o;
}

// The stream of a handle just opened; a reparse point (what the name
// itself is, opened as such) is refused.
Opened stream_of(HANDLE h, const char* mode) {
  Opened o;
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
      (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    o.kind = FileKind::link;
    CloseHandle(h);
    return o;
  }
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), mode[0] == 'a' ? _O_APPEND : 0);
  if (fd < 0) {
    o.error = errno ? errno : EMFILE;
    CloseHandle(h);
    return o;
  }
  _setmode(fd, _O_BINARY);
  if (!(o.file = _fdopen(fd, mode))) {
    o.error = errno ? errno : EMFILE;
    _close(fd);
  }
  return o;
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
    error = e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? ENOENT : EACCES;
    return FileKind::missing;
  }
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
    o.error = errno ? errno : ENOENT;
    return o;
  }
  o.kind = kind_of_handle(handle_of(f));
  if (o.kind == FileKind::regular) o.file = f;
  else std::fclose(f);
  return o;
}

Opened create_fresh(const char* name, const char* mode) {
  FileKind here = kind_here(name);
  if (here != FileKind::missing && here != FileKind::regular) {
    Opened o;
    o.kind = here;
    return o;
  }
  if (here == FileKind::regular && !DeleteFileA(name)) {
    DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) return failed_open(name, error);
  }
  // CREATE_NEW: whatever took the name since (a link included) is not opened.
  HANDLE h = open_here(name, mode, CREATE_NEW);
  if (h == INVALID_HANDLE_VALUE) return failed_open(name, GetLastError());
  Opened o = stream_of(h, mode);
  // A device name ("NUL.aud" is the null device) is no file of the run's.
  if (o.file && kind_of_handle(handle_of(o.file)) != FileKind::regular) {
    o.kind = kind_of_handle(handle_of(o.file));
    std::fclose(o.file);
    o.file = nullptr;
  }
  return o;
}

Appending open_to_append(const char* name, const char* mode) {
  Appending a;
  HANDLE h = open_here(name, mode, OPEN_EXISTING);
  DWORD error = h == INVALID_HANDLE_VALUE ? GetLastError() : 0;
  if (error == ERROR_FILE_NOT_FOUND) {
    h = open_here(name, mode, CREATE_NEW);
    error = h == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    a.created = !error;
  }
  if (error) a.opened = failed_open(name, error);
  else a.opened = stream_of(h, mode);
  return a;
}

std::optional<FileId> file_id(std::FILE* f) {
  BY_HANDLE_FILE_INFORMATION info;
  HANDLE h = handle_of(f);
  if (h == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(h, &info)) return std::nullopt;
  return FileId{info.dwVolumeSerialNumber, join(info.nFileIndexHigh, info.nFileIndexLow)};
}

std::optional<FileId> file_id(const char* name, int& error) {
  // Opened for no access at all, only to ask who the file is; any
  // sharing, so that it never stands in the way of the file's own users.
  HANDLE h = CreateFileA(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    error = errno_of(GetLastError());
    return std::nullopt;
  }
  BY_HANDLE_FILE_INFORMATION info;
  bool known = GetFileInformationByHandle(h, &info);
  if (!known) error = errno_of(GetLastError());
  CloseHandle(h);
  if (!known) return std::nullopt;
  return FileId{info.dwVolumeSerialNumber, join(info.nFileIndexHigh, info.nFileIndexLow)};
}

std::string absolute_name(const char* name) {
  DWORD size = GetFullPathNameA(name, 0, nullptr, nullptr);
  if (size == 0) return name;
  std::string full(size, '\0');
  DWORD len = GetFullPathNameA(name, size, full.data(), nullptr);
  if (len == 0 || len >= size) return name;
  full.resize(len);
  return full;
}

int write_all(std::FILE* f, const void* data, std::size_t size) {
  int fd = _fileno(f);
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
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
  return _fseeki64(f, static_cast<__int64>(offset), SEEK_SET) == 0;
}

}  // namespace korvel::platform
