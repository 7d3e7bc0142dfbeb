// A printed page described once as filled boxes, lines and texts, and
// drawn from that description as SVG (page.cpp, our own writer) and as
// PDF (pdf.cpp, through cairo where the command was built with it).
// Lengths are whole hundredths of a millimetre, so no renderer formats a
// floating-point number; texts are code page 1252 bytes, converted by
// each renderer.
#pragma once

#include <string>
#include <vector>

namespace korvel_tool {

struct Area {
  long x = 0, y = 0, w = 0, h = 0;  // 0.01 mm, y downwards
};

enum class Anchor { start, middle, end };

struct TextStyle {
  long size = 0;  // the em, 0.01 mm
  bool bold = false;
  bool mono = false;  // a fixed-pitch face (typed lines)
  Anchor anchor = Anchor::start;
};

struct PageItem {
  enum class Kind { box, line, text, begin_group, end_group };
  Kind kind = Kind::box;
  Area area;          // box: the black rectangle; line: from (x, y) to (x + w, y + h)
  long stroke = 0;    // line: its width
  bool dashed = false;
  std::string text;   // text: code page 1252; begin_group: the group's name
  TextStyle style;    // text: (area.x, area.y) is the anchor on the baseline
  Area clip;          // text: drawn only inside this, when it has a width
};

class Page {
 public:
  Page(long width, long height, std::string title) : width_(width), height_(height), title_(std::move(title)) {}

  void box(Area a) { add(item(PageItem::Kind::box, a)); }
  void line(long x1, long y1, long x2, long y2, long stroke, bool dashed = false) {
    PageItem i = item(PageItem::Kind::line, {x1, y1, x2 - x1, y2 - y1});
    i.stroke = stroke;
    i.dashed = dashed;
    add(std::move(i));
  }
  void text(long x, long y, std::string bytes, TextStyle style, Area clip = {}) {
    PageItem i = item(PageItem::Kind::text, {x, y, 0, 0});
    i.text = std::move(bytes);
    i.style = style;
    i.clip = clip;
    add(std::move(i));
  }
  // Items between begin and end form a named group (an SVG <g id>).
  void begin(std::string name) {
    PageItem i = item(PageItem::Kind::begin_group, {});
    i.text = std::move(name);
    add(std::move(i));
  }
  void end() { add(item(PageItem::Kind::end_group, {})); }

  long width() const { return width_; }
  long height() const { return height_; }
  const std::string& title() const { return title_; }  // code page 1252
  const std::vector<PageItem>& items() const { return items_; }

 private:
  static PageItem item(PageItem::Kind kind, Area area) {
    PageItem i;
    i.kind = kind;
    i.area = area;
    return i;
  }
  void add(PageItem i) { items_.push_back(std::move(i)); }
  long width_, height_;
  std::string title_;
  std::vector<PageItem> items_;
};

// The page as an SVG file: millimetres outside, hundredths inside, a white
// ground and black boxes, lines and texts drawn with crisp edges, texts as
// UTF-8 with XML's escapes.
std::string page_svg(const Page& page);

}  // namespace korvel_tool
