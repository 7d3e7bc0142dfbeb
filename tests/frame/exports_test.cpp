// The built library's dynamic symbol table against the catalogue.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <set>
#include <string>

#include "frame/catalogue.h"

namespace {

// Functions of the catalogue that no family builds yet; each family
// removes its names as it lands.
const std::set<std::string> kNotYetBuilt = {
#include "frame/not_yet_built.inc"
};

// Exported besides the catalogue: the hooks a host calls to set the library
// up, and the checked interface's functions.
const std::set<std::string> kHooks = {
    "korvel_set_message_box",
    // The checked interface: sessions, slips, CPF and CNPJ.
    "korvel_session_new", "korvel_session_free", "korvel_reason", "korvel_slip_build",
    "korvel_utility_build", "korvel_slip_read", "korvel_cpf_check", "korvel_cnpj_check",
    "korvel_cpf_complete", "korvel_cnpj_complete", "korvel_pix_build", "korvel_pix_read"};

std::set<std::string> defined_dynamic_symbols() {
  std::set<std::string> names;
  std::string cmd = std::string("nm -D --defined-only --format=posix '") + KORVEL_LIB_PATH + "'";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return names;
  char line[1024];
  while (std::fgets(line, sizeof line, pipe)) {
    std::string s(line);
    std::string name = s.substr(0, s.find(' '));
    auto at = name.find('@');  // versioned names print as NAME@@VERSION
    if (at != std::string::npos) name.erase(at);
    names.insert(name);
  }
  pclose(pipe);
  return names;
}

TEST(Exports, ExactlyTheBuiltCatalogueNamesAndTheHooksAreExported) {
  std::set<std::string> catalogue_names;
  for (const auto& e : korvel::catalogue()) catalogue_names.emplace(e.name);
  for (const auto& name : kNotYetBuilt)
    EXPECT_TRUE(catalogue_names.count(name)) << name << " is not a catalogue name";

  std::set<std::string> exported = defined_dynamic_symbols();
  ASSERT_FALSE(exported.empty()) << "could not read the symbol table of " << KORVEL_LIB_PATH;
  for (const auto& name : exported) {
    if (name == "KORVEL32_1") continue;  // the version node itself
    EXPECT_TRUE(catalogue_names.count(name) || kHooks.count(name))
        << "exported but neither in the catalogue nor a hook: " << name;
  }
  for (const auto& name : kHooks) EXPECT_TRUE(exported.count(name)) << "hook not exported: " << name;
  for (const auto& name : catalogue_names) {
    if (kNotYetBuilt.count(name))
      EXPECT_FALSE(exported.count(name)) << name << " is exported: take it off the pending list";
    else
      EXPECT_TRUE(exported.count(name)) << "not exported: " << name;
  }
}

TEST(Exports, EveryExportResolvesByNameAtRunTime) {
  void* lib = dlopen(KORVEL_LIB_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  for (const auto& e : korvel::catalogue()) {
    std::string name(e.name);
    if (!kNotYetBuilt.count(name)) EXPECT_NE(dlsym(lib, name.c_str()), nullptr) << name;
  }
  dlclose(lib);
}

}  // namespace
