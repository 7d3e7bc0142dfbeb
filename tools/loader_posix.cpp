/*
 * Does the POSIX half of loading: shared libraries go through dlopen, dlsym and dladdr, and the
 * command's own file is read from /proc. A handle from either opening function is what symbol
 * takes. Failures come back as null or an empty string, never as an exception from the filesystem
 * calls given an error code.
 */
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <filesystem>

#include "loader.h"

namespace korvel_tool::loader {

namespace {
// The runtime name first: the one hosts load, and the one a system with
// only the runtime package installed has.
constexpr const char* kNames[] = {"libkorvel32.so.1", "libkorvel32.so"};
}

std::span<const char* const> library_names() { return kNames; }

void* open(const std::string& file, std::string& error) {
  void* h = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    // dlerror clears its message as it gives it, so it is asked once and kept.
    const char* why = dlerror();
    error = why ? why : "unknown error";
  }
  return h;
}

void* open_from_system(std::string& where) {
  void* h = dlopen(kNames[1], RTLD_NOW | RTLD_LOCAL);
  if (!h) return nullptr;
  where = kNames[1];
  // dladdr maps an address back to its file; without NUMPARAM to look up, the bare name stays.
  Dl_info info;
  if (void* sym = dlsym(h, "NUMPARAM"); sym && dladdr(sym, &info) && info.dli_fname)
    where = info.dli_fname;
  return h;
}

void* symbol(void* handle, const std::string& name) {
  dlerror();
  return dlsym(handle, name.c_str());
}

std::string self_path() {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

// dlopen searches the system's paths for a bare name.
std::string as_file_path(const std::string& path) {
  return path.find('/') == std::string::npos ? "./" + path : path;
}

void binary_stdio() {}

bool stdout_is_open() { return ::fcntl(STDOUT_FILENO, F_GETFD) != -1 || errno != EBADF; }

std::vector<std::string> utf8_arguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

std::string make_temp_dir(const std::string& prefix) {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::temp_directory_path(ec) / (prefix + "-XXXXXX");
  std::string tmpl = dir.string();
  // mkdtemp fills in the X's in place, so tmpl becomes the real name. Testing ec first keeps a
  // failed lookup from making the folder in the current directory.
  return !ec && mkdtemp(tmpl.data()) ? tmpl : std::string();
}

}  // namespace korvel_tool::loader
