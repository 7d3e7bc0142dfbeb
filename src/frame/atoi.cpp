/*
 * Accumulates decimal digits left to right, stopping after five, so the value peaks at 99999.
 */
#include "frame/atoi.h"

#include "frame/numbers.h"

namespace korvel {

int Atoi(const char* buf) {
  int value = 0;
  for (int i = 0; i < 5 && buf[i] != '\0'; ++i) {
    if (!is_digit(buf[i])) return 0;
    value = value * 10 + (buf[i] - '0');
  }
  return value;
}

}  // namespace korvel
