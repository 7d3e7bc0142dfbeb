// The bars that a barcode function's answer draws with the font it was
// written for. Font bytes map back to symbol values through the library's
// font tables, the values to bars through the symbologies' published
// patterns (bars/*.cpp, one file per symbology).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korvel_tool {

class Session;

// Text printed under the bars, centred on a point counted in modules from
// the first bar (negative: in the left quiet zone).
struct Label {
  std::string text;
  double centre = 0;
};

struct Bars {
  std::string symbology;    // "Code 128", "Interleaved 2 of 5", "EAN-13", ...
  std::vector<int> widths;  // element widths in modules, a bar first, then bar and space by turns
  std::vector<bool> guard;  // per element: a guard bar, drawn longer (EAN and UPC)
  int quiet_left = 0;       // quiet zones in modules
  int quiet_right = 0;
  std::string caption;      // the human-readable data, UTF-8
  std::vector<Label> labels;  // the digits under the bars, where the symbology places them
  std::string warning;      // drawn, but a scanner will refuse it (a wrong check digit)
};

// The EAN and UPC check digit of data digits, or '\0' when it cannot be
// told.
using CheckDigit = std::function<char(std::string_view digits)>;

// The library's own (WMOD10D13, modulus 10 with weights 3 and 1 from the
// right), called on `session`.
CheckDigit library_check_digit(Session& session);

// True when `name` is a function whose answers have a picture.
bool has_picture(std::string_view name);

// The bars that `answer` (bytes) of the function `name` draws; false, with
// the reason in `error`, when the font could not draw it. With `check`,
// an EAN or UPC check digit that does not match its data is warned of.
bool bars_of(std::string_view name, std::string_view answer, Bars& bars, std::string& error,
             const CheckDigit& check = {});

// The Interleaved 2 of 5 bars of an even number of digits, the quiet zones
// its own.
void itf_digit_bars(std::string_view digits, Bars& bars);

}  // namespace korvel_tool
