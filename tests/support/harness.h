// Calls any export by name the way a host does, for the fuzz target and the
// junk-argument test: every argument sits in a heap block of exactly its size
// (so a read or write past it shows under AddressSanitizer), a small policy
// table keeps a call from waiting long or touching a file outside a scratch
// directory, and a box installed through the library's hook answers every
// message box at once.
#pragma once

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/call.h"
#include "frame/catalogue.h"
#include "korvel32.h"

namespace korvel_harness {

// ---- The policy table ----

enum class Rule {
  fixed,         // the argument is always `text`
  content_file,  // the argument's bytes become the file `text`; the argument is its name
  output_file,   // the argument is `text`, a name in the scratch directory
};

struct ArgPolicy {
  std::string_view name;  // catalogue name
  int pos;                // argument position, from 0
  Rule rule;
  std::string_view text;
};

// Every call goes through this table before it is made: the harness
// column of src/frame/arguments.tsv. A wait is kept short; readers get
// whatever the argument holds as the file they read (IMPREL's input file
// must exist, its size counts the records); writers name their files after
// one in the scratch directory.
constexpr Rule rule_of(std::string_view harness) {
  return harness.starts_with("file ") ? Rule::content_file
         : harness.starts_with("scratch ") ? Rule::output_file
                                           : Rule::fixed;
}
constexpr std::string_view text_of(std::string_view harness) { return harness.substr(harness.find(' ') + 1); }

struct ArgumentRow {
  std::string_view name;
  int pos;
  std::string_view harness;
};
inline constexpr ArgumentRow kArguments[] = {
#define KORVEL_ARGUMENT(FN, POS, NAME, HARNESS, NOTE) {#FN, POS, HARNESS},
#include "korvel/argument_rows.inc"
#undef KORVEL_ARGUMENT
};

constexpr std::size_t policy_count() {
  std::size_t n = 0;
  for (const ArgumentRow& a : kArguments) n += !a.harness.empty();
  return n;
}

constexpr std::array<ArgPolicy, policy_count()> policies() {
  std::array<ArgPolicy, policy_count()> out{};
  std::size_t i = 0;
  for (const ArgumentRow& a : kArguments)
    if (!a.harness.empty()) out[i++] = {a.name, a.pos, rule_of(a.harness), text_of(a.harness)};
  return out;
}
inline constexpr auto kPolicy = policies();

// Whether the function writes into its arguments, as the table says;
// every other function must leave them byte for byte as it found them.
inline bool writes_in_place(std::string_view name) {
  const korvel::CatalogueEntry* e = korvel::find_in_catalogue(name);
  return e && e->written != 0;
}

// ---- Message boxes ----

// The box the harness installs: it answers OK at once, so a sequence
// break goes on and no call waits for a user or ends the process.
inline int KORVEL32_CALL answer_ok_box(const char*, const char*, int) { return 1; }

// Installs that box in the library behind `handle` (a dlopen handle, or
// RTLD_DEFAULT for a program that exports the library's code).
inline void install_answering_box(void* handle) {
  using Setter = void(KORVEL32_CALL*)(int(KORVEL32_CALL*)(const char*, const char*, int));
  void* setter = dlsym(handle, "korvel_set_message_box");
  if (!setter) std::abort();  // a call could otherwise wait on a box
  reinterpret_cast<Setter>(setter)(answer_ok_box);
}

// ---- The scratch directory ----

// A fresh temporary directory that the process works in while this lives,
// so the file names of the policy table never leave it. Callers give
// absolute paths for anything of their own once it exists.
class ScratchDir {
 public:
  ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "korvel-harness-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    path_ = tmpl;
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

 private:
  std::filesystem::path path_;
  std::filesystem::path old_;
};

// ---- Arguments ----

// One argument: its text and terminator in a heap block of exactly that
// size (or more, where the policy gives room), and the text as passed.
class Block {
 public:
  Block(std::string_view text, std::size_t room = 0)
      : text_(text), size_(text.size() + 1 > room ? text.size() + 1 : room),
        p_(new char[size_]) {
    std::fill(p_.get(), p_.get() + size_, '\0');
    std::copy(text.begin(), text.end(), p_.get());
  }
  char* get() const { return p_.get(); }
  std::size_t size() const { return size_; }
  const std::string& text() const { return text_; }
  bool unchanged() const { return std::memcmp(p_.get(), text_.c_str(), text_.size() + 1) == 0; }
  bool terminated() const { return std::memchr(p_.get(), 0, size_) != nullptr; }

