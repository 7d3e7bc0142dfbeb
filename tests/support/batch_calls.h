// The calls the cross-checks make: every seed of the fuzz corpus and
// every call that the test tables spell out with literal arguments. Read
// by the Windows batch (tests/windows/make_batch.cpp) and the test of
// threads with sessions of their own.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "frame/catalogue.h"
#include "support/harness.h"

namespace korvel_batch {

namespace fs = std::filesystem;

struct Call {
  std::string name;
  std::vector<std::string> args;
  bool operator<(const Call& o) const { return std::tie(name, args) < std::tie(o.name, o.args); }
};

// A seed, as the fuzz target reads it.
inline bool read_seed(const fs::path& file, Call& call) {
  std::ifstream in(file, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  korvel_harness::Seed seed = korvel_harness::read_seed(data);
  if (!seed.entry) return false;
  call.name = std::string(seed.entry->name);
  for (auto a : seed.args) call.args.emplace_back(a);
  return true;
}

inline int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads the C++ string literal that starts at line[i] (a '"'), and any
// literals that follow it with only blanks between (they join); i ends
// past the last. False for a literal that does not close on the line.
inline bool read_literal(const std::string& line, std::size_t& i, std::string& out) {
  out.clear();
  for (;;) {
    ++i;  // the opening quote
    while (i < line.size() && line[i] != '"') {
      char c = line[i++];
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i >= line.size()) return false;
      char e = line[i++];
      switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'x': {
          int v = 0;
          while (i < line.size() && hex(line[i]) >= 0) v = v * 16 + hex(line[i++]);
          out += static_cast<char>(v & 0xFF);
          break;
        }
        default:
          if (e >= '0' && e <= '7') {
            int v = e - '0';
            for (int k = 0; k < 2 && i < line.size() && line[i] >= '0' && line[i] <= '7'; ++k)
              v = v * 8 + (line[i++] - '0');
            out += static_cast<char>(v & 0xFF);
          } else {
            out += e;  // \" \\ \'
          }
      }
    }
    if (i >= line.size()) return false;
    ++i;  // the closing quote
    std::size_t j = i;
    while (j < line.size() && line[j] == ' ') ++j;
    if (j >= line.size() || line[j] != '"') return true;
    i = j;
  }
}

inline bool word_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The calls of a test file: a catalogue name, then the string literals
// that follow it on its line up to the next catalogue name, the first of
// them taken as its arguments when there are enough. Which of them the
// test meant as the expected answer does not matter here: every call is
// one the platforms must answer alike.
inline void harvest(const fs::path& file, std::set<Call>& calls) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const korvel::CatalogueEntry* entry = nullptr;
    std::vector<std::string> literals;
    auto flush = [&] {
      if (entry && literals.size() >= static_cast<std::size_t>(entry->count)) {
        Call c{std::string(entry->name), {}};
        c.args.assign(literals.begin(), literals.begin() + entry->count);
        calls.insert(c);
      }
      literals.clear();
    };
    for (std::size_t i = 0; i < line.size();) {
      if (line[i] == '"') {
        std::string lit;
        if (!read_literal(line, i, lit)) break;
        literals.push_back(lit);
      } else if (line[i] == '/' && i + 1 < line.size() && line[i + 1] == '/') {
        break;
      } else if (word_char(line[i])) {
        std::size_t j = i;
        while (j < line.size() && word_char(line[j])) ++j;
        if (const auto* e = korvel::find_in_catalogue(std::string_view(line).substr(i, j - i))) {
          flush();
          entry = e;
        }
        i = j;
      } else {
        ++i;
      }
    }
    flush();
  }
}

// The seeds of a corpus directory, in name order.
inline std::vector<Call> read_seeds(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::vector<Call> calls;
  for (const auto& f : files) {
    Call c;
    if (read_seed(f, c)) calls.push_back(c);
  }
  return calls;
}

// The calls of every test file under dir (files named *_test.cpp).
inline void harvest_tests(const fs::path& dir, std::set<Call>& calls) {
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    std::string leaf = e.path().filename().string();
    if (e.is_regular_file() && leaf.size() > 9 && leaf.ends_with("_test.cpp")) harvest(e.path(), calls);
  }
}

}  // namespace korvel_batch
