// The checks of the checkdigits family's functions, in name order.
#include "frame/checks.h"

namespace korvel {

std::span<const CheckRow> checkdigits_checks() { return {}; }

}  // namespace korvel
