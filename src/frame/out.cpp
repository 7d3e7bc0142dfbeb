/*
 * Zeroes the n bytes at p; an n of 0 changes nothing.
 */
#include "frame/out.h"

#include <cstring>

namespace korvel {

void zero(char* p, std::size_t n) { std::memset(p, 0, n); }

}  // namespace korvel
