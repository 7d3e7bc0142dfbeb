// Slips from a bank's account data in korvel slip build and read: the
// bank inputs as options, the bank's fields in the report, and the help
// of the banks' tables (korvel help bank [CODE]).
#pragma once

#include <string>
#include <vector>

#include "checked_api.h"
#include "korvel.h"
#include "options.h"

namespace korvel_tool {

// The options that carry bank inputs ("--our-number" for our_number), and
// --layout.
const std::vector<const char*>& bank_options();

// True when a slip build gives bank inputs instead of a ready free field.
bool is_bank_build(const Options& p);

// korvel_bank_slip_build with the request's --bank, --currency, --due,
// --amount, --layout and bank inputs; false when the library lacks it.
bool bank_build(Api& api, const Options& p, korvel_bank_slip& out, int& status);

// korvel_bank_slip_read; false when the library lacks it.
bool bank_read(Api& api, const std::string& text, const std::string* ref, const std::string* layout,
               korvel_bank_slip& out, int& status);

// The report's members for the bank's part ("layout", "bank_fields",
// "our_number", "beneficiary"), each a line "  \"key\": value,\n"; and its
// plain lines.
std::string bank_json(const korvel_bank_slip& b);
std::string bank_plain(const korvel_bank_slip& b);

// korvel help bank (the banks) and korvel help bank CODE (its layouts and
// inputs); "" for a code without a table.
std::string bank_help(const std::vector<std::string>& codes);

}  // namespace korvel_tool
