// The delay of SNOOZE, apart from the wait itself.
#pragma once

#include <chrono>
#include <string_view>

namespace korvel {

// The longest wait: one day.
inline constexpr std::chrono::seconds kLongestSnooze{86400};

// How long SNOOZE waits for its argument: the seconds it reads with the
// runtime's floating-point conversion when the text holds a ".", none for
// a text without one, for a value that is not a finite number above zero,
// and at most kLongestSnooze.
std::chrono::nanoseconds snooze_wait(std::string_view val);

}  // namespace korvel
