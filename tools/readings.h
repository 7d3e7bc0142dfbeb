// The readings of korvel.h's structs as the commands print them, plain
// lines or a JSON object (--json), both written from one description of
// each struct's fields.
#pragma once

#include <string>

#include "korvel.h"

namespace korvel_tool {

// With `line`, the line of the input the reading answers comes first.
std::string slip_plain(const korvel_slip& s, long line = 0);
std::string slip_json(const korvel_slip& s);
// The JSON on one line (JSON Lines), "line": N first when line is not 0,
// appended to `out` without a line end.
void append_slip_json_line(std::string& out, const korvel_slip& s, long line);

// A slip built or read from a bank's account data: the slip's lines, then
// the layout, the bank's fields and its printed forms.
std::string bank_slip_plain(const korvel_bank_slip& b);
std::string bank_slip_json(const korvel_bank_slip& b);

// With `payload`, the JSON of a payload built carries it first; with
// `line`, the line of the input it answers comes before all; `one_line`
// writes the object on one line (JSON Lines).
std::string pix_plain(const korvel_pix& p, long line = 0);
std::string pix_json(const korvel_pix& p, const std::string* payload, long line = 0, bool one_line = false);

}  // namespace korvel_tool
