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

// The path the system has for an open file or folder, every link on the
// way resolved; empty when it cannot tell.
std::string final_path(HANDLE h) {
  std::string path(MAX_PATH, '\0');
  for (int tries = 0; tries < 2; ++tries) {
    DWORD n = GetFinalPathNameByHandleA(h, path.data(), static_cast<DWORD>(path.size()), 0);
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.assign(n + 1, '\0');
  }
  return {};
}

// The name with every component in its long form, as the system's paths
// show it; the name itself when it cannot be told.
std::string long_name(const std::string& name) {
  DWORD n = GetLongPathNameA(name.c_str(), nullptr, 0);
  if (n == 0) return name;
  std::string full(n, '\0');
  DWORD len = GetLongPathNameA(name.c_str(), full.data(), n);
  if (len == 0 || len >= n) return name;
  full.resize(len);
  return full;
}

// Whether the name leads to the open file h directly, through no link in
// its last component: the file must be found under that component in the
// folder the name's folder resolves to (which may be a link itself). A
// reparse point opened as such always passes; this catches the links the
// system follows without telling (under wine, a unix symbolic link looks
// like the file it leads to, and deleting it deletes that file). True
// when the system cannot tell.
bool reached_directly(HANDLE h, const char* name) {
  std::string full = long_name(absolute_name(name));
  std::size_t cut = full.find_last_of("\\/");
  if (cut == std::string::npos) return true;
  std::string folder = full.substr(0, cut + 1);
  HANDLE d = CreateFileA(folder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (d == INVALID_HANDLE_VALUE) return true;
  std::string want = final_path(d);
  CloseHandle(d);
  std::string got = final_path(h);
  if (want.empty() || got.empty()) return true;
  if (want.back() != '\\') want += '\\';
  want += full.substr(cut + 1);
  return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, want.data(), static_cast<int>(want.size()),
                        got.data(), static_cast<int>(got.size())) == CSTR_EQUAL;
}

// Whether the open file is a link: a reparse point, or a file the name
// reaches only through a link the system followed.
bool is_link(HANDLE h, const char* name) {
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(h) != FILE_TYPE_DISK) return false;
  if (GetFileInformationByHandle(h, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return true;
  return !reached_directly(h, name);
}

// A failed open of the name: refused as a link when the name is one, or
// when it is taken and yet leads to nothing (a link that leads nowhere,
// which wine shows as missing).
Opened failed_open(const char* name, DWORD error) {
  Opened o;
  FileKind here = kind_here(name);
  bool taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
  if (here == FileKind::link || (taken && here == FileKind::missing)) o.kind = FileKind::link;
  else o.error = errno_of(error);
  return o;
}

// The stream of a handle just opened.
Opened stream_of(HANDLE h, const char* mode) {
  Opened o;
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

// Removes the regular file the name leads to directly, by a handle of
// its own, so that what is removed is what was looked at; a link is
// refused and left as it is. Answers the error or the kind link as
// create_fresh does; neither when the name is free.
Opened remove_regular(const char* name) {
  Opened o;
  HANDLE h = CreateFileA(name, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) o = failed_open(name, error);
    return o;
  }
  FILE_DISPOSITION_INFO remove = {TRUE};
  if (is_link(h, name)) o.kind = FileKind::link;
  else if (!SetFileInformationByHandle(h, FileDispositionInfo, &remove, sizeof remove))
    o.error = errno_of(GetLastError());
  CloseHandle(h);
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

Opened create_fresh(const char* name, const char* mode) {
  FileKind here = kind_here(name);
  if (here != FileKind::missing && here != FileKind::regular) {
    Opened o;
    o.kind = here;
    return o;
  }
  if (here == FileKind::regular) {
    Opened removed = remove_regular(name);
    if (removed.error || removed.kind != FileKind::regular) return removed;
  }
  // CREATE_NEW: whatever took the name since (a link included) is not opened.
  HANDLE h = open_here(name, mode, CREATE_NEW);
  if (h == INVALID_HANDLE_VALUE) return failed_open(name, GetLastError());
  // A device name ("NUL.aud" is the null device) is no file of the run's.
  if (FileKind kind = kind_of_handle(h); kind != FileKind::regular) {
    CloseHandle(h);
    Opened o;
    o.kind = kind;
    return o;
  }
  return stream_of(h, mode);
}

Appending open_to_append(const char* name, const char* mode) {
  Appending a;
  HANDLE h = open_here(name, mode, OPEN_EXISTING);
  DWORD error = h == INVALID_HANDLE_VALUE ? GetLastError() : 0;
  if (error == ERROR_FILE_NOT_FOUND) {
    h = open_here(name, mode, CREATE_NEW);
    error = h == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    a.created = !error;
  } else if (!error && is_link(h, name)) {
    CloseHandle(h);
    a.opened.kind = FileKind::link;
    return a;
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
