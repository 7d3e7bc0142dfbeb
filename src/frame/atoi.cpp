#include "frame/atoi.h"

namespace korvel {

int Atoi(const char* buf) {
  int value = 0;
  for (int i = 0; i < 5 && buf[i] != '\0'; ++i) {
    if (buf[i] < '0' || buf[i] > '9') return 0;
    value = value * 10 + (buf[i] - '0');
  }
  return value;
}

}  // namespace korvel
