// What the file functions need of the system beyond the C library: who a
// file is and whether it changed, its size by name, and a seek that
// reaches past 2 GiB everywhere.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

namespace korvel::platform {

// The identity, size and modification time (nanoseconds) of an open
// file: when all of them match, the file has not changed between reads.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t mtime_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of an open regular file; nullopt for any other kind of file
// or when the system cannot tell.
std::optional<FileStamp> file_stamp(std::FILE* f);

// The size in bytes of the file of that name; nullopt when it cannot be
// found or is not a regular file.
std::optional<std::uint64_t> file_size(const char* name);

// Moves the file position to an offset from the start; false on failure.
bool seek_to(std::FILE* f, std::uint64_t offset);

}  // namespace korvel::platform
