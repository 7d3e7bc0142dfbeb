/*
 * Holds NUMPARAM's check of its argument to a table: a name in either case passes, while an
 * unknown, blank-padded, empty or 512-character name is refused with a reason containing the given
 * text.
 */
#include <string>

#include "support/checks_table.h"

using namespace korvel_test;

namespace {

TEST(FrameChecks, Numparam) {
  expect_checks({
      {"NUMPARAM", {"wmod10"}, kOk, ""},
      {"NUMPARAM", {"hora"}, kOk, ""},
      {"NUMPARAM", {"WMOD1"}, kRefused, "the name \"WMOD1\" is not in the catalogue"},
      {"NUMPARAM", {"WMOD10 "}, kRefused, "is not in the catalogue"},
      {"NUMPARAM", {""}, kRefused, "is not in the catalogue"},
      {"NUMPARAM", {std::string(512, 'a')}, kRefused, "the name has 512 characters; at most 511"},
      {"WSTAT", {""}, kOk, ""},
      {"WAVERT", {"a", "b", "c", "d"}, kOk, ""},
  });
}

}  // namespace
