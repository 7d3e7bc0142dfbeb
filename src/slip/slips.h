// Collection slips and utility slips: built from their parts, read back
// from a typed line or a barcode and checked, into the checked
// interface's korvel_slip.
#pragma once

#include <cstddef>
#include <string_view>

#include "korvel.h"
#include "slip/state.h"

namespace korvel::slip {

// A calendar date, checked against the civil calendar.
struct Date {
  int year = 0, month = 0, day = 0;
};

// "DD/MM/YYYY" ('/' or '.' or nothing between the fields) or
// "YYYY-MM-DD"; false for anything else or a day the calendar lacks.
bool read_date(std::string_view text, Date& d);

// Today's local date, from the platform's clock; false when the clock or
// its conversion fails. With a session's slip state, a second already
// converted there is not converted again.
bool today(Date& d, SlipState* known = nullptr);

// The parts of a slip to build; an empty due date or amount is none.
struct CollectionParts {
  std::string_view bank, currency, due_date, amount, free_field;
};
struct UtilityParts {
  std::string_view segment, value_kind, value, company, free_field;
};

// Fills out; false, with out->problems[0] saying why, when the parts
// cannot build a slip.
bool build_collection(const CollectionParts& parts, korvel_slip& out);
bool build_utility(const UtilityParts& parts, korvel_slip& out);

// Reads text and checks every digit; the due date is taken in the
// factor's cycle nearest to ref. True when the slip is valid; otherwise
// out->problems holds each failure.
bool read(std::string_view text, const Date& ref, korvel_slip& out);

// The mends of a typed line that fails (n = 47 digits: a collection
// slip's, 48: a utility slip's), into out's candidate_count, suggestion,
// candidates and mend: every change of one digit and every swap of two
// neighbours that makes every check pass. With each_whole, each change
// is checked by running every check afresh instead of moving the line's
// sums: the plain road, which the quick one must match.
void search_mends(korvel_slip& out, const char* typed, std::size_t n, bool each_whole = false);

}  // namespace korvel::slip
