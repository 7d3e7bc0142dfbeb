// The state of the text functions kept between calls, in the session.
#pragma once

namespace korvel::text {

struct TextState {
  // Where zindex last found its text (-1 for nowhere); the table
  // lookups read it after each search.
  int ind = 0;
};

}  // namespace korvel::text
