// Every export of the built library, loaded by name as a host loads it, is
// called with a fixed table of junk arguments: each junk text in every
// argument at once, and in each position alone with plain values around it.
// Arguments sit in blocks of exactly their size, so under AddressSanitizer
// any read or write past an argument fails the test; the harness checks the
// answer and that arguments not written in place are unchanged.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "frame/catalogue.h"
#include "support/harness.h"

namespace {

struct Export {
  std::string name;
  int count;
  void* fn;
};

// Test names carry the parameter's printed form: the name alone.
void PrintTo(const Export& e, std::ostream* os) { *os << e.name; }

void* library() {
  static void* lib = [] {
    void* h = dlopen(KORVEL_LIB_PATH, RTLD_NOW | RTLD_LOCAL);
    if (h) korvel_harness::install_answering_box(h);
    return h;
  }();
  return lib;
}

// The catalogue entries that the library exports, in catalogue order.
std::vector<Export> exports() {
  std::vector<Export> found;
  void* lib = library();
  if (!lib) return found;
  void* anchor = dlsym(lib, "NUMPARAM");
  if (!anchor) return found;
  for (const auto& e : korvel::catalogue())
    if (void* fn = korvel_harness::resolve(lib, e.name, anchor))
      found.push_back({std::string(e.name), e.count, fn});
  return found;
}

std::string every_byte() {
  std::string s;
  for (int c = 1; c <= 0xFF; ++c) s += static_cast<char>(c);
  return s;
}

std::string letters(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
  return s;
}

const std::vector<std::string>& junk() {
  static const std::vector<std::string> table = {
      "",
      std::string(600, '9'),
      every_byte(),
      "(",
      letters(5000),
      " ",
      std::string(4096, ' '),
      "-1",
      "99999",                     // the largest count Atoi reads
      "2147483648",                // just past a 32-bit int
      "-99999999999999999999",     // past any integer
      "1e308",
      "nan",
      "%s%n%s%n",                  // in case anything formats with it
      std::string(300, ';'),       // separators only
      std::string(300, '"'),       // quotes only
      std::string(200, '*'),
      "99/99/9999",
      "00/00/0000",
      std::string(1, '\xFF'),
      std::string(512, '\xE7'),    // accented lower case, for the case tables
      std::string(512, '0') + "1",
      "ZZZ.ZZ9,99" + std::string(600, 'Z'),
  };
  return table;
}

// What a junk argument's neighbours hold: a small number, read by any
// count, index or digit field.
constexpr std::string_view kPlain = "1";

}  // namespace

// Present when a sanitizer is linked in: it runs this before it ends the
// process, so a sanitizer report says which call it came from.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

std::string current_call;

void name_current_call() { std::fprintf(stderr, "\nthe failing call: %s\n", current_call.c_str()); }

class JunkArguments : public ::testing::TestWithParam<Export> {
 protected:
  void SetUp() override {
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(name_current_call);
  }

  void call(const std::vector<std::string_view>& texts, const std::string& what) {
    const Export& e = GetParam();
    current_call = e.name + " with " + what;
    auto args = korvel_harness::prepare(e.name, texts);
    const char* answer = korvel_harness::invoke(e.fn, args);
    std::string fault = korvel_harness::check_call(e.name, e.fn, args, answer);
    EXPECT_TRUE(fault.empty()) << current_call << ": " << fault;
  }

  korvel_harness::ScratchDir scratch_;
};

TEST(JunkArgumentsLibrary, LoadsAndExports) {
  ASSERT_NE(library(), nullptr) << dlerror();
  EXPECT_FALSE(exports().empty());
}

TEST_P(JunkArguments, InEveryPosition) {
  const Export& e = GetParam();
  const auto& table = junk();
  for (std::size_t j = 0; j < table.size(); ++j) {
    std::string which = "junk #" + std::to_string(j) + " (" +
                        std::to_string(table[j].size()) + " bytes)";
    call(std::vector<std::string_view>(e.count, table[j]), which + " in every argument");
    if (e.count < 2) continue;
    for (int pos = 0; pos < e.count; ++pos) {
      std::vector<std::string_view> texts(e.count, kPlain);
      texts[pos] = table[j];
      call(texts, which + " in argument " + std::to_string(pos + 1));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Exports, JunkArguments, ::testing::ValuesIn(exports()),
                         [](const ::testing::TestParamInfo<Export>& info) {
                           return info.param.name;
                         });

}  // namespace
