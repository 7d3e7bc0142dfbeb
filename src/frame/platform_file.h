// What the file functions need of the system beyond the C library: who a
// file is and whether it changed, what kind of file a name is, opening
// for reading without waiting on a pipe or a device, writes that go
// straight to the system and a file cut back to its last whole record,
// its size by name, and a seek that reaches past 2 GiB everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace korvel::platform {

// The identity, size, modification time and change time (nanoseconds) of
// an open file: when all of them match, the file has not changed between
// reads, except within the timestamps' granularity. The change time moves
// with every write and every setting of the modification time, so a
// rewrite whose modification time is set back still shows.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t mtime_ns = 0;
  std::int64_t ctime_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of an open regular file; nullopt for any other kind of file
// or when the system cannot tell.
std::optional<FileStamp> file_stamp(std::FILE* f);

// The clock the file system stamps its files with, on the stamps' scale.
std::int64_t file_clock_ns();

enum class FileKind { missing, regular, directory, fifo, device, other };

// What a kind of file is called in a reason ("a directory").
const char* kind_name(FileKind kind);

// What the name is (links followed); missing when it cannot be found, the
// system's error number in error then.
FileKind kind_of(const char* name, int& error);

// A file opened for reading: the stream of a regular file; otherwise null
// with either the system's error number or the kind of file it is. A
// FIFO without a writer or a device is never waited on.
struct Opened {
  std::FILE* file = nullptr;
  int error = 0;                       // when it could not be opened
  FileKind kind = FileKind::regular;   // when it is not a regular file
};
Opened open_regular(const char* name, const char* mode);

// Writes all the bytes at the file's position (at its end for a file
// opened to append) straight to the system, past the stream's buffer, so
// that nothing of them waits in memory; 0, or the system's error number.
// The stream itself is not used to write such a file.
int write_all(std::FILE* f, const void* data, std::size_t size);

// Cuts a regular file back to size bytes and puts its position there; 0,
// or the system's error number. A file of any other kind is left alone.
int cut_back(std::FILE* f, std::uint64_t size);

// The size in bytes of the file of that name; nullopt when it cannot be
// found or is not a regular file.
std::optional<std::uint64_t> file_size(const char* name);

// Moves the file position to an offset from the start; false on failure.
bool seek_to(std::FILE* f, std::uint64_t offset);

}  // namespace korvel::platform
