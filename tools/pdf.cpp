/*
 * Draws a Page as a PDF through cairo, or, in a build without cairo, refuses with a reason.
 * Drawing is scaled once, after which items are given in the page's own units. Cairo keeps the
 * first error in its context and ignores later drawing, so the steps go unchecked and the status
 * is read at the end, once for the drawing and once for the finished file.
 */
#include "pdf.h"

#ifdef KORVEL_HAVE_CAIRO
#include <cairo-pdf.h>
#include <cairo.h>

#include <memory>

#include "codepage.h"
#endif

namespace korvel_tool {

#ifdef KORVEL_HAVE_CAIRO

namespace {

// A page's hundredths of a millimetre in PDF points.
constexpr double kPointsPerUnit = 72.0 / 2540.0;

std::string cairo_reason(cairo_status_t status) { return cairo_status_to_string(status); }

void draw_text(cairo_t* cr, const PageItem& i) {
  const std::string utf8 = cp1252_to_utf8(i.text);
  // A clip can only be narrowed, never widened, so without the save and restore one text's clip
  // would cut everything drawn after it.
  cairo_save(cr);
  if (i.clip.w > 0) {
    cairo_rectangle(cr, static_cast<double>(i.clip.x), static_cast<double>(i.clip.y),
                    static_cast<double>(i.clip.w), static_cast<double>(i.clip.h));
    cairo_clip(cr);
  }
  cairo_select_font_face(cr, i.style.mono ? "monospace" : "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                         i.style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, static_cast<double>(i.style.size));
  double x = static_cast<double>(i.area.x);
  if (i.style.anchor != Anchor::start) {
    // Cairo draws from the left, so the start is moved back by the text's advance: at x 1000, an
    // advance of 300 starts a middle text at 850 and an end text at 700. The font must be set
    // before measuring.
    cairo_text_extents_t e;
    cairo_text_extents(cr, utf8.c_str(), &e);
    x -= i.style.anchor == Anchor::middle ? e.x_advance / 2 : e.x_advance;
  }
  cairo_move_to(cr, x, static_cast<double>(i.area.y));
  cairo_show_text(cr, utf8.c_str());
  cairo_restore(cr);
}

}  // namespace

bool pdf_available() { return true; }

bool write_pdf(const Page& page, const std::string& path, std::string& error) {
  std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
      cairo_pdf_surface_create(path.c_str(), static_cast<double>(page.width()) * kPointsPerUnit,
                               static_cast<double>(page.height()) * kPointsPerUnit),
      cairo_surface_destroy);
  // Cairo hands back an error surface rather than null, so a path that cannot be opened shows up
  // in the status.
  if (cairo_status_t st = cairo_surface_status(surface.get()); st != CAIRO_STATUS_SUCCESS) {
    error = "cannot write " + path + ": " + cairo_reason(st);
    return false;
  }
  const std::string title = cp1252_to_utf8(page.title());
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "korvel");
  std::unique_ptr<cairo_t, void (*)(cairo_t*)> context(cairo_create(surface.get()), cairo_destroy);
  cairo_t* cr = context.get();
  cairo_scale(cr, kPointsPerUnit, kPointsPerUnit);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const PageItem& i : page.items()) {
    switch (i.kind) {
      case PageItem::Kind::box:
        cairo_rectangle(cr, static_cast<double>(i.area.x), static_cast<double>(i.area.y),
                        static_cast<double>(i.area.w), static_cast<double>(i.area.h));
        cairo_fill(cr);
        break;
      case PageItem::Kind::line: {
        cairo_set_line_width(cr, static_cast<double>(i.stroke));
        const double dashes[] = {static_cast<double>(i.stroke * 6), static_cast<double>(i.stroke * 4)};
        // The dash pattern stays in the context, so a solid line has to clear it with a count of
        // 0.
        cairo_set_dash(cr, dashes, i.dashed ? 2 : 0, 0);
        cairo_move_to(cr, static_cast<double>(i.area.x), static_cast<double>(i.area.y));
        cairo_line_to(cr, static_cast<double>(i.area.x + i.area.w), static_cast<double>(i.area.y + i.area.h));
        cairo_stroke(cr);
        break;
      }
      case PageItem::Kind::text:
        draw_text(cr, i);
        break;
      case PageItem::Kind::begin_group:
      case PageItem::Kind::end_group:
        break;
    }
  }
  cairo_show_page(cr);
  // Read before the reset, which gives up the context and its status with it.
  const cairo_status_t drawn = cairo_status(cr);
  context.reset();
  // Finishing writes out the rest of the file, so an error in writing may only appear in the
  // status after it.
  cairo_surface_finish(surface.get());
  const cairo_status_t written = cairo_surface_status(surface.get());
  if (drawn != CAIRO_STATUS_SUCCESS || written != CAIRO_STATUS_SUCCESS) {
    error = "cannot write " + path + ": " + cairo_reason(drawn != CAIRO_STATUS_SUCCESS ? drawn : written);
    return false;
  }
  return true;
}

#else

bool pdf_available() { return false; }

bool write_pdf(const Page&, const std::string&, std::string& error) {
  error = "this korvel was built without PDF support";
  return false;
}

#endif

}  // namespace korvel_tool
