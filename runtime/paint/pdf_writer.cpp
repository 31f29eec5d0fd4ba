// PDF output of display lists through cairo: each item drawn with cairo's paths and its toy text
// API (fontconfig finds the face; the PDF surface embeds the glyphs used as a font subset).

#include "runtime/paint/pdf_writer.h"

#include "runtime/core/encoding.h"
#include "runtime/sys/files.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <numbers>

namespace rt {

namespace {

// Draws display lists on a cairo context whose unit is the point. Items are painted in list order,
// so a later one covers an earlier one. The page setup is held by reference and must outlive the
// drawer.
class PageDrawer {
public:
    PageDrawer(cairo_t* cr, const PageSetup& setup) : m_cr(cr), m_setup(setup) {}

    void draw(const DisplayList& page) {
        for (const DisplayItem& item : page.items())
            draw(item);
    }

private:
    double px(double x) const { return units_to_points(x, Axis::Horizontal, m_setup.metrics); }
    double py(double y) const { return units_to_points(y, Axis::Vertical, m_setup.metrics); }

    void rect_path(const Rect& r) { cairo_rectangle(m_cr, px(r.x), py(r.y), px(r.width), py(r.height)); }

    // False means the colour resolves to nothing; the context then keeps its former source colour,
    // so callers must not paint on a false result.
    bool set_color(long color) {
        const std::optional<Rgb> c = resolve_color(color);
        if (!c)
            return false;
        cairo_set_source_rgb(m_cr, c->r / 255.0, c->g / 255.0, c->b / 255.0);
        return true;
    }

    // Sets colour, width and dashes for a stroke; false means there is no outline to draw. It
    // replaces the source colour, which paint() has to allow for.
    bool use_pen(const Pen& pen) {
        if (pen.style == PenStyle::None || !set_color(pen.color))
            return false;
        // Device pixels become points: at 96 dpi a width of 2 is 1.5 points. The floor of 0.1
        // keeps a pen of width 0 visible, as cairo strokes nothing at width 0.
        cairo_set_line_width(m_cr, std::max(0.1, pen.width * 72.0 / m_setup.metrics.dpi));
        static const double dash[] = {4, 2};
        static const double dot[] = {1, 2};
        static const double dash_dot[] = {4, 2, 1, 2};
        switch (pen.style) {
        case PenStyle::Dash: cairo_set_dash(m_cr, dash, 2, 0); break;
        case PenStyle::Dot: cairo_set_dash(m_cr, dot, 2, 0); break;
        case PenStyle::DashDot: cairo_set_dash(m_cr, dash_dot, 4, 0); break;
        default: cairo_set_dash(m_cr, nullptr, 0, 0); break;
        }
        return true;
    }

    // Fills and strokes the current path as the item's brush and pen say.
    void paint(const DisplayItem& item, bool fillable) {
        if (fillable && !is_transparent(item.brush.color) && set_color(item.brush.color)) {
            // This first call mostly asks whether there is an outline, but it also leaves the
            // pen's colour as the source. So the brush colour is set again for the fill, and the
            // pen once more for the stroke. The fill must preserve the path, or nothing would be
            // left to stroke.
            if (use_pen(item.pen)) {
                set_color(item.brush.color);
                cairo_fill_preserve(m_cr);
                use_pen(item.pen);
                cairo_stroke(m_cr);
                return;
            }
            cairo_fill(m_cr);
            return;
        }
        // The path is used up either way: cairo's save and restore do not cover it, so a path left
        // here would run into the next item.
        if (use_pen(item.pen))
            cairo_stroke(m_cr);
        else
            cairo_new_path(m_cr);
    }

