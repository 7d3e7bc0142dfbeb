#pragma once

#include <string_view>

namespace korvel {

// The library's reader of short numeric text: at most five characters,
// all of them digits, else 0. "123456" gives 12345, "12a" gives 0.
int Atoi(const char* buf);

}  // namespace korvel
