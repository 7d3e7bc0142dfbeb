// The modal message box of the sequence validation. A host may install
// its own box through korvel_set_message_box; without one the library
// shows the system's: a question on the controlling terminal (POSIX) or
// the system's modal box (Windows), and where nobody can be asked it
// reports the box on standard error and takes the answer that stops a run.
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

// The system's own box, for when the host installed none: a question on
// the terminal (POSIX) or the system's modal box (Windows); where nobody
// can be asked, unattended_box.
BoxAnswer system_box(const char* caption, const char* text, bool ok_cancel);

// Reports the box on standard error, saying why nobody was asked, and
// answers as a run with nobody there must: OK to an OK-only box, Cancel
// to an OK/Cancel box.
BoxAnswer unattended_box(const char* caption, const char* text, bool ok_cancel, const char* why);

}  // namespace korvel::platform