 private:
  std::string text_;
  std::size_t size_;
  std::unique_ptr<char[]> p_;
};

// The blocks for one call of `name`, after the policy table: fixed values
// replace the given ones and content files are written. A NUL inside a
// given text ends it, as it would for the host.
inline std::vector<Block> prepare(std::string_view name, const std::vector<std::string_view>& texts) {
  std::vector<Block> blocks;
  blocks.reserve(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::string_view t = texts[i].substr(0, texts[i].find('\0'));
    const korvel::CatalogueEntry* e = korvel::find_in_catalogue(name);
    std::size_t room = e && i < static_cast<std::size_t>(korvel::kMaxArgs) ? e->room[i] : 0;
    for (const auto& p : kPolicy) {
      if (p.name != name || p.pos != static_cast<int>(i)) continue;
      switch (p.rule) {
        case Rule::fixed:
        case Rule::output_file:
          t = p.text;
          break;
        case Rule::content_file: {
          std::ofstream(std::string(p.text), std::ios::binary | std::ios::trunc)
              .write(texts[i].data(), static_cast<std::streamsize>(texts[i].size()));
          t = p.text;
          break;
        }
      }
    }
    blocks.emplace_back(t, room);
  }
  return blocks;
}

// ---- Seeds ----

// A seed of the fuzz corpus: the function's name, then each argument after
// a NUL byte; arguments missing from the end are empty, extra ones are
// dropped. Null for a name that is no function of the table.
struct Seed {
  const korvel::CatalogueEntry* entry = nullptr;
  std::vector<std::string_view> args;
};

inline Seed read_seed(std::string_view data) {
  Seed seed;
  std::size_t end = data.find('\0');
  seed.entry = korvel::find_in_catalogue(data.substr(0, end));
  if (!seed.entry) return seed;
  std::string_view rest = end == std::string_view::npos ? std::string_view() : data.substr(end + 1);
  bool more = end != std::string_view::npos;
  for (int i = 0; i < seed.entry->count; ++i) {
    end = rest.find('\0');
    seed.args.push_back(more ? rest.substr(0, end) : std::string_view());
    more = more && end != std::string_view::npos;
    rest = more ? rest.substr(end + 1) : std::string_view();
  }
  return seed;
}

// ---- Resolving and calling ----

// The export `name` found through `handle` (a dlopen handle, or
// RTLD_DEFAULT for a program that links the library's code and exports
// it), provided it lives in the same object as `anchor`: an upper-case
// name is never taken from some other library.
inline void* resolve(void* handle, std::string_view name, const void* anchor) {
  void* fn = dlsym(handle, std::string(name).c_str());
  if (!fn) return nullptr;
  Dl_info at{}, home{};
  if (!dladdr(fn, &at) || !dladdr(anchor, &home) || at.dli_fbase != home.dli_fbase) return nullptr;
  return fn;
}

// Calls fn with the blocks as its arguments, as the host does.
inline const char* invoke(void* fn, const std::vector<Block>& a) {
  if (a.size() > 5) std::abort();
  char* args[5] = {};
  for (std::size_t i = 0; i < a.size(); ++i) args[i] = a[i].get();
  return korvel::call_export(fn, args, a.size());
}

// No answer of the library is this long; the largest buffer holds 2048 bytes.
inline constexpr std::size_t kAnswerBound = 4096;

// What went wrong with a call, or an empty text when nothing did: the
// answer must be null or a terminated text of bounded length inside the
// library (its buffers and constants), every argument must still be
// terminated inside its block, and functions that do not write in place
// must leave their arguments unchanged.
inline std::string check_call(std::string_view name, void* fn, const std::vector<Block>& args,
                              const char* answer) {
  std::string fault;
  if (answer) {
    Dl_info at{}, home{};
    if (!dladdr(answer, &at) || !dladdr(fn, &home) || at.dli_fbase != home.dli_fbase)
      fault += "answer points outside the library; ";
    else if (strnlen(answer, kAnswerBound) == kAnswerBound)
      fault += "answer is not terminated within " + std::to_string(kAnswerBound) + " bytes; ";
  }
  bool writer = writes_in_place(name);
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (!args[i].terminated())
      fault += "argument " + std::to_string(i + 1) + " lost its terminator; ";
    else if (!writer && !args[i].unchanged())
      fault += "argument " + std::to_string(i + 1) + " was changed; ";
  }
  return fault;
}

}  // namespace korvel_harness
