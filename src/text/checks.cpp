// The checks of the text family's functions, in name order.
#include "frame/checks.h"

namespace korvel {

std::span<const CheckRow> text_checks() { return {}; }

}  // namespace korvel
