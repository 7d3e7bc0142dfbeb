/*
 * Encodes a text as a QR code with libqrencode and turns it into the body of an SVG drawing.
 * qr_modules makes a square grid of booleans with a light border; qr_drawing calls it and joins
 * the dark modules into rectangles. Without KORVEL_HAVE_QRENCODE both are replaced by versions
 * that fail with a reason, so callers compile either way.
 */
#include "qr.h"

#ifdef KORVEL_HAVE_QRENCODE
#include <qrencode.h>
#endif

#include <memory>

namespace korvel_tool {

#ifdef KORVEL_HAVE_QRENCODE

bool qr_available() { return true; }

bool qr_modules(std::string_view text, int& side, std::vector<bool>& dark, std::string& error) {
  constexpr int kQuiet = 4;
  // QRcode_encodeString needs a NUL at the end, which a string_view does not promise. Version 0
  // lets the library choose the symbol's size.
  const std::string data(text);
  // Case kept: libqrencode picks numeric and alphanumeric runs by itself.
  std::unique_ptr<QRcode, void (*)(QRcode*)> code(
      QRcode_encodeString(data.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), QRcode_free);
  if (!code) {
    error = "libqrencode could not encode the payload";
    return false;
  }
  const int n = code->width;
  // The border counts on both sides: a symbol of 21 modules gives a side of 29.
  side = n + 2 * kQuiet;
  dark.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), false);
  // The grid starts all light, so the border needs no writing; the symbol's (0, 0) lands on (4,
  // 4). The low bit of a libqrencode module is its colour, the others tell its role, hence the
  // mask.
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      dark[static_cast<std::size_t>(y + kQuiet) * static_cast<std::size_t>(side) + static_cast<std::size_t>(x + kQuiet)] =
          code->data[static_cast<std::size_t>(y) * static_cast<std::size_t>(n) + static_cast<std::size_t>(x)] & 1;
  return true;
}

bool qr_drawing(std::string_view text, long module, Drawing& d, std::string& error) {
  int side = 0;
  std::vector<bool> dark;
  if (!qr_modules(text, side, dark, error)) return false;
  d.width = d.height = side * module;
  // One unit of the view box is one module, so the rectangles keep whole numbers: 29 modules of 50
  // are 1450 wide, or 14.5 mm.
  d.view_box = "0 0 " + std::to_string(side) + " " + std::to_string(side);
  d.title = std::string(text);
  // One rectangle per run of dark modules in a row.
  d.body = "<g fill=\"#000\" shape-rendering=\"crispEdges\">\n";
  for (int y = 0; y < side; ++y) {
    auto is_dark = [&](int x) {
      return dark[static_cast<std::size_t>(y) * static_cast<std::size_t>(side) + static_cast<std::size_t>(x)];
    };
    for (int x = 0; x < side;) {
      if (!is_dark(x)) {
        ++x;
        continue;
      }
      // `end` stops one past the run: dark modules 4 to 10 give x 4 and width 7.
      int end = x;
      while (end < side && is_dark(end)) ++end;
      d.body += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                "\" width=\"" + std::to_string(end - x) + "\" height=\"1\"/>\n";
      x = end;
    }
  }
  d.body += "</g>\n";
  return true;
}

#else

bool qr_available() { return false; }

bool qr_drawing(std::string_view, long, Drawing&, std::string& error) {
  error = "this korvel was built without libqrencode, so it draws no QR code";
  return false;
}

bool qr_modules(std::string_view, int&, std::vector<bool>&, std::string& error) {
  error = "this korvel was built without libqrencode, so it draws no QR code";
  return false;
}

#endif

}  // namespace korvel_tool
