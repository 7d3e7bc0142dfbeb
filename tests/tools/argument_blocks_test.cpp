// The argument blocks that a batch run keeps from line to line: every call
// must find each block as a freshly cleared one, whatever the call before
// wrote into it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "session.h"

namespace {

constexpr std::size_t kRoom = korvel_tool::ArgumentBlocks::kMinArgumentBlock;

// What the stand-in function saw, and what it writes into its first block.
std::vector<std::string> g_faults;
std::size_t g_scribble = 0;

bool fresh(const char* block, const std::string& text) {
  if (std::memcmp(block, text.c_str(), text.size() + 1) != 0) return false;
  for (std::size_t i = text.size() + 1; i < std::max(kRoom, text.size() + 1); ++i)
    if (block[i] != '\0') return false;
  return true;
}

std::string g_want[2];

const char* probe(char* a, char* b) {
  if (!fresh(a, g_want[0])) g_faults.push_back("first block for \"" + g_want[0] + "\"");
  if (!fresh(b, g_want[1])) g_faults.push_back("second block for \"" + g_want[1] + "\"");
  std::memset(a, 'Z', g_scribble);  // a function that writes back into its argument
  return "ok";
}

TEST(ArgumentBlocks, EveryCallFindsFreshBlocks) {
  struct Step {
    std::string a, b;
    std::size_t scribble;
  } steps[] = {
      {"a text of some forty characters, or so..", "x", 0},
      {"ab", "", 0},                                      // shorter after longer
      {"written back", "y", 300},                         // the call writes past its text
      {"c", "z", 0},                                      // ... and the next sees none of it
      {std::string(1000, 'L'), std::string(600, 'M'), 0},  // larger than the room
      {"d", "e", 0},
  };
  korvel_tool::ArgumentBlocks blocks;
  for (const auto& s : steps) {
    g_want[0] = s.a;
    g_want[1] = s.b;
    g_scribble = s.scribble;
    EXPECT_STREQ(blocks.call(reinterpret_cast<void*>(&probe), {s.a, s.b}), "ok");
  }
  EXPECT_TRUE(g_faults.empty()) << "stale bytes in the " << g_faults.front();
}

}  // namespace
