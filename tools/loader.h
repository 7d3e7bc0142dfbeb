// The operating system's side of the korvel command: loading the library
// (dlopen and dlsym on Linux, LoadLibrary and GetProcAddress on Windows),
// standard input and output, a temporary folder (loader_posix.cpp,
// loader_windows.cpp). Everything else about loading is the same on both
// and lives in library.cpp.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace korvel_tool::loader {

// The library's file names, the usual one first.
std::span<const char* const> library_names();

// Opens the library file `file`; null with the system's reason in `error`.
void* open(const std::string& file, std::string& error);

// Opens the library by bare name through the system's own search, and
// tells in `where` the file it found; null when it finds none.
void* open_from_system(std::string& where);

// The exported function `name` of the library `handle`, or null.
void* symbol(void* handle, const std::string& name);

// The running command's own file, or empty when it cannot be told.
std::string self_path();

// A name given on the command line means a file, never a search of the
// system's paths: a bare name is made relative to the current directory.
std::string as_file_path(const std::string& path);

// Standard input and output carry bytes as they are (no line-end
// translation), so that batch output is the same on every system; a
// console shows the command's UTF-8 as such.
void binary_stdio();

// False when the process was started with its standard output closed.
bool stdout_is_open();

// The command line in UTF-8, as the command reads it everywhere (Windows
// hands a program its arguments in the ANSI code page).
std::vector<std::string> utf8_arguments(int argc, char** argv);

// A new folder of the process's own in the system's temporary folder, its
// name starting with `prefix`; empty when none can be made.
std::string make_temp_dir(const std::string& prefix);

}  // namespace korvel_tool::loader
