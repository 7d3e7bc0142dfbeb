// The checks of the frame family's functions, in name order.
#include "frame/checks.h"

namespace korvel {

std::span<const CheckRow> frame_checks() { return {}; }

}  // namespace korvel
