// The answer the command gives the library's message boxes: the user is
// asked (the library's own box), or every OK/Cancel box is answered OK or
// Cancel at once, so a batch run decides in advance what a sequence break does.
#pragma once

#include <optional>
#include <string>

#include "library.h"

namespace korvel_tool {

enum class BoxChoice { ask, ok, cancel };

// "ask", "ok" or "cancel" (any case); nullopt for anything else.
std::optional<BoxChoice> parse_box_choice(const std::string& text);

// Installs the choice through the library's korvel_set_message_box; for
// ok and cancel each box is also reported on standard error. False, with
// a message in error, when the library has no such hook.
bool install_box_choice(const Library& lib, BoxChoice choice, std::string& error);

}  // namespace korvel_tool
