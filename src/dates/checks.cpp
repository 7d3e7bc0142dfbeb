// The checks of the dates family's functions, in name order.
#include "frame/checks.h"

namespace korvel {

std::span<const CheckRow> dates_checks() { return {}; }

}  // namespace korvel
