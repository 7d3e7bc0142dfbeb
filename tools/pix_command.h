// korvel pix: PIX payloads built, read and checked through the checked
// interface's functions, found by name in the loaded library, and drawn
// as QR codes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "library.h"
#include "svg.h"

namespace korvel_tool {

bool is_pix_command(std::string_view word);

// Runs `korvel pix ARGS...`; `svg_file` is a --svg given before the word.
// Answers the exit status: 0 valid, 1 invalid, 2 usage error.
int run_pix_command(const Library& lib, const std::vector<std::string>& words,
                    const std::string& svg_file);

// The QR code of `payload`, once the library reads it valid, with modules
// of 0.5 mm. False, with the complaint made, otherwise.
bool pix_drawing(const Library& lib, const std::string& payload, Drawing& d);

}  // namespace korvel_tool
