// The library as a host finds it: loaded at run time, its functions found
// by exported name (session.h makes the calls).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace korvel_tool {

class Library {
 public:
  // Opens `path`, or when it is empty the library beside the command
  // (see candidate_paths). On failure, `error` says where it looked.
  static std::optional<Library> open(const std::string& path, std::string& error);

  // The places searched by default, in order, for a command at `exe`.
  static std::vector<std::string> candidate_paths(const std::string& exe);

  const std::string& path() const { return path_; }

  // The exported function of that exact name, or null.
  void* find(const std::string& name) const;

 private:
  Library(void* handle, std::string path) : handle_(handle), path_(std::move(path)) {}
  void* handle_;
  std::string path_;
};

}  // namespace korvel_tool
