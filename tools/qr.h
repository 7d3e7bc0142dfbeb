// QR codes of PIX payloads, drawn with libqrencode where the command was
// built with it (not on Windows): error correction level M and a quiet
// zone of 4 modules, as payment apps expect.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "svg.h"

namespace korvel_tool {

// False when this build of the command draws no QR code.
bool qr_available();

// The QR code of `text`, each module `module` hundredths of a millimetre
// wide. False, with the reason in `error`, when it cannot be drawn.
bool qr_drawing(std::string_view text, long module, Drawing& d, std::string& error);

// The modules of the QR code of `text`, quiet zone included: `side` rows
// of `side`, row by row, true for a dark one. False, with the reason in
// `error`, when it cannot be made.
bool qr_modules(std::string_view text, int& side, std::vector<bool>& dark, std::string& error);

}  // namespace korvel_tool
