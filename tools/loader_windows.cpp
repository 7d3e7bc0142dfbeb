#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "loader.h"

namespace korvel_tool::loader {

namespace {

constexpr const char* kNames[] = {"Korvel32.dll"};

std::string system_message(DWORD code) {
  char text[512] = {};
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           code, 0, text, sizeof text, nullptr);
  while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == ' ')) text[--n] = 0;
  return n ? std::string(text) + " (error " + std::to_string(code) + ")"
           : "error " + std::to_string(code);
}

std::string module_file(HMODULE m) {
  char path[MAX_PATH * 4];
  DWORD n = GetModuleFileNameA(m, path, sizeof path);
  return n > 0 && n < sizeof path ? std::string(path, n) : std::string();
}

}  // namespace

std::span<const char* const> library_names() { return kNames; }

void* open(const std::string& file, std::string& error) {
  // No error dialog of the system's own for a file that is not a DLL.
  UINT old_mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE h = LoadLibraryA(file.c_str());
  DWORD code = GetLastError();
  SetErrorMode(old_mode);
  if (!h) error = system_message(code);
  return reinterpret_cast<void*>(h);
}

void* open_from_system(std::string& where) {
  HMODULE h = LoadLibraryA(kNames[0]);
  if (h) where = module_file(h);
  return reinterpret_cast<void*>(h);
}

void* symbol(void* handle, const std::string& name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name.c_str()));
}

std::string self_path() { return module_file(nullptr); }

// LoadLibrary searches the system's paths for a bare name, and wants
// backslashes in a path.
std::string as_file_path(const std::string& path) {
  std::string p = path;
  for (char& c : p)
    if (c == '/') c = '\\';
  return p.find_first_of("\\:") == std::string::npos ? ".\\" + p : p;
}

void binary_stdio() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  SetConsoleOutputCP(CP_UTF8);  // no effect when the output is not a console
}

bool stdout_is_open() { return _get_osfhandle(_fileno(stdout)) != -1; }

std::vector<std::string> utf8_arguments(int argc, char** argv) {
  int n = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &n);
  if (!wide || n != argc) {
    if (wide) LocalFree(wide);
    return std::vector<std::string>(argv, argv + argc);
  }
  std::vector<std::string> words;
  for (int i = 0; i < n; ++i) {
    int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string w(size > 0 ? static_cast<std::size_t>(size) : 1, '\0');
    if (size > 0) WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, w.data(), size, nullptr, nullptr);
    w.resize(std::strlen(w.c_str()));
    words.push_back(std::move(w));
  }
  LocalFree(wide);
  return words;
}

std::string make_temp_dir(const std::string& prefix) {
  char base[MAX_PATH + 1];
  DWORD n = GetTempPathA(sizeof base, base);
  if (n == 0 || n > MAX_PATH) return {};
  // A name no other process takes: this one's id and a count, tried
  // until the system makes a folder that was not there.
  for (unsigned k = 0; k < 1000; ++k) {
    std::string dir = std::string(base, n) + prefix + "-" + std::to_string(GetCurrentProcessId()) +
                      "-" + std::to_string(k);
    if (CreateDirectoryA(dir.c_str(), nullptr)) return dir;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
  }
  return {};
}

}  // namespace korvel_tool::loader
