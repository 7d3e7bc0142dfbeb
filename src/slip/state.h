// The state of the slip family kept between calls, in the session.
#pragma once

namespace korvel::slip {

struct SlipState {
  // The local date of the last second converted for today's date: a host
  // reading many slips a second converts the clock's reading once.
  bool today_known = false;
  long long today_second = 0;
  int today_year = 0, today_month = 0, today_day = 0;
};

}  // namespace korvel::slip
