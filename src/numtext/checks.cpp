// The checks of the numtext family's functions, in name order.
#include "frame/checks.h"

namespace korvel {

std::span<const CheckRow> numtext_checks() { return {}; }

}  // namespace korvel
