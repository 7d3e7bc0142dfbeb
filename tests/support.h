// Helpers shared by the test files.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "korvel32.h"

namespace korvel_test {

// An argument in a heap block of exactly its size (text and terminator),
// so a read or write past its end shows under AddressSanitizer. It also
// serves the functions that write into their argument.
class Arg {
 public:
  explicit Arg(std::string_view text) : size_(text.size()), p_(new char[text.size() + 1]) {
    std::memcpy(p_.get(), text.data(), text.size());
    p_[text.size()] = '\0';
  }
  operator char*() const { return p_.get(); }
  char* get() const { return p_.get(); }
  std::string str() const { return std::string(p_.get()); }

 private:
  std::size_t size_;
  std::unique_ptr<char[]> p_;
};

// An answer as a string, with a null answer told apart.
inline std::string answer(const char* p) { return p ? std::string(p) : std::string("<null>"); }

}  // namespace korvel_test
