// The barcode pictures of the korvel command, for the page: the same
// reading of a barcode function's font text into bars (tools/svg.cpp,
// through the library's own font tables) and the same SVG.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <string>

#include "svg.h"

namespace {

std::string g_svg, g_error, g_warning;

}  // namespace

extern "C" {

// 1 when the function's answers have a picture.
EMSCRIPTEN_KEEPALIVE int korvel_js_has_picture(const char* name) {
  return name && korvel_tool::has_picture(name) ? 1 : 0;
}

// Draws the answer (len bytes) of the function `name`: 1 with the SVG
// (UTF-8) and any warning kept for the calls below, 0 with the reason.
EMSCRIPTEN_KEEPALIVE int korvel_js_picture(const char* name, const char* answer, std::size_t len) {
  g_svg.clear();
  g_error.clear();
  g_warning.clear();
  korvel_tool::Bars bars;
  if (!name || !answer || !korvel_tool::bars_of(name, std::string_view(answer, len), bars, g_error))
    return 0;
  g_svg = korvel_tool::svg_picture(bars);
  g_warning = bars.warning;
  return 1;
}

// Draws a slip's barcode from its 44 digits as slips print it, the
// printed typed line above the bars: 1 with the SVG, 0 with the reason.
EMSCRIPTEN_KEEPALIVE int korvel_js_slip_picture(const char* barcode, const char* printed_line) {
  g_svg.clear();
  g_error.clear();
  g_warning.clear();
  if (!barcode || !printed_line) return 0;
  return korvel_tool::slip_svg(barcode, printed_line, g_svg, g_error) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* korvel_js_picture_svg(void) { return g_svg.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* korvel_js_picture_error(void) { return g_error.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* korvel_js_picture_warning(void) { return g_warning.c_str(); }

}  // extern "C"
