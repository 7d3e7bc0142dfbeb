// The message box: the host's when it installed one, else the system's
// own (platform_box_posix.cpp, platform_box_windows.cpp).
#include "frame/platform_box.h"

#include <atomic>
#include <cstdio>
#include <string>

#include "frame/export.h"

namespace korvel::platform {
namespace {

// The host's box is the process's, not a session's: a host installs it
// once, for every thread and session, as the boxes it shows are its own.
// Atomic, so a thread may install it while others call.
std::atomic<HostBox> host_box{nullptr};

}  // namespace

BoxAnswer unattended_box(const char* caption, const char* text, bool ok_cancel, const char* why) {
  // Nobody to ask: an unattended run stops at a question instead of
  // going on past it.
  BoxAnswer a = ok_cancel ? BoxAnswer::cancel : BoxAnswer::ok;
  std::string line = std::string(caption) + ": " + text + " [" +
                     (a == BoxAnswer::ok ? "OK" : "Cancel") + ", " + why + "]\n";
  std::fflush(stderr);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  return a;
}

void set_host_box(HostBox box) { host_box.store(box, std::memory_order_release); }

BoxAnswer message_box(const char* caption, const char* text, bool ok_cancel) {
  if (HostBox box = host_box.load(std::memory_order_acquire)) {
    int chosen = box(caption, text, ok_cancel ? 1 : 0);
    if (!ok_cancel) return BoxAnswer::ok;
    return chosen == static_cast<int>(BoxAnswer::ok) ? BoxAnswer::ok : BoxAnswer::cancel;
  }
  return system_box(caption, text, ok_cancel);
}

}  // namespace korvel::platform

extern "C" KORVEL32_API void KORVEL32_CALL korvel_set_message_box(
    int(KORVEL32_CALL* box)(const char* caption, const char* text, int ok_cancel)) {
  korvel::platform::set_host_box(box);
}
