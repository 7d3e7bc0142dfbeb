#include "library.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <type_traits>

#include "frame/call.h"
#include "frame/catalogue.h"
#include "loader.h"

#ifndef KORVEL_INSTALL_LIBDIR
#define KORVEL_INSTALL_LIBDIR "lib"
#endif

namespace korvel_tool {
namespace {

namespace fs = std::filesystem;


std::string count_text(int n) {
  return std::to_string(n) + (n == 1 ? " argument" : " arguments");
}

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

std::optional<int> Library::numparam(const std::string& name) const {
  if (auto known = counts_.find(name); known != counts_.end()) return known->second;
  void* fn = find("NUMPARAM");
  if (!fn) return std::nullopt;
  Answer a = call(fn, {name});
  if (a.null || a.bytes.size() != 1 || a.bytes[0] < '0' || a.bytes[0] > '5') return std::nullopt;
  return counts_[name] = a.bytes[0] - '0';
}

Answer Library::call(void* fn, const std::vector<std::string>& args) {
  ArgumentBlocks blocks;
  const char* r = blocks.call(fn, args);
  // Copy at once: the answer lives in a buffer the next call may reuse.
  return r ? Answer{false, std::string(r)} : Answer{true, {}};
}

const char* ArgumentBlocks::call(void* fn, const std::vector<std::string>& args) {
  if (args.size() > 5) return nullptr;  // refused by the count check before this
  char* argv[5] = {};
  for (std::size_t i = 0; i < args.size(); ++i) {
    Block& b = blocks_[i];
    const std::string& a = args[i];
    std::size_t need = std::max(a.size() + 1, kMinArgumentBlock);
    if (b.bytes.size() < need) b.bytes.resize(need, '\0');
    // Only the bytes the last text used can be other than zero.
    std::memcpy(b.bytes.data(), a.c_str(), a.size() + 1);
    if (b.used > a.size() + 1) std::memset(b.bytes.data() + a.size() + 1, 0, b.used - a.size() - 1);
    b.used = a.size() + 1;
    argv[i] = b.bytes.data();
  }
  const char* r = korvel::call_export(fn, argv, args.size());
  // A function that wrote into a block may have written anywhere in it:
  // the next call clears all of it.
  for (std::size_t i = 0; i < args.size(); ++i) {
    Block& b = blocks_[i];
    if (std::memcmp(b.bytes.data(), args[i].c_str(), args[i].size() + 1) != 0)
      b.used = b.bytes.size();
  }
  return r;
}

std::optional<Library::Checked> Library::checked() const {
  Checked c;
  // The pointers' types are the header's: the interface's functions are
  // C functions of the platform's default convention.
  auto get = [this](auto& field, const char* name) {
    field = reinterpret_cast<std::remove_reference_t<decltype(field)>>(find(name));
    return field != nullptr;
  };
  if (!get(c.session_new, "korvel_session_new") || !get(c.session_free, "korvel_session_free") ||
      !get(c.call, "korvel_call") || !get(c.reason, "korvel_reason") ||
      !get(c.status_name, "korvel_status_name"))
    return std::nullopt;
  return c;
}

std::optional<CheckedSession> CheckedSession::open(const Library& lib, std::string& error) {
  std::optional<Library::Checked> api = lib.checked();
  if (!api) {
    error = lib.path() + " has no checked interface (korvel_call): --check needs version 1.1 or later";
    return std::nullopt;
  }
  korvel_session* s = api->session_new();
  if (!s) {
    error = "no session: out of memory";
    return std::nullopt;
  }
  return CheckedSession(*api, s);
}

CheckedSession::~CheckedSession() {
  if (s_) api_.session_free(s_);
}

int CheckedSession::call(const std::string& name, const std::vector<std::string>& args,
                         Answer& answer, std::string& reason) {
  const char* argv[5] = {};
  std::size_t n = std::min<std::size_t>(args.size(), 5);
  for (std::size_t i = 0; i < n; ++i) argv[i] = args[i].c_str();
  std::size_t len = 0;
  // More than five arguments is a wrong count for every function: pass
  // the count as given and let the interface say so.
  int status = api_.call(s_, name.c_str(), argv, args.size() > 5 ? args.size() : n, out_.data(),
                         out_.size(), &len);
  if (status == KORVEL_OUTPUT_TOO_SMALL && len > out_.size()) {
    out_.resize(len);
    status = api_.call(s_, name.c_str(), argv, n, out_.data(), out_.size(), &len);
  }
  if (status == KORVEL_OK) reason.clear();
  else reason = api_.reason(s_);
  answer.null = status == KORVEL_NULL_ANSWER;
  const bool answered = status != KORVEL_NO_SUCH_FUNCTION && status != KORVEL_WRONG_ARG_COUNT &&
                        status != KORVEL_OUTPUT_TOO_SMALL && status != KORVEL_NULL_ANSWER;
  answer.bytes.assign(out_.data(), answered ? len : 0);
  return status;
}

std::string CallResult::message() const {
  switch (status) {
    case Status::ok: return {};
    case Status::unknown: return "unknown function " + name + " (korvel --list shows the names)";
    case Status::not_exported:
      return name + " is in the catalogue but not exported by this library";
    case Status::wrong_count:
      return name + " takes " + count_text(expected) + ", " + std::to_string(given) + " given";
    case Status::no_count: return "NUMPARAM gave no argument count for " + name;
  }
  return {};
}

Resolved resolve(const Library& lib, std::string_view name) {
  Resolved r;
  r.name = std::string(name);
  for (char& c : r.name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // Only catalogue names: dlsym on the handle also sees the library's
  // dependencies (the C library), whose functions are no calls to make.
  if (!korvel::find_in_catalogue(r.name)) {
    r.status = CallResult::Status::unknown;
    return r;
  }
  r.fn = lib.find(r.name);
  if (!r.fn) {
    r.status = CallResult::Status::not_exported;
    return r;
  }
  std::optional<int> n = lib.numparam(r.name);
  if (!n) {
    r.status = CallResult::Status::no_count;
    return r;
  }
  r.count = *n;
  return r;
}

CallResult check_count(const Resolved& res, int given) {
  CallResult r;
  r.status = res.status;
  r.name = res.name;
  r.given = given;
  if (r.status == CallResult::Status::ok && res.count != given) {
    r.status = CallResult::Status::wrong_count;
    r.expected = res.count;
  }
  return r;
}

CallResult checked_call(const Library& lib, std::string_view name,
                        const std::vector<std::string>& args) {
  Resolved res = resolve(lib, name);
  CallResult r = check_count(res, static_cast<int>(args.size()));
  if (r.status == CallResult::Status::ok) r.answer = Library::call(res.fn, args);
  return r;
}

}  // namespace korvel_tool
