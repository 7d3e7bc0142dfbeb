// The built-in message box on Windows: the system's modal box, on the
// desktop the process runs on.
#include <windows.h>

#include "frame/platform_box.h"

namespace korvel::platform {
namespace {

// A service or a process on a hidden window station has no person to
// see a box: it would wait for ever.
bool desktop_visible() {
  USEROBJECTFLAGS flags{};
  DWORD needed = 0;
  HWINSTA station = GetProcessWindowStation();
  if (!station || !GetUserObjectInformationA(station, UOI_FLAGS, &flags, sizeof flags, &needed))
    return true;  // cannot tell: show it
  return (flags.dwFlags & WSF_VISIBLE) != 0;
}

}  // namespace

BoxAnswer system_box(const char* caption, const char* text, bool ok_cancel) {
  if (!desktop_visible()) return unattended_box(caption, text, ok_cancel, "no desktop to show it on");
  UINT type = (ok_cancel ? MB_OKCANCEL | MB_ICONQUESTION : MB_OK) | MB_TASKMODAL | MB_SETFOREGROUND;
  switch (MessageBoxA(nullptr, text, caption, type)) {
    case IDOK: return BoxAnswer::ok;
    case IDCANCEL: return BoxAnswer::cancel;
    default:  // the box could not be shown (no display)
      return unattended_box(caption, text, ok_cancel, "the box could not be shown");
  }
}

}  // namespace korvel::platform
