// The modal message box of the sequence validation. A host may install
// its own box through korvel_set_message_box; without one the library
// asks on the controlling terminal, and where there is none it reports
// the box on standard error and takes the answer that stops a run.
#pragma once

#include "korvel32.h"

namespace korvel::platform {

using HostBox = int(KORVEL32_CALL*)(const char* caption, const char* text, int ok_cancel);

enum class BoxAnswer { ok = 1, cancel = 2 };

// Installs the host's box; null restores the built-in one.
void set_host_box(HostBox box);

// Shows the box and waits for the answer. An OK-only box always answers
// OK; an OK/Cancel box answers Cancel unless the user chose OK (a host
// box answering anything but 1 counts as Cancel).
BoxAnswer message_box(const char* caption, const char* text, bool ok_cancel);

}  // namespace korvel::platform
