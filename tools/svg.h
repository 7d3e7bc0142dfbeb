// Pictures of barcodes as SVG files: the bars that a barcode function's
// answer draws (bars.h), drawn at a print size, and the drawings of the
// slip and PIX commands.
#pragma once

#include <string>
#include <string_view>

#include "bars.h"

namespace korvel_tool {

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

// The picture as SVG text, sized in millimetres: white ground, black bars
// (the guards longer), the digits or the caption below.
std::string svg_picture(const Bars& bars, const PrintSize& size = {});

// bars_of (with `check`) and svg_picture, written to `path`. On failure
// `error` says why and nothing is written; `warning` carries a warning of
// the picture.
bool write_svg(const std::string& path, std::string_view name, std::string_view answer,
               std::string& error, std::string& warning, const PrintSize& size = {},
               const CheckDigit& check = {});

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
