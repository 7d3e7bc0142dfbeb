/*
 * Turns a Page into one SVG text by walking its items in order, so later items are painted over
 * earlier ones. Coordinates go out as whole numbers in the page's own units, and the viewBox ties
 * them to the size in millimetres. The only state carried between items is the list of clip areas
 * already defined, which lets later texts refer back to them.
 */
#include "page.h"

#include "codepage.h"

namespace korvel_tool {
namespace {

// Hundredths as an SVG length: "103", "13.05", "-0.5".
std::string len(long v) {
  std::string s = v < 0 ? "-" : "";
  // Negating after the cast to unsigned keeps the most negative long from overflowing. For -50, a
  // is 50, so the whole part is 0 and the cents 50, which loses its last zero: "-0.5". For 1305
  // the cents are 5, and ".0" keeps their place: "13.05".
  const unsigned long a = v < 0 ? 0UL - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
  s += std::to_string(a / 100);
  if (const unsigned long cents = a % 100) {
    s += cents < 10 ? ".0" : ".";
    s += std::to_string(cents % 10 ? cents : cents / 10);
  }
  return s;
}

// Code page 1252 as XML text. Control characters, which XML 1.0 cannot
// carry, print as blanks.
std::string xml_text(const std::string& bytes) {
  std::string out;
  for (char c : cp1252_to_utf8(bytes)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      // The cast matters where char is signed: the bytes of a multi-byte UTF-8 character would be
      // negative there and turn into blanks.
      default: out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    }
  }
  return out;
}

const char* anchor_name(Anchor a) {
  switch (a) {
    case Anchor::middle: return "middle";
    case Anchor::end: return "end";
    default: return "start";
  }
}

std::string rect(const Area& a) {
  return "x=\"" + std::to_string(a.x) + "\" y=\"" + std::to_string(a.y) + "\" width=\"" + std::to_string(a.w) +
         "\" height=\"" + std::to_string(a.h) + "\"";
}

bool same(const Area& a, const Area& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

}  // namespace

std::string page_svg(const Page& page) {
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // A page 21000 wide becomes "210mm" with a viewBox of 21000, so one user unit is 0.01 mm.
  s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + len(page.width()) + "mm\" height=\"" +
       len(page.height()) + "mm\" viewBox=\"0 0 " + std::to_string(page.width()) + " " +
       std::to_string(page.height()) + "\" shape-rendering=\"crispEdges\">\n";
  s += "<title>" + xml_text(page.title()) + "</title>\n";
  s += "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
  std::vector<Area> clips;
  for (const PageItem& i : page.items()) {
    switch (i.kind) {
      case PageItem::Kind::box:
        s += "<rect " + rect(i.area) + "/>\n";
        break;
      case PageItem::Kind::line:
        // Dashes follow the stroke: a width of 20 gives dashes of 120 and gaps of 80.
        s += "<line x1=\"" + std::to_string(i.area.x) + "\" y1=\"" + std::to_string(i.area.y) + "\" x2=\"" +
             std::to_string(i.area.x + i.area.w) + "\" y2=\"" + std::to_string(i.area.y + i.area.h) +
             "\" stroke=\"#000\" stroke-width=\"" + std::to_string(i.stroke) + "\"" +
             (i.dashed ? " stroke-dasharray=\"" + std::to_string(i.stroke * 6) + " " + std::to_string(i.stroke * 4) + "\""
                       : std::string()) +
             "/>\n";
        break;
      case PageItem::Kind::text: {
        std::string clip;
        if (i.clip.w > 0) {
          // The texts of one box share its clip.
          std::size_t k = 0;
          while (k < clips.size() && !same(clips[k], i.clip)) ++k;
          // k is the place of an equal clip, or the list's size when there is none. The new clip
          // is then defined just before its first text, under the id k + 1, which stays right
          // because the list only grows.
          if (k == clips.size()) {
            clips.push_back(i.clip);
            s += "<clipPath id=\"clip" + std::to_string(k + 1) + "\"><rect " + rect(i.clip) + "/></clipPath>\n";
          }
          clip = " clip-path=\"url(#clip" + std::to_string(k + 1) + ")\"";
        }
        s += "<text x=\"" + std::to_string(i.area.x) + "\" y=\"" + std::to_string(i.area.y) + "\" font-family=\"" +
             (i.style.mono ? "DejaVu Sans Mono, Liberation Mono, Courier New, monospace"
                           : "DejaVu Sans, Liberation Sans, Arial, Helvetica, sans-serif") +
             "\" font-size=\"" + std::to_string(i.style.size) + "\"" +
             (i.style.bold ? " font-weight=\"bold\"" : "") +
             (i.style.anchor != Anchor::start ? std::string(" text-anchor=\"") + anchor_name(i.style.anchor) + "\"" : "") +
             " xml:space=\"preserve\"" + clip + ">" + xml_text(i.text) + "</text>\n";
        break;
      }
      case PageItem::Kind::begin_group:
        // Opening and closing tags are written as the items come, so each begin needs its end for
        // the XML to be well formed.
        s += "<g id=\"" + xml_text(i.text) + "\">\n";
        break;
      case PageItem::Kind::end_group:
        s += "</g>\n";
        break;
    }
  }
  return s + "</svg>\n";
}

}  // namespace korvel_tool
