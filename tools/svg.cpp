/*
 * Turns barcode bars into SVG text along two paths. One takes its measures from the symbology's
 * rule or the caller's size, checks that size, draws the bars with labels or a caption and writes
 * a file. The other makes a Drawing of a slip's barcode, which becomes a whole document alone or
 * after being set beside another. Both draw in narrow-bar modules and let the viewBox scale them
 * to millimetres, so the bars' x positions stay whole numbers.
 */
#include "svg.h"

#include <algorithm>
#include <fstream>

#include "escape.h"
#include "frame/numbers.h"
#include "frame/out.h"

namespace korvel_tool {
namespace {

// A length for the picture: up to three decimals, through the frame's
// writer (no locale, and no floating-point to_chars, which WebAssembly's
// libc++ lacks).
std::string num(double v) {
  char t[64];
  korvel::Out out(t);
  korvel::write_fixed(out, v, 3).finish();
  std::string s(t);
  // Zeros go only after a decimal point: 22.850 becomes 22.85 and 13.000 becomes 13, while a bare
  // 100 must not shrink to 1.
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

bool is_ean_upc(const std::string& symbology) { return symbology.rfind("EAN", 0) == 0 || symbology == "UPC-A"; }

}  // namespace

SizeRule size_rule(const std::string& symbology) {
  // EAN and UPC at their nominal size, as far down as 80% of it; the
  // others as printed on slips and labels, down to 0.19 mm.
  if (symbology == "EAN-8") return {0.33, 0.264, 18.23};
  // EAN-8 is answered above because its name matches this prefix test too and would get the taller
  // bars.
  if (is_ean_upc(symbology)) return {0.33, 0.264, 22.85};
  if (symbology == "Interleaved 2 of 5") return {0.25, 0.19, 13};
  return {0.25, 0.19, 10};
}

std::string size_problem(const Bars& bars, const PrintSize& size) {
  const SizeRule rule = size_rule(bars.symbology);
  // Zero means the usual size and passes. Written as a negated range, the test also refuses NaN,
  // which fails both comparisons.
  if (size.module_mm != 0 && !(size.module_mm >= rule.min_module_mm && size.module_mm <= 10))
    return "a module of " + num(size.module_mm) + " mm: " + bars.symbology + " takes " +
           num(rule.min_module_mm) + " to 10 mm";
  if (size.height_mm != 0 && !(size.height_mm >= 1 && size.height_mm <= 1000))
    return "a height of " + num(size.height_mm) + " mm: 1 to 1000 mm";
  // A negative quiet zone passes, as it stands for the symbology's own; zero is a real request for
  // none.
  if (size.quiet > 1000) return "a quiet zone of " + std::to_string(size.quiet) + " modules: at most 1000";
  return "";
}

std::string svg_picture(const Bars& bars, const PrintSize& size) {
  const SizeRule rule = size_rule(bars.symbology);
  const double module = size.module_mm > 0 ? size.module_mm : rule.module_mm;
  // Millimetres become modules here: 13 mm at 0.25 mm a module is 52 modules. A wider module alone
  // thus keeps the printed bar height and lowers the count.
  const double bar_height = (size.height_mm > 0 ? size.height_mm : rule.height_mm) / module;
  const int quiet_left = size.quiet >= 0 ? size.quiet : bars.quiet_left;
  const int quiet_right = size.quiet >= 0 ? size.quiet : bars.quiet_right;
  // Everything below is in modules; the picture's size is in millimetres.
  const double font = is_ean_upc(bars.symbology) ? 8 : 7;
  // Guards reach 5 modules lower only when there are labels to stand between; a centred caption
  // would run into them.
  const double guard_extra = bars.labels.empty() ? 0 : 5;
  const double margin = 2;
  int bar_modules = 0;
  for (int w : bars.widths) bar_modules += w;
  const double width = quiet_left + bar_modules + quiet_right;
  // The text's baseline: the digits just under the ordinary bars, the
  // guards reaching down beside them to about their middle.
  const double baseline = margin + bar_height + 1 + font * 0.75;
  // With 52 modules of bars and font 7, the baseline is 2 + 52 + 1 + 5.25 = 60.25 and the height
  // 60.25 + 2.1 + 2 = 64.35.
  const double height = baseline + font * 0.3 + margin;
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(width * module) + "mm\" height=\"" +
       num(height * module) + "mm\" viewBox=\"0 0 " + num(width) + " " + num(height) + "\">\n";
  s += "<title>" + xml_text(bars.symbology + ": " + bars.caption) + "</title>\n";
  s += "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
  s += "<g fill=\"#000\" shape-rendering=\"crispEdges\">\n";
  int x = quiet_left;
  for (std::size_t i = 0; i < bars.widths.size(); ++i) {
    // Even entries are bars, odd ones the spaces between; a space draws nothing but still moves x
    // on.
    if (i % 2 == 0) {
      // The guard list may be shorter than the widths, or empty; entries past its end are ordinary
      // bars.
      const bool guard = i < bars.guard.size() && bars.guard[i];
      s += "<rect x=\"" + std::to_string(x) + "\" y=\"" + num(margin) + "\" width=\"" +
           std::to_string(bars.widths[i]) + "\" height=\"" + num(bar_height + (guard ? guard_extra : 0)) +
           "\"/>\n";
    }
    x += bars.widths[i];
  }
  s += "</g>\n";
  s += "<g font-family=\"monospace\" font-size=\"" + num(font) + "\" text-anchor=\"middle\">\n";
  if (bars.labels.empty()) {
    s += "<text x=\"" + num(width / 2) + "\" y=\"" + num(baseline) + "\">" +
         xml_text(bars.caption) + "</text>\n";
  } else {
    // Label centres count from the first bar, so the left quiet zone is added.
    for (const Label& l : bars.labels)
      s += "<text x=\"" + num(quiet_left + l.centre) + "\" y=\"" + num(baseline) + "\">" + xml_text(l.text) +
           "</text>\n";
  }
  s += "</g>\n</svg>\n";
  return s;
}

namespace {

// Hundredths of a millimetre as SVG writes a length: "103", "13.05".
std::string hundredths(long v) {
  // The value must not be negative, or the remainder would put a minus sign among the decimals.
  // Below ten, a zero pads it: 1305 gives 13.05, not 13.5.
  const long cents = v % 100;
  return std::to_string(v / 100) + (cents ? (cents < 10 ? ".0" : ".") + std::to_string(cents) : "");
}

}  // namespace

bool slip_drawing(std::string_view barcode, std::string_view printed_line, Drawing& d,
                  std::string& error) {
  // Checked before anything is drawn, so a refused barcode leaves the Drawing as it was.
  if (barcode.size() != 44 || !std::all_of(barcode.begin(), barcode.end(), korvel::is_digit)) {
    error = "a slip's barcode is 44 digits";
    return false;
  }
  Bars bars;
  itf_digit_bars(barcode, bars);
  // Drawn in narrow-bar modules: 10 of quiet zone on each side, bars of 54
  // modules (13 mm) under a band of 22 for the typed line; the whole is
  // scaled to 103 mm wide.
  constexpr int kBarHeight = 54, kBand = 22, kFont = 12, kWidthMm = 103;
  int modules = bars.quiet_left + bars.quiet_right;
  for (int w : bars.widths) modules += w;
  const int height = kBand + kBarHeight;
  d.width = kWidthMm * 100;
  // Scales the height by the same factor as the width; adding half the divisor rounds to the
  // nearest hundredth. With 425 modules, 76 × 10300 / 425 gives 1842, or 18.42 mm.
  d.height = (height * kWidthMm * 100 + modules / 2) / modules;
  d.view_box = "0 0 " + std::to_string(modules) + " " + std::to_string(height);
  // The title stays unescaped here, since svg_document escapes it once; the body is markup
  // already, so its text is escaped on the way in.
  d.title = std::string(printed_line);
  d.body = "<text x=\"" + std::to_string(modules / 2) + "\" y=\"" + std::to_string(kBand - 6) +
           "\" font-family=\"monospace\" font-size=\"" + std::to_string(kFont) +
           "\" text-anchor=\"middle\">" + xml_text(std::string(printed_line)) + "</text>\n";
  d.body += "<g fill=\"#000\" shape-rendering=\"crispEdges\">\n";
  int x = bars.quiet_left;
  for (std::size_t i = 0; i < bars.widths.size(); ++i) {
    if (i % 2 == 0)
      d.body += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(kBand) + "\" width=\"" +
                std::to_string(bars.widths[i]) + "\" height=\"" + std::to_string(kBarHeight) + "\"/>\n";
    x += bars.widths[i];
  }
  d.body += "</g>\n";
  return true;
}

std::string svg_document(const Drawing& d) {
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + hundredths(d.width) +
         "mm\" height=\"" + hundredths(d.height) + "mm\" viewBox=\"" + d.view_box + "\">\n";
  svg += "<title>" + xml_text(d.title) + "</title>\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
  return svg + d.body + "</svg>\n";
}

Drawing side_by_side(const Drawing& left, const Drawing& right, long gap) {
  Drawing d;
  d.width = left.width + gap + right.width;
  d.height = std::max(left.height, right.height);
  // The outer coordinates are hundredths of a millimetre, so the parts' sizes and the gap serve as
  // they are.
  d.view_box = "0 0 " + std::to_string(d.width) + " " + std::to_string(d.height);
  d.title = left.title + " | " + right.title;
  // Each part becomes a nested svg whose own viewBox keeps its module coordinates. The shorter one
  // is centred: 1842 beside 3000 starts at y 579. The total height must be set before this runs.
  auto place = [&](const Drawing& part, long x) {
    d.body += "<svg x=\"" + std::to_string(x) + "\" y=\"" + std::to_string((d.height - part.height) / 2) +
              "\" width=\"" + std::to_string(part.width) + "\" height=\"" + std::to_string(part.height) +
              "\" viewBox=\"" + part.view_box + "\">\n" + part.body + "</svg>\n";
  };
  place(left, 0);
  place(right, left.width + gap);
  return d;
}

bool slip_svg(std::string_view barcode, std::string_view printed_line, std::string& svg,
              std::string& error) {
  Drawing d;
  if (!slip_drawing(barcode, printed_line, d, error)) return false;
  svg = svg_document(d);
  return true;
}

bool write_svg(const std::string& path, std::string_view name, std::string_view answer,
               std::string& error, std::string& warning, const PrintSize& size, const CheckDigit& check) {
  Bars bars;
  if (!bars_of(name, answer, bars, error, check)) return false;
  // The size is checked before the file is opened, because opening truncates what was there. On
  // success this also leaves the error empty.
  if (error = size_problem(bars, size); !error.empty()) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << svg_picture(bars, size);
  // Closing flushes the buffer, so the one test below catches a failed open, write or flush.
  out.close();
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  warning = bars.warning;
  return true;
}

}  // namespace korvel_tool
