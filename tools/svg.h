// Pictures of barcodes: the bars that the answer of a barcode function
// draws with the font it was written for, as an SVG file. Font bytes map
// back to symbol values through the library's font tables, the values to
// bars through the symbologies' published patterns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvel_tool {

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

// The size a picture is printed at. Zero (or a negative quiet zone) takes
// the symbology's usual print size.
struct PrintSize {
  double module_mm = 0;  // the narrowest bar
  double height_mm = 0;  // the bars, guards and text not counted
  int quiet = -1;        // the quiet zone on each side, in modules
};

// The usual print size of a symbology and the narrowest module it allows.
struct SizeRule {
  double module_mm;
  double min_module_mm;
  double height_mm;
};
SizeRule size_rule(const std::string& symbology);

// Empty when `size` can print `bars`; otherwise why not.
std::string size_problem(const Bars& bars, const PrintSize& size);

// True when `name` is a function whose answers have a picture.
bool has_picture(std::string_view name);

// The bars that `answer` (bytes) of the function `name` draws; false, with
// the reason in `error`, when the font could not draw it.
bool bars_of(std::string_view name, std::string_view answer, Bars& bars, std::string& error);

// The picture as SVG text, sized in millimetres: white ground, black bars
// (the guards longer), the digits or the caption below.
std::string svg_picture(const Bars& bars, const PrintSize& size = {});

// bars_of and svg_picture, written to `path`. On failure `error` says why
// and nothing is written; `warning` carries a warning of the picture.
bool write_svg(const std::string& path, std::string_view name, std::string_view answer,
               std::string& error, std::string& warning, const PrintSize& size = {});

// A picture to be written alone or placed beside another: its size in
// hundredths of a millimetre, its own coordinates and its elements.
struct Drawing {
  long width = 0, height = 0;  // 0.01 mm
  std::string view_box;        // "0 0 W H" of the body's coordinates
  std::string title;           // UTF-8
  std::string body;            // SVG elements, black on the white ground
};

// The drawing as a whole SVG file: its size in millimetres, white ground.
std::string svg_document(const Drawing& d);

// Two drawings side by side, `gap` apart, centred on one line.
Drawing side_by_side(const Drawing& left, const Drawing& right, long gap);

// The slip's barcode of slip_svg as a drawing.
bool slip_drawing(std::string_view barcode, std::string_view printed_line, Drawing& d,
                  std::string& error);

// A bank slip's barcode as slips print it: the 44 digits' Interleaved 2
// of 5 bars about 103 mm by 13 mm, quiet zones included, with the printed
// typed line above them. False, with the reason in `error`, for anything
// but 44 digits; otherwise the SVG text is in `svg`.
bool slip_svg(std::string_view barcode, std::string_view printed_line, std::string& svg,
              std::string& error);

}  // namespace korvel_tool
