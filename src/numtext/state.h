// The state of the amounts in words kept between calls, in the session.
#pragma once

namespace korvel::numtext {

struct NumtextState {
  char expansao[1024];  // EXTENSOMOEDA's answer, an array of its own
};

}  // namespace korvel::numtext
