// The built-in message box under WebAssembly: nobody sits at a terminal
// there (a browser tab or a Node process with its own standard input), so
// the box is reported and answered as an unattended run answers it. A
// host that can ask someone installs its own box.
#include "frame/platform_box.h"

namespace korvel::platform {

BoxAnswer system_box(const char* caption, const char* text, bool ok_cancel) {
  return unattended_box(caption, text, ok_cancel, "no terminal to ask");
}

}  // namespace korvel::platform
