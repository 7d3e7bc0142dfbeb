// Slips from a bank's account data in korvel slip build and read: the
// bank inputs as options, the bank's fields in the report, and the help
// of the banks' tables (korvel help bank [CODE]).
#pragma once

#include <string>
#include <vector>

#include "korvel.h"
#include "options.h"
#include "session.h"

namespace korvel_tool {

// The options that carry bank inputs ("--our-number" for our_number), and
// --layout.
const std::vector<const char*>& bank_options();

// True when a slip build gives bank inputs instead of a ready free field.
bool is_bank_build(const Options& p);

// korvel_bank_slip_build with the request's --bank, --currency, --due,
// --amount, --layout and bank inputs; false (the function named in
// `missing`) when the library lacks it.
bool bank_build(const Session& session, const Options& p, korvel_bank_slip& out, int& status,
                std::string& missing);

// korvel_bank_slip_read; false when the library lacks it.
bool bank_read(const Session& session, const std::string& text, const std::string* ref,
               const std::string* layout, korvel_bank_slip& out, int& status, std::string& missing);

// korvel help bank (the banks) and korvel help bank CODE (its layouts and
// inputs); "" for a code without a table.
std::string bank_help(const std::vector<std::string>& codes);

}  // namespace korvel_tool
