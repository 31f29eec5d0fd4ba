// The DataWindow's view on screen: band colours, then each band's objects clipped to the band and
// to the rows' area between header and footer, every property that may follow an expression
// evaluated for the band's row.

#include "desktop/datawindow_paint.h"

#include "desktop/qpainter_painter.h"
#include "desktop/text.h"

#include "runtime/controls/datawindow_control.h"
#include "runtime/core/convert.h"
#include "runtime/core/error.h"
#include "runtime/core/format.h"
#include "runtime/paint/painter.h"
#include "runtime/paint/units.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

namespace {

using rt::HAlign;
using rt::Rect;
using rt::VAlign;
namespace dw = rt::dw;
namespace color = rt::color;

constexpr long k_grid_line = 0xC0C0C0; // light grey
constexpr long k_shadow = 0x808080;

// A property that may follow an expression, as a number for `row`; its plain value when the
// expression cannot be evaluated.
long number_of(dw::Engine& engine, const dw::ExpressionText& property, long row) {
    if (property.has_expression()) {
        try {
            rt::Value v = engine.evaluate(property.expression, row);
            if (v.is_numeric())
                return rt::to_long(v);
            if (v.type() == rt::ValueType::String)
                return rt::text_to_long(v.as_string());
        } catch (const rt::RuntimeError&) {
        }
    }
    return rt::text_to_long(property.value);
}

rt::Font font_of(dw::Engine& engine, const dw::Font& font, long row) {
    rt::Font f;
    f.face = font.face;
    f.size = font.height;
    f.weight = static_cast<int>(number_of(engine, font.weight, row));
    f.italic = number_of(engine, font.italic, row) != 0;
    f.underline = number_of(engine, font.underline, row) != 0;
    f.charset = font.charset;
    f.family = font.family;
    f.pitch = font.pitch;
    return f;
}

rt::Pen pen_of(dw::Engine& engine, const dw::Pen& pen, long row) {
    rt::Pen p;
    p.color = number_of(engine, pen.color, row);
    p.width =
        std::max(1, static_cast<int>(std::lround(pen.width / rt::units_per_pixel(rt::Axis::Horizontal))));
    switch (pen.style) {
    case 1:
        p.style = rt::PenStyle::Dash;
        break;
    case 2:
        p.style = rt::PenStyle::Dot;
        break;
    case 3:
    case 4:
        p.style = rt::PenStyle::DashDot;
        break;
    case 5:
        p.style = rt::PenStyle::None;
        break;
    default:
        p.style = rt::PenStyle::Solid;
        break;
    }
    return p;
}

HAlign align_of(int alignment) {
    switch (alignment) {
    case 1:
        return HAlign::Right;
    case 2:
        return HAlign::Center;
    default:
        return HAlign::Left;
    }
}

const dw::Band* band_definition(const dw::Definition& definition, const dw::BandPlacement& band) {
    const dw::DataWindowPart& part = definition.part();
    switch (band.kind) {
    case dw::BandKind::Header:
        return &part.header;
    case dw::BandKind::Detail:
        return &part.detail;
    case dw::BandKind::Summary:
        return &part.summary;
    case dw::BandKind::Footer:
        return &part.footer;
    case dw::BandKind::GroupHeader:
    case dw::BandKind::GroupTrailer: {
        if (band.level < 1 || band.level > static_cast<int>(part.groups.size()))
            return nullptr;
        const dw::Group& group = part.groups[static_cast<std::size_t>(band.level - 1)];
        return band.kind == dw::BandKind::GroupHeader ? &group.header : &group.trailer;
    }
    default:
        return nullptr;
    }
}

bool stands_in(const dw::Object& object, const dw::BandPlacement& band) {
    if (object.band.kind != band.kind)
        return false;
    if (band.kind == dw::BandKind::GroupHeader || band.kind == dw::BandKind::GroupTrailer)
        return object.band.level == band.level;
    return true;
}

double px_x() {
    return rt::units_per_pixel(rt::Axis::Horizontal);
}
double px_y() {
    return rt::units_per_pixel(rt::Axis::Vertical);
}

// The frame a border code draws: 1 shadow box, 2 box, 3 resize, 4 underline, 5 lowered, 6 raised.
void draw_border(rt::Painter& painter, const Rect& box, long border) {
    if (border <= 0)
        return;
    painter.set_brush(rt::Brush{color::Transparent});
    if (border == 4) {
        painter.set_pen(rt::Pen{color::Black, 1, rt::PenStyle::Solid});
        painter.draw_line({box.x, box.bottom()}, {box.right(), box.bottom()});
        return;
    }
    if (border == 5 || border == 6) {
        const long light = color::White;
        const long dark = k_shadow;
        const rt::Point top_left{box.x, box.y};
        const rt::Point top_right{box.right(), box.y};
        const rt::Point bottom_left{box.x, box.bottom()};
        const rt::Point bottom_right{box.right(), box.bottom()};
        painter.set_pen(rt::Pen{border == 5 ? dark : light, 1, rt::PenStyle::Solid});
        painter.draw_line(bottom_left, top_left);
        painter.draw_line(top_left, top_right);
        painter.set_pen(rt::Pen{border == 5 ? light : dark, 1, rt::PenStyle::Solid});
        painter.draw_line(top_right, bottom_right);
        painter.draw_line(bottom_right, bottom_left);
        return;
    }
    painter.set_pen(rt::Pen{color::Black, 1, rt::PenStyle::Solid});
    painter.draw_rect(box);
    if (border == 1) {
        painter.draw_line({box.x + px_x(), box.bottom() + px_y()},
                          {box.right() + px_x(), box.bottom() + px_y()});
        painter.draw_line({box.right() + px_x(), box.y + px_y()},
                          {box.right() + px_x(), box.bottom() + px_y()});
    }
}

void fill_background(rt::Painter& painter, dw::Engine& engine, const dw::Background& background,
                     const Rect& box, long row) {
    // 1 is a transparent background; 2 and the older 0 are opaque.
    const long mode = number_of(engine, background.mode, row);
    const long back = number_of(engine, background.color, row);
    if (mode != 1 && !rt::is_transparent(back)) {
        painter.set_pen(rt::Pen{back, 0, rt::PenStyle::None});
        painter.set_brush(rt::Brush{back});
        painter.draw_rect(box);
    }
}

// Text of one or more lines ("\r\n" between them), each line one font line below the last.
void draw_lines(rt::Painter& painter, const Rect& box, std::string_view text, HAlign h, VAlign v) {
    if (text.find('\n') == std::string_view::npos) {
        painter.draw_text(box, text, h, v);
        return;
    }
    const double line = rt::points_to_units(painter.font().point_size() * 1.25, rt::Axis::Vertical);
    double y = box.y;
    std::size_t start = 0;
    while (start <= text.size() && y < box.bottom()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view one = text.substr(start, end - start);
        if (!one.empty() && one.back() == '\r')
            one.remove_suffix(1);
        painter.draw_text(Rect{box.x, y, box.width, std::min(line, box.bottom() - y)}, one, h, VAlign::Top);
        y += line;
        start = end + 1;
    }
}

struct TextLook {
    const dw::Font* font;
    const dw::ExpressionText* color;
    const dw::Background* background;
    const dw::ExpressionText* border;
    int alignment;
    bool overflows = false; // a label outside a grid: its line is never cut off
};

// The box a label's line is drawn in: the object's own, or, when the screen's font draws the line
// wider, one reaching past the edge the text is not aligned to (both edges when centred), so that
// no part of the label is cut off.
Rect text_room(const Rect& box, std::string_view text, const rt::Font& font, HAlign align) {
    if (text.find('\n') != std::string_view::npos)
        return box;
    const double needed =
        QFontMetricsF(device_font(font)).horizontalAdvance(qt_text(text)) * px_x() + 2 * px_x();
    const double more = needed - box.width;
    if (more <= 0)
        return box;
    switch (align) {
    case HAlign::Right:
        return Rect{box.x - more, box.y, needed, box.height};
    case HAlign::Center:
        return Rect{box.x - more / 2, box.y, needed, box.height};
    default:
        return Rect{box.x, box.y, needed, box.height};
    }
}

void draw_text_object(rt::Painter& painter, dw::Engine& engine, const Rect& box, long row,
                      std::string_view text, const TextLook& look) {
    fill_background(painter, engine, *look.background, box, row);
    draw_border(painter, box, number_of(engine, *look.border, row));
    if (text.empty())
        return;
    const rt::Font font = font_of(engine, *look.font, row);
    const HAlign align = align_of(look.alignment);
    const Rect room = look.overflows ? text_room(box, text, font, align) : box;
    painter.save();
    painter.clip(room);
    painter.set_font(font);
    painter.set_text_color(number_of(engine, *look.color, row));
    painter.set_text_background(color::Transparent);
    draw_lines(painter, room, text, align, VAlign::Top);
    painter.restore();
}

// A check box column: the box (ticked for the on value) and its label beside it.
void draw_check_box(rt::Painter& painter, dw::Engine& engine, const dw::ColumnObject& column, const Rect& box,
                    long row) {
    fill_background(painter, engine, column.background, box, row);
    draw_border(painter, box, number_of(engine, column.border, row));
    const rt::Value value = engine.item(row, column.id);
    const bool on = !value.is_null() && rt::string_of(value) == column.edit.on_value;
    const double side_x = std::min(13 * px_x(), box.width);
    const double side_y = std::min(13 * px_y(), box.height);
    const bool text_left = column.edit.left_text;
    const bool centred = column.edit.checkbox_text.empty();
    double x = text_left ? box.right() - side_x - 2 * px_x() : box.x + 2 * px_x();
    if (centred)
        x = box.x + (box.width - side_x) / 2;
    const Rect mark{x, box.y + (box.height - side_y) / 2, side_x, side_y};
    painter.set_pen(rt::Pen{color::Black, 1, rt::PenStyle::Solid});
    painter.set_brush(rt::Brush{color::White});
    painter.draw_rect(mark);
    if (on) {
        const rt::Point tick[] = {{mark.x + mark.width * 0.2, mark.y + mark.height * 0.5},
                                  {mark.x + mark.width * 0.42, mark.y + mark.height * 0.75},
                                  {mark.x + mark.width * 0.8, mark.y + mark.height * 0.25}};
        painter.set_pen(rt::Pen{color::Black, 2, rt::PenStyle::Solid});
        painter.draw_polyline(tick);
    }
    if (centred)
        return;
    painter.save();
    painter.clip(box);
    painter.set_font(font_of(engine, column.font, row));
    painter.set_text_color(number_of(engine, column.color, row));
    const double gap = 4 * px_x();
    const Rect label = text_left ? Rect{box.x, box.y, std::max(0.0, mark.x - box.x - gap), box.height}
                                 : Rect{mark.right() + gap, box.y,
                                        std::max(0.0, box.right() - mark.right() - gap), box.height};
    painter.draw_text(label, column.edit.checkbox_text, text_left ? HAlign::Right : HAlign::Left,
                      VAlign::Middle);
    painter.restore();
}

// A radio-button column: one button per code-table entry, in the style's number of columns
// filled row by row, the one of the item's value marked, each with its label (to the left of the
// button for left text).
void draw_radio_buttons(rt::Painter& painter, dw::Engine& engine, const dw::ColumnObject& column,
                        const Rect& box, long row) {
    fill_background(painter, engine, column.background, box, row);
    draw_border(painter, box, number_of(engine, column.border, row));
    const dw::TableColumn* table = engine.column(column.id);
    if (table == nullptr || table->values.empty())
        return;
    const std::vector<dw::CodeTableEntry>& entries = table->values;
    const int count = static_cast<int>(entries.size());
    const int across = std::clamp(column.edit.columns, 1, count);
    const int down = (count + across - 1) / across;
    const double cell_width = box.width / across;
    const double cell_height = box.height / down;
    // The entry of the item's value: the first whose text the cell shows.
    int chosen = -1;
    if (!engine.item(row, column.id).is_null()) {
        const std::string shown = engine.display_text(row, column.id);
        for (int i = 0; i < count && chosen < 0; ++i)
            chosen = entries[static_cast<std::size_t>(i)].display == shown ? i : -1;
    }
    painter.save();
    painter.clip(box);
    painter.set_font(font_of(engine, column.font, row));
    const long ink = number_of(engine, column.color, row);
    const double side_x = std::min(12 * px_x(), cell_width);
    const double side_y = std::min(12 * px_y(), cell_height);
    const double gap = 4 * px_x();
    for (int i = 0; i < count; ++i) {
        const Rect cell{box.x + (i % across) * cell_width, box.y + (i / across) * cell_height, cell_width,
                        cell_height};
        const bool text_left = column.edit.left_text;
        const double x = text_left ? cell.right() - side_x - 2 * px_x() : cell.x + 2 * px_x();
        const Rect mark{x, cell.y + (cell.height - side_y) / 2, side_x, side_y};
        painter.set_pen(rt::Pen{k_shadow, 1, rt::PenStyle::Solid});
        painter.set_brush(rt::Brush{color::White});
        painter.draw_ellipse(mark);
        if (i == chosen) {
            const Rect dot{mark.x + mark.width * 0.3, mark.y + mark.height * 0.3, mark.width * 0.4,
                           mark.height * 0.4};
            painter.set_pen(rt::Pen{color::Black, 1, rt::PenStyle::Solid});
            painter.set_brush(rt::Brush{color::Black});
            painter.draw_ellipse(dot);
        }
        painter.set_text_color(ink);
        const Rect label = text_left ? Rect{cell.x, cell.y, std::max(0.0, mark.x - cell.x - gap), cell.height}
                                     : Rect{mark.right() + gap, cell.y,
                                            std::max(0.0, cell.right() - mark.right() - gap), cell.height};
        painter.draw_text(label, entries[static_cast<std::size_t>(i)].display,
                          text_left ? HAlign::Right : HAlign::Left, VAlign::Middle);
    }
    painter.restore();
}

void draw_button(rt::Painter& painter, dw::Engine& engine, const dw::ButtonObject& button, const Rect& box,
                 long row) {
    painter.set_pen(rt::Pen{color::ButtonFace, 0, rt::PenStyle::None});
    painter.set_brush(rt::Brush{color::ButtonFace});
    painter.draw_rect(box);
    draw_border(painter, box, 6);
    painter.save();
    painter.clip(box);
    painter.set_font(font_of(engine, button.font, row));
    painter.set_text_color(number_of(engine, button.color, row));
    painter.draw_text(box, button.text, HAlign::Center, VAlign::Middle);
    painter.restore();
}

void draw_object(rt::Painter& painter, rt::DataWindowControl& control, const dw::Object& object,
                 const Rect& box, long row) {
    using dw::ObjectKind;
    dw::Engine& engine = control.engine();
    switch (object.kind()) {
    case ObjectKind::Column: {
        const auto& o = static_cast<const dw::ColumnObject&>(object);
        if (o.edit.kind == dw::EditStyleKind::CheckBox && row >= 1 && row <= engine.row_count()) {
            draw_check_box(painter, engine, o, box, row);
            break;
        }
        if (o.edit.kind == dw::EditStyleKind::RadioButtons && row >= 1 && row <= engine.row_count()) {
            draw_radio_buttons(painter, engine, o, box, row);
            break;
        }
        const std::string text = engine.object_text(object, row);
        draw_text_object(painter, engine, box, row, text,
                         TextLook{&o.font, &o.color, &o.background, &o.border, o.alignment});
        break;
    }
    case ObjectKind::Compute: {
        const auto& o = static_cast<const dw::ComputeObject&>(object);
        const std::string text = engine.object_text(object, row);
        draw_text_object(painter, engine, box, row, text,
                         TextLook{&o.font, &o.color, &o.background, &o.border, o.alignment});
        break;
    }
    case ObjectKind::Text: {
        const auto& o = static_cast<const dw::TextObject&>(object);
        const std::string text = engine.object_text(object, row);
        const bool in_grid = engine.definition().settings().style == dw::PresentationStyle::Grid;
        draw_text_object(painter, engine, box, row, text,
                         TextLook{&o.font, &o.color, &o.background, &o.border, o.alignment, !in_grid});
        break;
    }
    case ObjectKind::Line: {
        const auto& o = static_cast<const dw::LineObject&>(object);
        painter.set_pen(pen_of(engine, o.pen, row));
        painter.draw_line({box.x, box.y}, {box.x + box.width, box.y + box.height});
        break;
    }
    case ObjectKind::Rectangle:
    case ObjectKind::RoundRectangle:
    case ObjectKind::Ellipse: {
        const auto& o = static_cast<const dw::ShapeObject&>(object);
        painter.set_pen(pen_of(engine, o.pen, row));
        const long fill = o.brush.hatch == 6 ? number_of(engine, o.brush.color, row) : color::Transparent;
        painter.set_brush(rt::Brush{fill});
        if (object.kind() == ObjectKind::Rectangle)
            painter.draw_rect(box);
        else if (object.kind() == ObjectKind::Ellipse)
            painter.draw_ellipse(box);
        else
            painter.draw_round_rect(box, o.ellipse_width / 2.0, o.ellipse_height / 2.0);
        break;
    }
    case ObjectKind::GroupBox: {
        const auto& o = static_cast<const dw::GroupBoxObject&>(object);
        const rt::Font font = font_of(engine, o.font, row);
        painter.set_pen(rt::Pen{k_shadow, 1, rt::PenStyle::Solid});
        painter.set_brush(rt::Brush{color::Transparent});
        const double caption =
            std::min(box.height, rt::points_to_units(font.point_size() * 1.2, rt::Axis::Vertical));
        painter.draw_rect(Rect{box.x, box.y + caption / 2, box.width, box.height - caption / 2});
        if (!o.text.empty()) {
            painter.set_font(font);
            painter.set_text_color(number_of(engine, o.color, row));
            painter.set_text_background(number_of(engine, o.background.color, row));
            painter.draw_text(Rect{box.x + 16, box.y, std::max(0.0, box.width - 32), caption}, o.text,
                              HAlign::Left, VAlign::Middle);
            painter.set_text_background(color::Transparent);
        }
        break;
    }
    case ObjectKind::Button:
        draw_button(painter, engine, static_cast<const dw::ButtonObject&>(object), box, row);
        break;
    case ObjectKind::Bitmap:
    case ObjectKind::Graph:
    case ObjectKind::Report:
        // Pictures, nested graphs and reports stand as their frames.
        painter.set_pen(rt::Pen{k_shadow, 1, rt::PenStyle::Dot});
        painter.set_brush(rt::Brush{color::Transparent});
        painter.draw_rect(box);
        break;
    }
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
    const long back = number_of(engine, definition.settings().color, layout.first_row);
    if (!rt::is_transparent(back)) {
        painter.set_pen(rt::Pen{back, 0, rt::PenStyle::None});
        painter.set_brush(rt::Brush{back});
        painter.draw_rect(Rect{0, 0, width, height});
    }
    const bool grid_lines = shows_grid_lines(definition.settings());
    const double scroll = control.horizontal_scroll_position();
    for (const dw::BandPlacement& band : layout.bands) {
        if (band.height <= 0)
            continue;
        // Rows, groups and the summary stay between header and footer.
        const bool in_body = band.kind != dw::BandKind::Header && band.kind != dw::BandKind::Footer;
        double top = band.y;
        double bottom = band.y + band.height;
        if (in_body) {
            top = std::max(top, static_cast<double>(layout.body_top));
            bottom = std::min(bottom, static_cast<double>(layout.body_bottom));
        }
        if (bottom <= top)
            continue;
        const Rect area{0, top, width, bottom - top};
        painter.save();
        painter.clip(area);
        if (const dw::Band* defined = band_definition(definition, band)) {
            const long colour = number_of(engine, defined->color, band.row);
            if (!rt::is_transparent(colour)) {
                painter.set_pen(rt::Pen{colour, 0, rt::PenStyle::None});
                painter.set_brush(rt::Brush{colour});
                painter.draw_rect(area);
            }
        }
        painter.translate(-scroll, 0);
        const bool cells =
            grid_lines && (band.kind == dw::BandKind::Header || band.kind == dw::BandKind::Detail);
        for (const auto& object : definition.objects()) {
            if (!stands_in(*object, band) || !rt::is_object_visible(engine, *object, band.row))
                continue;
            const dw::Box shown = control.display_box(*object);
            // Objects wholly outside the width are not drawn at all.
            if (shown.x - scroll > width || shown.x + shown.width - scroll < 0)
                continue;
            Rect box{static_cast<double>(shown.x), static_cast<double>(band.y + shown.y),
                     static_cast<double>(shown.width), static_cast<double>(shown.height)};
            if (object->kind() == dw::ObjectKind::Line) {
                const auto& line = static_cast<const dw::LineObject&>(*object);
                const double dx = shown.x - std::min(line.x1, line.x2);
                box = Rect{line.x1 + dx, static_cast<double>(band.y + line.y1),
                           static_cast<double>(line.x2 - line.x1), static_cast<double>(line.y2 - line.y1)};
            }
            draw_object(painter, control, *object, box, band.row);
            const dw::ObjectKind kind = object->kind();
            if (cells && (kind == dw::ObjectKind::Column || kind == dw::ObjectKind::Compute ||
                          kind == dw::ObjectKind::Text)) {
                painter.set_pen(rt::Pen{k_grid_line, 0, rt::PenStyle::Solid});
                painter.set_brush(rt::Brush{color::Transparent});
                painter.draw_rect(
                    Rect{box.x, static_cast<double>(band.y), box.width, static_cast<double>(band.height)});
            }
        }
        painter.restore();
    }
}

long cell_background(rt::DataWindowControl& control, const dw::ColumnObject& column, long row) {
    dw::Engine& engine = control.engine();
    if (number_of(engine, column.background.mode, row) != 1) {
        const long own = number_of(engine, column.background.color, row);
        if (!rt::is_transparent(own))
            return own;
    }
    if (engine.has_definition()) {
        const long band = number_of(engine, engine.definition().part().detail.color, row);
        if (!rt::is_transparent(band))
            return band;
        const long whole = number_of(engine, engine.definition().settings().color, row);
        if (!rt::is_transparent(whole))
            return whole;
    }
    return color::White;
}

} // namespace desktop