    // The ellipse through `bounds` from `start` over `sweep` degrees (counter-clockwise on the page
    // for a positive sweep, as the screen draws it).
    void arc_path(const Rect& bounds, double start, double sweep, bool from_centre) {
        const double cx = px(bounds.x + bounds.width / 2), cy = py(bounds.y + bounds.height / 2);
        const double rx = px(bounds.width) / 2, ry = py(bounds.height) / 2;
        // A scale of zero would put the cairo context into an error state that it never leaves, so
        // empty bounds add nothing to the path.
        if (rx <= 0 || ry <= 0)
            return;
        // The arc is laid on a unit circle stretched to the ellipse. The stretch is undone before
        // anyone strokes, so the pen keeps an even width, while the path points already added stay
        // where they are.
        cairo_save(m_cr);
        cairo_translate(m_cr, cx, cy);
        cairo_scale(m_cr, rx, ry);
        // With y growing downwards cairo's angles run clockwise, so both are negated. Start 90
        // with sweep -120 gives a = -90 and b = 30 degrees: from twelve o'clock clockwise to four.
        const double a = -start * std::numbers::pi / 180, b = -(start + sweep) * std::numbers::pi / 180;
        if (from_centre)
            cairo_move_to(m_cr, 0, 0);
        // The direction must match the sign of the sweep; the other call would go the long way
        // round and draw the rest of the ellipse.
        if (sweep >= 0)
            cairo_arc_negative(m_cr, 0, 0, 1, a, b);
        else
            cairo_arc(m_cr, 0, 0, 1, a, b);
        if (from_centre)
            cairo_close_path(m_cr);
        cairo_restore(m_cr);
    }

    void draw(const DisplayItem& item) {
        // Keeps clip, dashes and font to this one item. A cairo clip can only shrink, so the
        // restore at the end is what lifts it for the next item.
        cairo_save(m_cr);
        if (item.clip) {
            rect_path(*item.clip);
            cairo_clip(m_cr);
        }
        switch (item.kind) {
        case ItemKind::Line:
        case ItemKind::Polyline:
        case ItemKind::Polygon:
            if (item.points.size() >= 2) {
                cairo_move_to(m_cr, px(item.points[0].x), py(item.points[0].y));
                for (std::size_t i = 1; i < item.points.size(); ++i)
                    cairo_line_to(m_cr, px(item.points[i].x), py(item.points[i].y));
                if (item.kind == ItemKind::Polygon)
                    cairo_close_path(m_cr);
                paint(item, item.kind == ItemKind::Polygon);
            }
            break;
        case ItemKind::Rect:
            rect_path(item.rect);
            paint(item, true);
            break;
        case ItemKind::RoundRect: {
            const Rect& r = item.rect;
            // A radius is at most half its side, so that opposite corners cannot overlap: 20 on a
            // rectangle 30 wide becomes 15.
            const double rx = std::min(item.rx, r.width / 2), ry = std::min(item.ry, r.height / 2);
            cairo_new_path(m_cr);
            // The corners go counter-clockwise from the top right. Cairo joins each arc to the end
            // of the previous one with a straight line, which makes the top, left and bottom
            // edges; closing the path adds the right one.
            arc_path(Rect{r.right() - 2 * rx, r.y, 2 * rx, 2 * ry}, 0, 90, false);
            arc_path(Rect{r.x, r.y, 2 * rx, 2 * ry}, 90, 90, false);
            arc_path(Rect{r.x, r.bottom() - 2 * ry, 2 * rx, 2 * ry}, 180, 90, false);
            arc_path(Rect{r.right() - 2 * rx, r.bottom() - 2 * ry, 2 * rx, 2 * ry}, 270, 90, false);
            cairo_close_path(m_cr);
            paint(item, true);
            break;
        }
        case ItemKind::Ellipse:
            cairo_new_path(m_cr);
            arc_path(item.rect, 0, 360, false);
            cairo_close_path(m_cr);
            paint(item, true);
            break;
        case ItemKind::Pie:
            cairo_new_path(m_cr);
            arc_path(item.rect, item.start_angle, item.sweep, true);
            paint(item, true);
            break;
        case ItemKind::Arc:
            cairo_new_path(m_cr);
            arc_path(item.rect, item.start_angle, item.sweep, false);
            paint(item, false);
            break;
        case ItemKind::Text:
            text(item);
            break;
        }
        cairo_restore(m_cr);
    }

