/*
 * Turns the word for a box policy into a callback and hands it to the library, which then calls it
 * instead of showing its own box. Both callbacks share one helper, which reports the box on
 * standard error and settles the answer.
 */
#include "box_answer.h"

#include <cstdio>

#include "korvel32.h"

namespace korvel_tool {
namespace {

// The hook and the box it takes are called with the library's
// entry-point convention (the callee removes the arguments on 32-bit
// Windows).
using HostBox = int(KORVEL32_CALL*)(const char* caption, const char* text, int ok_cancel);
using SetBox = void(KORVEL32_CALL*)(HostBox box);

constexpr int kOk = 1;
constexpr int kCancel = 2;

int answer_with(const char* caption, const char* text, int ok_cancel, int chosen) {
  // A box that offers no Cancel (ok_cancel 0) gets 1 even when chosen is 2.
  int answer = ok_cancel ? chosen : kOk;
  std::fprintf(stderr, "korvel: box \"%s\": %s [%s]\n", caption, text, answer == kOk ? "OK" : "Cancel");
  std::fflush(stderr);
  return answer;
}

int KORVEL32_CALL answer_ok(const char* caption, const char* text, int ok_cancel) {
  return answer_with(caption, text, ok_cancel, kOk);
}
int KORVEL32_CALL answer_cancel(const char* caption, const char* text, int ok_cancel) {
  return answer_with(caption, text, ok_cancel, kCancel);
}

}  // namespace

// Folds A to Z by hand, so the locale plays no part.
std::optional<BoxChoice> parse_box_choice(const std::string& text) {
  std::string t;
  for (char c : text) t += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  if (t == "ask") return BoxChoice::ask;
  if (t == "ok") return BoxChoice::ok;
  if (t == "cancel") return BoxChoice::cancel;
  return std::nullopt;
}

bool install_box_choice(const Library& lib, BoxChoice choice, std::string& error) {
  void* hook = lib.find("korvel_set_message_box");
  if (!hook) {
    error = lib.path() + " has no korvel_set_message_box to answer its boxes with";
    return false;
  }
  // For ask the null pointer still goes through the hook, so a choice installed earlier is undone.
  HostBox box = choice == BoxChoice::ok ? answer_ok : choice == BoxChoice::cancel ? answer_cancel : nullptr;
  reinterpret_cast<SetBox>(hook)(box);
  return true;
}

}  // namespace korvel_tool
