// The DataWindow's view on screen: band colours, then each band's objects (drawn as the printed
// page draws them, datawindow_draw.h, with the screen's controls, shaded borders and its font's
// widths) clipped to the band and to the rows' area between header and footer.

#include "desktop/datawindow_paint.h"

#include "desktop/qpainter_painter.h"
#include "desktop/text.h"

#include "runtime/controls/datawindow_control.h"
#include "runtime/controls/datawindow_draw.h"
#include "runtime/paint/painter.h"
#include "runtime/paint/units.h"

#include <QFontMetricsF>

#include <algorithm>
#include <string_view>

namespace desktop {

namespace {

using rt::Rect;
namespace dw = rt::dw;
namespace color = rt::color;

constexpr long k_grid_line = 0xC0C0C0; // light grey

// Decides which objects belong to a placed band; drawing and band_right share this test, so a
// band's colour ends at the same objects that are drawn in it.
bool stands_in(const dw::Object& object, const dw::BandPlacement& band) {
    if (object.band.kind != band.kind)
        return false;
    // Groups nest, so the kind alone is not enough here: an object of the level 2 group header is
    // not drawn in the level 1 header. Other kinds ignore the level.
    if (band.kind == dw::BandKind::GroupHeader || band.kind == dw::BandKind::GroupTrailer)
        return object.band.level == band.level;
    return true;
}

// A line of text as the screen's font draws it, in layout units.
double screen_text_width(const rt::Font& font, std::string_view text) {
    // The font metrics answer in pixels; the factor turns that into the layout units the object
    // boxes use.
    return QFontMetricsF(device_font(font)).horizontalAdvance(qt_text(text)) *
           rt::units_per_pixel(rt::Axis::Horizontal);
}

// A grid shows its cell lines unless they are printed only or never.
bool shows_grid_lines(const dw::Settings& settings) {
    return settings.style == dw::PresentationStyle::Grid &&
           (settings.grid_lines == 0 || settings.grid_lines == 2);
}

} // namespace

void draw_datawindow_view(rt::Painter& painter, rt::DataWindowControl& control, const rt::ViewLayout& layout,
                          double width, double height) {
    dw::Engine& engine = control.engine();
    if (!engine.has_definition())
        return;
    const dw::Definition& definition = engine.definition();
    // The colour may be an expression and needs a row to be evaluated for; here that is the first
    // row of the layout.
    const long back = rt::property_number(engine, definition.settings().color, layout.first_row);
    if (!rt::is_transparent(back)) {
        painter.set_pen(rt::Pen{back, 0, rt::PenStyle::None});
        painter.set_brush(rt::Brush{back});
        painter.draw_rect(Rect{0, 0, width, height});
    }
    const bool grid_lines = shows_grid_lines(definition.settings());
    rt::ObjectDrawing drawing = rt::screen_drawing();
    drawing.text_width = screen_text_width;
    const double scroll = control.horizontal_scroll_position();
    for (const dw::BandPlacement& band : layout.bands) {
        if (band.height <= 0)
            continue;
        // Rows, groups and the summary stay between header and footer.
        const bool in_body = band.kind != dw::BandKind::Header && band.kind != dw::BandKind::Footer;
        // Only the visible part is narrowed to the body; objects are still placed from band.y, so
        // a row is cut off, not shifted. A row at 400, 72 high, with the body ending at 440 shows
        // its upper 40 units.
        double top = band.y;
        double bottom = band.y + band.height;
        if (in_body) {
            top = std::max(top, static_cast<double>(layout.body_top));
            bottom = std::min(bottom, static_cast<double>(layout.body_bottom));
        }
        // A band wholly outside the body ends up here with its edges crossed: one starting at 460
        // with the body ending at 440 gets bottom 440, top 460.
        if (bottom <= top)
            continue;
        const Rect area{0, top, width, bottom - top};
        // Save and restore confine the clip and the scroll offset to this band; otherwise each
        // further band would be shifted by the scroll once more.
        painter.save();
        painter.clip(area);
        // Drawn before the translation, because band_right has already taken the scroll off.
        rt::draw_band_color(painter, engine, band, Rect{0, top, band_right(control, band, width), bottom - top});
        painter.translate(-scroll, 0);
        for (const auto& object : definition.objects()) {
            if (!stands_in(*object, band) || !rt::is_object_visible(engine, *object, band.row))
                continue;
            // The box does not have the scroll taken off, so the test below subtracts it: with a
            // scroll of 500, a box from 100 to 400 ends at -100 and is skipped.
            const dw::Box shown = control.display_box(*object);
            // Objects wholly outside the width are not drawn at all.
            if (shown.x - scroll > width || shown.x + shown.width - scroll < 0)
                continue;
            Rect box{static_cast<double>(shown.x), static_cast<double>(band.y + shown.y),
                     static_cast<double>(shown.width), static_cast<double>(shown.height)};
            if (object->kind() == dw::ObjectKind::Line) {
                const auto& line = static_cast<const dw::LineObject&>(*object);
                // The line moves by as much as its left end was moved, and keeps its direction
                // through a signed width and height. From x 300 to 100 with the box shown at 140,
                // dx is 40: it starts at 340 with width -200.
                const double dx = shown.x - std::min(line.x1, line.x2);
                box = Rect{line.x1 + dx, static_cast<double>(band.y + line.y1),
                           static_cast<double>(line.x2 - line.x1), static_cast<double>(line.y2 - line.y1)};
            }
            rt::draw_band_object(painter, engine, *object, box, band.row, nullptr, drawing);
            if (grid_lines)
                rt::draw_cell_rule(painter, *object, box, band, k_grid_line);
        }
        painter.restore();
    }
}

double band_right(rt::DataWindowControl& control, const dw::BandPlacement& band, double width) {
    dw::Engine& engine = control.engine();
    if (!engine.has_definition() || !rt::band_ends_at_its_objects(engine.definition(), band))
        return width;
    // With no visible object in the band this stays 0, and the band's colour gets no width.
    double right = 0;
    for (const auto& object : engine.definition().objects()) {
        if (!stands_in(*object, band) || !rt::is_object_visible(engine, *object, band.row))
            continue;
        const dw::Box shown = control.display_box(*object);
        right = std::max(right, static_cast<double>(shown.x + shown.width));
    }
    // A right edge of 2319 with a scroll of 500 gives 1819, or 1200 when the view is only 1200
    // wide. Scrolled past entirely, it gives 0, not a negative width.
    return std::clamp(right - control.horizontal_scroll_position(), 0.0, width);
}

long cell_background(rt::DataWindowControl& control, const dw::ColumnObject& column, long row) {
    dw::Engine& engine = control.engine();
    const long own = rt::background_fill(engine, column.background, row);
    if (!rt::is_transparent(own))
        return own;
    // Without a definition there is no band or DataWindow colour to ask for, so a transparent
    // column falls through to white.
    if (engine.has_definition()) {
        const long band = rt::property_number(engine, engine.definition().part().detail.color, row);
        if (!rt::is_transparent(band))
            return band;
        const long whole = rt::property_number(engine, engine.definition().settings().color, row);
        if (!rt::is_transparent(whole))
            return whole;
    }
    return color::White;
}

} // namespace desktop