    void text(const DisplayItem& item) {
        const Rect& box = item.rect;
        // Comes before the check for empty text, so an empty text still shows its background over
        // the whole box.
        if (!is_transparent(item.text_background) && set_color(item.text_background)) {
            rect_path(box);
            cairo_fill(m_cr);
        }
        if (item.text.empty())
            return;
        const Font& font = item.font;
        const double size = font.point_size();
        cairo_select_font_face(m_cr, pdf_font_family(font.face), font.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                               font.is_bold() ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(m_cr, size);
        const std::string utf8 = gbk_to_utf8(item.text);
        cairo_text_extents_t extents;
        cairo_text_extents(m_cr, utf8.c_str(), &extents);
        // The advance, unlike the extent of the ink, counts the space around the glyphs and
        // trailing blanks, so alignment follows the text's full set width.
        const double width = extents.x_advance;
        const double left = px(box.x), box_width = px(box.width);
        const double x = item.halign == HAlign::Left    ? left
                         : item.halign == HAlign::Right ? left + box_width - width
                                                        : left + (box_width - width) / 2;
        // Baselines: the line is 1.2 em with 0.88 em ascent, as the screen lays text out.
        const double top = py(box.y), bottom = py(box.bottom());
        // The 0.2 em left over by the glyphs is split above and below: 0.1 + 0.88 = 0.98 from the
        // top, 1.2 - 0.98 = 0.22 from the bottom, and 0.98 - 0.6 = 0.38 below the middle of the
        // line.
        const double baseline = item.valign == VAlign::Top      ? top + 0.98 * size
                                : item.valign == VAlign::Bottom ? bottom - 0.22 * size
                                                                : (top + bottom) / 2 + 0.38 * size;
        set_color(item.text_color);
        cairo_move_to(m_cr, x, baseline);
        cairo_show_text(m_cr, utf8.c_str());
        if (font.underline) {
            cairo_set_line_width(m_cr, size * 0.05);
            cairo_set_dash(m_cr, nullptr, 0, 0);
            cairo_move_to(m_cr, x, baseline + size * 0.1);
            cairo_line_to(m_cr, x + width, baseline + size * 0.1);
            cairo_stroke(m_cr);
        }
    }

    cairo_t* m_cr;
    const PageSetup& m_setup;
};

// Cairo hands over the document piece by piece; `closure` is the string that pdf_document()
// collects it in.
cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

const char* pdf_font_family(std::string_view face) {
    // The Chinese system faces: a Latin letter or digit in them is half a character wide.
    static const char* const half_width[] = {"宋体", "新宋体", "SimSun", "NSimSun", "仿宋_GB2312", "仿宋",
                                             "楷体_GB2312", "楷体", "黑体", "SimHei"};
    for (const char* name : half_width) {
        // The length is compared first, so std::equal never reads past `name` and a longer face
        // with the same beginning does not match. Case is ignored: "simsun" finds "SimSun".
        if (face.size() == std::strlen(name) && std::equal(face.begin(), face.end(), name, [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return k_pdf_half_width_font_family;
    }
    return k_pdf_font_family;
}

std::string pdf_document(std::span<const DisplayList> pages, const PageSetup& setup, const PageProgress& go_on) {
    const DisplayList blank;
    // The span only points at `blank`, which therefore has to live until the drawing is done.
    std::span<const DisplayList> drawn = pages.empty() ? std::span<const DisplayList>(&blank, 1) : pages;
    std::string out;
    const double width = units_to_points(setup.width, Axis::Horizontal, setup.metrics);
    const double height = units_to_points(setup.height, Axis::Vertical, setup.metrics);
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(append_bytes, &out, width, height);
    cairo_t* cr = cairo_create(surface);
    bool stopped = false;
    for (std::size_t i = 0; i < drawn.size() && !stopped; ++i) {
        // Asked before the page is drawn; without a callback no page is held back.
        stopped = go_on && !go_on(i, drawn.size());
        if (stopped)
            break;
        PageDrawer(cr, setup).draw(drawn[i]);
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    // Finishing writes the rest of the document through append_bytes(), so `out` is complete only
    // after it. The status is read after this step, to include its errors, and before the surface
    // is destroyed. A stopped document takes the same way out, and its bytes are dropped.
    cairo_surface_finish(surface);
    const bool ok = !stopped && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok ? out : std::string();
}

bool write_pdf_file(const std::filesystem::path& path, std::span<const DisplayList> pages, const PageSetup& setup,
                    const PageProgress& go_on) {
    // The whole document is built in memory first; after a stop or a cairo failure the path is not
    // touched at all.
    const std::string bytes = pdf_document(pages, setup, go_on);
    return !bytes.empty() && write_whole_file(path, bytes);
}

} // namespace rt
