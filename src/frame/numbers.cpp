/*
 * Finds where a number's digits begin; " -5" gives index 2 and sets negative, "5" gives 0.
 */
#include "frame/numbers.h"

namespace korvel {

std::size_t skip_space_and_sign(std::string_view text, bool& negative) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  return i;
}

}  // namespace korvel
