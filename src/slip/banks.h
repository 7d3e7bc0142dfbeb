// Collection slips from a bank's own account data: the free field built
// from the inputs by the bank's table (bank_table.h), and read back into
// them with every digit of the free field checked.
#pragma once

#include <cstddef>
#include <string_view>

#include "korvel.h"
#include "slip/slips.h"

namespace korvel::slip {

// The request's keys and values (a null or empty value is not given).
// False, with the reasons in out.slip.problems, when the inputs cannot
// build a slip.
bool build_bank(const char* const* keys, const char* const* values, std::size_t n,
                korvel_bank_slip& out);

// Reads text as read() does, then decodes its free field by the layout
// named (empty: the one the digits fit). True when the slip and every
// digit of its free field hold.
bool read_bank(std::string_view text, const Date& ref, std::string_view layout, korvel_bank_slip& out);

}  // namespace korvel::slip
