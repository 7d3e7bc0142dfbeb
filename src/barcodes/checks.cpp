// The checks of the barcodes family's functions, in name order.
#include "frame/checks.h"

namespace korvel {

std::span<const CheckRow> barcodes_checks() { return {}; }

}  // namespace korvel
