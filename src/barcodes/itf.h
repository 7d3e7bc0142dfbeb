// The Interleaved 2 of 5 pair-font text for the other families, written
// through the caller's own writer instead of I2OF5's buffer.
#pragma once

#include <cstddef>
#include <string_view>

#include "barcodes/fonts.h"
#include "frame/out.h"

namespace korvel::barcodes {

// I2OF5's text for the first n characters of data (at least one pair):
// the start byte, one byte per pair (the error byte for a pair that is
// not two digits; past the text reads as its terminator), the stop byte.
void i2of5_text(std::string_view data, std::size_t n, const PairTable& table, Out& out);

}  // namespace korvel::barcodes
