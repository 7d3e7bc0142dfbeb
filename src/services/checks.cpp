// The checks of the services family's functions, in name order.
#include "frame/checks.h"

namespace korvel {

std::span<const CheckRow> services_checks() { return {}; }

}  // namespace korvel
