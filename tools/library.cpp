#include "library.h"

#include <algorithm>
#include <filesystem>

#include "loader.h"

#ifndef KORVEL_INSTALL_LIBDIR
#define KORVEL_INSTALL_LIBDIR "lib"
#endif

namespace korvel_tool {
namespace {

namespace fs = std::filesystem;

}  // namespace

std::vector<std::string> Library::candidate_paths(const std::string& exe) {
  std::vector<std::string> dirs;
  if (!exe.empty()) {
    fs::path bin = fs::path(exe).parent_path();
    dirs.push_back(bin.string());                                   // beside it
    dirs.push_back((bin / ".." / "src").lexically_normal().string());  // build tree
    dirs.push_back((bin / ".." / KORVEL_INSTALL_LIBDIR).lexically_normal().string());
    std::vector<std::string> libs;  // ../lib, ../lib64, ../lib32, ...
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(bin / "..", ec)) {
      std::string leaf = e.path().filename().string();
      if (leaf.rfind("lib", 0) == 0 && e.is_directory(ec))
        libs.push_back(e.path().lexically_normal().string());
    }
    std::sort(libs.begin(), libs.end());
    dirs.insert(dirs.end(), libs.begin(), libs.end());
  }
  std::vector<std::string> paths;
  for (const auto& d : dirs)
    for (const char* n : loader::library_names()) {
      std::string p = (fs::path(d) / n).string();
      if (std::find(paths.begin(), paths.end(), p) == paths.end()) paths.push_back(p);
    }
  return paths;
}

std::optional<Library> Library::open(const std::string& path, std::string& error) {
  // The handle stays open for the life of the process: the library keeps
  // state between calls, and tables it allocates stay reachable.
  if (!path.empty()) {
    std::string file = loader::as_file_path(path), why;
    void* h = loader::open(file, why);
    if (!h) {
      error = "cannot load " + path + ": " + why;
      return std::nullopt;
    }
    return Library(h, file);
  }
  std::vector<std::string> tried = candidate_paths(loader::self_path());
  for (const auto& p : tried) {
    std::error_code ec;
    if (!fs::exists(p, ec)) continue;
    std::string why;
    if (void* h = loader::open(p, why)) return Library(h, p);
    error = "cannot load " + p + ": " + why;
    return std::nullopt;
  }
  // Last, the system's own search (an install into a standard prefix).
  std::string where;
  if (void* h = loader::open_from_system(where)) return Library(h, where);
  error = std::string("cannot find ") + loader::library_names()[0] + "; looked in:";
  for (const auto& p : tried) error += "\n  " + p;
  error += "\n  and the system's library path\n(name one with --lib PATH)";
  return std::nullopt;
}

void* Library::find(const std::string& name) const { return loader::symbol(handle_, name); }

}  // namespace korvel_tool
