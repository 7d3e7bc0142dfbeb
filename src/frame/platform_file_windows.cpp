// File identity, size and positioning on Windows.
#include <io.h>
#include <windows.h>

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

std::uint64_t join(DWORD high, DWORD low) {
  return (static_cast<std::uint64_t>(high) << 32) | low;
}

}  // namespace

std::optional<FileStamp> file_stamp(std::FILE* f) {
  intptr_t os = _get_osfhandle(_fileno(f));
  BY_HANDLE_FILE_INFORMATION info;
  HANDLE h = reinterpret_cast<HANDLE>(os);
  // Only a file on disk keeps what it holds between two reads (not a pipe).
  if (os == -1 || GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info))
    return std::nullopt;
  FileStamp s;
  s.device = info.dwVolumeSerialNumber;
  s.inode = join(info.nFileIndexHigh, info.nFileIndexLow);
  s.size = join(info.nFileSizeHigh, info.nFileSizeLow);
  s.mtime_ns = filetime_ns(info.ftLastWriteTime);
  return s;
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
