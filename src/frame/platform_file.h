// What the file functions need of the system beyond the C library: who a
// file is and whether it changed, what kind of file a name is, opening
// for reading without waiting on a pipe or a device, opening for writing
// never through a link, writes that go straight to the system and a file
// cut back to its last whole record, its size by name, and a seek that
// reaches past 2 GiB everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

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

// A link is a symbolic link (on Windows, any reparse point); only the
// functions that do not follow a name's last component tell it.
enum class FileKind { missing, regular, directory, fifo, device, link, other };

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

// Files opened for writing by name never go through a link that is the
// name's last component, so that a link planted under the name of a file
// the library writes cannot turn the write against the file it leads to;
// the links among the folders above it are followed. Null, as for
// open_regular, with the error or with the kind (link) of the name.

// Creates a new empty regular file with the mode ("wb", "w+b", "a+b"). A
// regular file of that name is removed first, never emptied, so that a
// file this call did not create (another name may lead to it) keeps its
// bytes; a name that is a link or any other kind of file is refused and
// left as it is.
Opened create_fresh(const char* name, const char* mode);

// Opens a file to append with the mode ("a+b"), creating it when the name
// leads to none; `created` tells which.
struct Appending {
  Opened opened;
  bool created = false;
};
Appending open_to_append(const char* name, const char* mode);

// Who a file is: the same for every name that leads to it, another for
// any other file that exists at the same time.
struct FileId {
  std::uint64_t device = 0;
  std::uint64_t index = 0;
  bool operator==(const FileId&) const = default;
};

// Who the open file is; nullopt when the system cannot tell.
std::optional<FileId> file_id(std::FILE* f);

// Who the file is that the name leads to now (links followed); nullopt
// when it leads to none, the system's error number in error then.
std::optional<FileId> file_id(const char* name, int& error);

// The name as it reads from any working folder, so that it leads to the
// same file after the process has moved to another; the name itself when
// the working folder cannot be told.
std::string absolute_name(const char* name);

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
