// One band object drawn for one row: the background and border of a text-like object, then its
// text; check boxes, radio buttons and buttons in their own drawing; lines, shapes, group boxes.

#include "runtime/controls/datawindow_draw.h"

#include "runtime/controls/datawindow_view.h"
#include "runtime/core/convert.h"
#include "runtime/core/error.h"
#include "runtime/core/format.h"
#include "runtime/paint/text_metrics.h"
#include "runtime/paint/units.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rt {

namespace {

// Mid grey with three equal components, used for border shadows, radio button outlines and the
// frames that stand for pictures.
constexpr long k_shadow = 0x808080;

// Boxes are in layout units, so a size meant in pixels is multiplied by this factor. The two axes
// have their own factors, and a mark of 13 by 13 pixels must use both to come out square on the
// device.
double px_x() {
    return units_per_pixel(Axis::Horizontal);
}
double px_y() {
    return units_per_pixel(Axis::Vertical);
}

// Weight, italic and underline may be expressions and are evaluated for the row, so one object can
// be bold in some rows only. Face, height, charset, family and pitch are taken as they stand.
Font font_of(dw::Engine& engine, const dw::Font& font, long row) {
    Font f;
    f.face = font.face;
    f.size = font.height;
    f.weight = static_cast<int>(property_number(engine, font.weight, row));
    f.italic = property_number(engine, font.italic, row) != 0;
    f.underline = property_number(engine, font.underline, row) != 0;
    f.charset = font.charset;
    f.family = font.family;
    f.pitch = font.pitch;
    return f;
}

// Pen widths are in layout units in the definition, pixels of the device on the painter.
Pen pen_of(dw::Engine& engine, const dw::Pen& pen, long row) {
    Pen p;
    p.color = property_number(engine, pen.color, row);
    // The horizontal factor serves for lines in every direction. Rounding is to the nearest pixel
    // and never below 1: at 4 units per pixel a width of 10 gives 3 (2.5 rounded away from zero),
    // and a width of 0 still gives a visible line.
    p.width = std::max(1, static_cast<int>(std::lround(pen.width / px_x())));
    // Codes 3 and 4 share one style, and a code outside 1 to 5 draws solid.
    switch (pen.style) {
    case 1: p.style = PenStyle::Dash; break;
    case 2: p.style = PenStyle::Dot; break;
    case 3:
    case 4: p.style = PenStyle::DashDot; break;
    case 5: p.style = PenStyle::None; break;
    default: p.style = PenStyle::Solid; break;
    }
    return p;
}

HAlign align_of(int alignment) {
    switch (alignment) {
    case 1: return HAlign::Right;
    case 2: return HAlign::Center;
    default: return HAlign::Left;
    }
}

// The pen is off, so the colour covers the box without an outline. Pen and brush stay changed
// afterwards; whoever draws next sets its own.
void fill(Painter& painter, const Rect& box, long colour) {
    painter.set_pen(Pen{colour, 0, PenStyle::None});
    painter.set_brush(Brush{colour});
    painter.draw_rect(box);
}

// The frame a border code draws: 1 shadow box, 2 box, 3 resize, 4 underline, 5 lowered, 6 raised;
// without shaded borders all but the underline are a plain box.
void draw_border(Painter& painter, const Rect& box, long border, bool shaded) {
    if (border <= 0)
        return;
    // The frame is drawn after the background, so the rectangle must not fill its inside again.
    painter.set_brush(Brush{color::Transparent});
    // Tested before the shaded cases, which is why an underline looks the same on screen and on
    // paper.
    if (border == 4) {
        painter.set_pen(Pen{color::Black, 1, PenStyle::Solid});
        painter.draw_line({box.x, box.bottom()}, {box.right(), box.bottom()});
        return;
    }
    if (shaded && (border == 5 || border == 6)) {
        const long light = color::White;
        const long dark = k_shadow;
        const Point top_left{box.x, box.y};
        const Point top_right{box.right(), box.y};
        const Point bottom_left{box.x, box.bottom()};
        const Point bottom_right{box.right(), box.bottom()};
        // The light is taken to come from the top left. A lowered box has its left and top edges
        // dark and the other two light; a raised one has them the other way round.
        painter.set_pen(Pen{border == 5 ? dark : light, 1, PenStyle::Solid});
        painter.draw_line(bottom_left, top_left);
        painter.draw_line(top_left, top_right);
        painter.set_pen(Pen{border == 5 ? light : dark, 1, PenStyle::Solid});
        painter.draw_line(top_right, bottom_right);
        painter.draw_line(bottom_right, bottom_left);
        return;
    }
    // Codes 1, 2 and 3 arrive here, as do 5 and 6 without shading and any unlisted positive code.
    painter.set_pen(Pen{color::Black, 1, PenStyle::Solid});
    painter.draw_rect(box);
    if (shaded && border == 1) {
        // The shadow is two lines shifted one pixel right and down. They lie outside the box, so a
        // caller that clips to the box before drawing the border would lose them.
        painter.draw_line({box.x + px_x(), box.bottom() + px_y()}, {box.right() + px_x(), box.bottom() + px_y()});
        painter.draw_line({box.right() + px_x(), box.y + px_y()}, {box.right() + px_x(), box.bottom() + px_y()});
    }
}

void draw_background(Painter& painter, dw::Engine& engine, const dw::Background& background, const Rect& box,
                     long row) {
    // The result is transparent either because the mode says so or because the colour itself is.
    // Both cases leave what lies beneath untouched.
    const long back = background_fill(engine, background, row);
    if (!is_transparent(back))
        fill(painter, box, back);
}

// Text of one or more lines ("\r\n" between them), each line one font line below the last.
void draw_lines(Painter& painter, const Rect& box, std::string_view text, HAlign h, VAlign v) {
    // Only a single line honours the vertical alignment; several lines are stacked from the top of
    // the box whatever v says.
    if (text.find('\n') == std::string_view::npos) {
        painter.draw_text(box, text, h, v);
        return;
    }
    const double line = points_to_units(painter.font().point_size() * 1.25, Axis::Vertical);
    double y = box.y;
    std::size_t start = 0;
    // The comparison includes the end of the text, so a final line break still counts as one more,
    // empty, line. After the last line start becomes size + 1 and the loop ends. Lines that would
    // begin at or below the bottom of the box are skipped.
    while (start <= text.size() && y < box.bottom()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view one = text.substr(start, end - start);
        // The split is at the line feed, so "a\r\nb" first yields "a\r"; the carriage return is
        // dropped here and must not reach the painter.
        if (!one.empty() && one.back() == '\r')
            one.remove_suffix(1);
        // The last visible line gets only the height that is left. With lines of 25 in a box of 60
        // they start at 0, 25 and 50, and the third is 10 high.
        painter.draw_text(Rect{box.x, y, box.width, std::min(line, box.bottom() - y)}, one, h, VAlign::Top);
        y += line;
        start = end + 1;
    }
}

// The text broken into lines of at most `width` (in the font), as a box taller than one line
// shows it: a Chinese character may end a line anywhere, a run of Latin letters or digits only at
// a blank (or, wider than a whole line, where it no longer fits); the lines joined by "\r\n".
std::string wrapped(std::string_view text, const Font& font, double width, const ObjectDrawing& drawing) {
    std::string out;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        // The next piece: one double-byte character, a blank, or a run of other single bytes.
        std::size_t end = at + 1;
        if (static_cast<unsigned char>(text[at]) >= 0x81 && at + 1 < text.size())
            end = at + 2;
        else if (text[at] != ' ')
            while (end < text.size() && text[end] != ' ' && static_cast<unsigned char>(text[end]) < 0x81)
                ++end;
        const std::string_view piece = text.substr(at, end - at);
        const std::string longer = line + std::string(piece);
        if (!line.empty() && piece != " " && drawing.text_width(font, longer) > width) {
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            out += line + "\r\n";
            line.clear();
        }
        if (!(line.empty() && piece == " "))
            line += piece;
        at = end;
    }
    return out + line;
}

// The free room on a label's line: from the right edge of the nearest object on its left to the
// left edge of the nearest one on its right.
struct FreeSpan {
    double left = -1e12;
    double right = 1e12;
};

// Columns, computed fields and texts share their look.
struct TextLook {
    const dw::Font* font;
    const dw::ExpressionText* color;
    const dw::Background* background;
    const dw::ExpressionText* border;
    int alignment;
    bool overflows = false; // a label outside a grid: its line reaches into the free room beside it
    FreeSpan free;
    bool wraps = false; // a text: a line too wide goes on over the lines its box has room for
};

// The box a label's line is drawn in: the object's own, or, when the line is wider, one reaching
// past the edge the text is not aligned to (both edges when centred), so that no part of the
// label is cut off.
// The room beside it is free only up to the nearest object on its line: a label never runs into
// its neighbour.
Rect text_room(const Rect& box, std::string_view text, const Font& font, HAlign align, const ObjectDrawing& drawing,
               const FreeSpan& free) {
    if (drawing.text_width == nullptr || text.find('\n') != std::string_view::npos)
        return box;
    const double needed = drawing.text_width(font, text) + 2 * px_x();
    const double more = needed - box.width;
    if (more <= 0)
        return box;
    Rect room{box.x, box.y, needed, box.height};
    if (align == HAlign::Right)
        room.x = box.x - more;
    else if (align == HAlign::Center)
        room.x = box.x - more / 2;
    const double left = std::max(room.x, std::min(box.x, free.left));
    const double right = std::min(room.x + room.width, std::max(box.right(), free.right));
    return Rect{left, box.y, right - left, box.height};
}

// Where the objects beside `object` on its line (same band, overlapping rows) begin and end, in
// the coordinates `box` shows `object` at.
FreeSpan free_span(dw::Engine& engine, const dw::Object& object, const Rect& box, long row) {
    FreeSpan span;
    const std::optional<dw::Box> own = object_box(object);
    if (!own)
        return span;
    const double dx = box.x - own->x;
    for (const auto& other : engine.definition().objects()) {
        if (other.get() == &object || !(other->band == object.band))
            continue;
        switch (other->kind()) {
        case dw::ObjectKind::Column:
        case dw::ObjectKind::Compute:
        case dw::ObjectKind::Text:
        case dw::ObjectKind::Bitmap:
            break;
        default:
            continue; // lines, frames and shapes stand behind the texts
        }
        const std::optional<dw::Box> b = object_box(*other);
        if (!b || b->y >= own->y + own->height || b->y + b->height <= own->y ||
            !is_object_visible(engine, *other, row))
            continue;
        if (b->x + b->width <= own->x)
            span.left = std::max(span.left, b->x + b->width + dx);
        else if (b->x >= own->x + own->width)
            span.right = std::min(span.right, b->x + dx);
    }
    return span;
}

// The lines a text is drawn in when its line is wider than `room` and the room has space for more
// lines than one; "" when it is drawn as it stands.
std::string lines_for(const Rect& room, std::string_view text, const Font& font, const TextLook& look,
                      const ObjectDrawing& drawing) {
    if (!look.wraps || drawing.text_width == nullptr || text.find('\n') != std::string_view::npos ||
        room.height < 2 * points_to_units(font.point_size() * 1.25, Axis::Vertical) ||
        drawing.text_width(font, text) + 2 * px_x() <= room.width)
        return std::string();
    return wrapped(text, font, room.width - 2 * px_x(), drawing);
}

void draw_text_object(Painter& painter, dw::Engine& engine, const Rect& box, long row, std::string_view text,
                      const TextLook& look, const ObjectDrawing& drawing) {
    draw_background(painter, engine, *look.background, box, row);
    draw_border(painter, box, property_number(engine, *look.border, row), drawing.shaded_borders);
    if (text.empty())
        return;
    const Font font = font_of(engine, *look.font, row);
    const HAlign align = align_of(look.alignment);
    if (!drawing.text_in_box) {
        // One line, cut at its own box: a figure never prints over its neighbour; a caption
        // goes on over the lines its box has room for.
        const std::string lines = lines_for(box, text, font, look, drawing);
        painter.save();
        painter.clip(box);
        painter.set_font(font);
        painter.set_text_color(property_number(engine, *look.color, row));
        painter.set_text_background(color::Transparent);
        if (lines.empty())
            painter.draw_text(box, text, align, VAlign::Top);
        else
            draw_lines(painter, box, lines, align, VAlign::Top);
        painter.restore();
        return;
    }
    const Rect room = look.overflows ? text_room(box, text, font, align, drawing, look.free) : box;
    const std::string lines = lines_for(room, text, font, look, drawing);
    painter.save();
    painter.clip(room);
    painter.set_font(font);
    painter.set_text_color(property_number(engine, *look.color, row));
    painter.set_text_background(color::Transparent);
    draw_lines(painter, room, lines.empty() ? text : std::string_view(lines), align, VAlign::Top);
    painter.restore();
}

// A check box column: the box (ticked for the on value) and its label beside it.
void draw_check_box(Painter& painter, dw::Engine& engine, const dw::ColumnObject& column, const Rect& box, long row,
                    const ObjectDrawing& drawing) {
    draw_background(painter, engine, column.background, box, row);
    draw_border(painter, box, property_number(engine, column.border, row), drawing.shaded_borders);
    // The state comes from the item itself, compared as a string with the style's on value. A null
    // is unticked, and so is any value that is not exactly the on value.
    const Value value = engine.item(row, column.id);
    const bool on = !value.is_null() && string_of(value) == column.edit.on_value;
    // The mark is 13 pixels each way, reduced when the box is smaller, so it does not grow beyond
    // the cell.
    const double side_x = std::min(13 * px_x(), box.width);
    const double side_y = std::min(13 * px_y(), box.height);
    const bool text_left = column.edit.left_text;
    const bool centred = column.edit.checkbox_text.empty();
    // The mark sits two pixels in from the right edge when its label is on the left, otherwise two
    // pixels in from the left edge. With no label at all it goes to the middle, whatever side the
    // label would have been on.
    double x = text_left ? box.right() - side_x - 2 * px_x() : box.x + 2 * px_x();
    if (centred)
        x = box.x + (box.width - side_x) / 2;
    const Rect mark{x, box.y + (box.height - side_y) / 2, side_x, side_y};
    painter.set_pen(Pen{color::Black, 1, PenStyle::Solid});
    painter.set_brush(Brush{color::White});
    painter.draw_rect(mark);
    if (on) {
        // The points are fractions of the mark, so the tick shrinks with it: from the left at half
        // height, down to a low point at 42% of the width, then up to the right.
        const Point tick[] = {{mark.x + mark.width * 0.2, mark.y + mark.height * 0.5},
                              {mark.x + mark.width * 0.42, mark.y + mark.height * 0.75},
                              {mark.x + mark.width * 0.8, mark.y + mark.height * 0.25}};
        painter.set_pen(Pen{color::Black, 2, PenStyle::Solid});
        painter.draw_polyline(tick);
    }
    if (centred)
        return;
    painter.save();
    painter.clip(box);
    painter.set_font(font_of(engine, column.font, row));
    painter.set_text_color(property_number(engine, column.color, row));
    const double gap = 4 * px_x();
    // The label takes what remains beside the mark, less a gap of four pixels. In a narrow cell
    // that can be less than nothing, and the width is then held at 0.
    const Rect label = text_left ? Rect{box.x, box.y, std::max(0.0, mark.x - box.x - gap), box.height}
                                 : Rect{mark.right() + gap, box.y, std::max(0.0, box.right() - mark.right() - gap),
                                        box.height};
    painter.draw_text(label, column.edit.checkbox_text, text_left ? HAlign::Right : HAlign::Left, VAlign::Middle);
    painter.restore();
}

// A radio-button column: one button per code-table entry, in the style's number of columns
// filled row by row, the one of the item's value marked, each with its label (to the left of the
// button for left text).
void draw_radio_buttons(Painter& painter, dw::Engine& engine, const dw::ColumnObject& column, const Rect& box,
                        long row, const ObjectDrawing& drawing) {
    draw_background(painter, engine, column.background, box, row);
    draw_border(painter, box, property_number(engine, column.border, row), drawing.shaded_borders);
    const dw::TableColumn* table = engine.column(column.id);
    // Without code-table entries there are no buttons to draw, and the cell keeps only its
    // background and border. The check also guarantees a count of at least 1 for the clamp and the
    // divisions below.
    if (table == nullptr || table->values.empty())
        return;
    const std::vector<dw::CodeTableEntry>& entries = table->values;
    const int count = static_cast<int>(entries.size());
    // The number of columns is brought into the range 1 to count, so a style that gives 0 still
    // works. The rows are rounded up: 5 entries in 2 columns need (5 + 2 - 1) / 2 = 3.
    const int across = std::clamp(column.edit.columns, 1, count);
    const int down = (count + across - 1) / across;
    const double cell_width = box.width / across;
    const double cell_height = box.height / down;
    // The entry of the item's value: the first whose text the cell shows.
    int chosen = -1;
    // A null item marks no button. Otherwise the comparison is by display text, so of two entries
    // with the same text only the first is marked, as the loop stops once chosen is set.
    if (!engine.item(row, column.id).is_null()) {
        const std::string shown = engine.display_text(row, column.id);
        for (int i = 0; i < count && chosen < 0; ++i)
            chosen = entries[static_cast<std::size_t>(i)].display == shown ? i : -1;
    }
    painter.save();
    painter.clip(box);
    painter.set_font(font_of(engine, column.font, row));
    // The colour belongs to the row, not to a button, so its expression is evaluated once before
    // the loop.
    const long ink = property_number(engine, column.color, row);
    const double side_x = std::min(12 * px_x(), cell_width);
    const double side_y = std::min(12 * px_y(), cell_height);
    const double gap = 4 * px_x();
    for (int i = 0; i < count; ++i) {
        // The remainder gives the column and the quotient the row: with 2 across, entry 3 lands in
        // the second column of the second row.
        const Rect cell{box.x + (i % across) * cell_width, box.y + (i / across) * cell_height, cell_width,
                        cell_height};
        const bool text_left = column.edit.left_text;
        const double x = text_left ? cell.right() - side_x - 2 * px_x() : cell.x + 2 * px_x();
        const Rect mark{x, cell.y + (cell.height - side_y) / 2, side_x, side_y};
        // Pen and brush are set again for each button, because the dot of a chosen one leaves both
        // black.
        painter.set_pen(Pen{k_shadow, 1, PenStyle::Solid});
        painter.set_brush(Brush{color::White});
        painter.draw_ellipse(mark);
        if (i == chosen) {
            // The dot covers the middle 40% of the mark, with 30% left free on each side.
            const Rect dot{mark.x + mark.width * 0.3, mark.y + mark.height * 0.3, mark.width * 0.4,
                           mark.height * 0.4};
            painter.set_pen(Pen{color::Black, 1, PenStyle::Solid});
            painter.set_brush(Brush{color::Black});
            painter.draw_ellipse(dot);
        }
        painter.set_text_color(ink);
        const Rect label = text_left ? Rect{cell.x, cell.y, std::max(0.0, mark.x - cell.x - gap), cell.height}
                                     : Rect{mark.right() + gap, cell.y,
                                            std::max(0.0, cell.right() - mark.right() - gap), cell.height};
        painter.draw_text(label, entries[static_cast<std::size_t>(i)].display, text_left ? HAlign::Right : HAlign::Left,
                          VAlign::Middle);
    }
    painter.restore();
}

void draw_button(Painter& painter, dw::Engine& engine, const dw::ButtonObject& button, const Rect& box, long row) {
    fill(painter, box, color::ButtonFace);
    // Border 6 with shading gives the raised look regardless of the drawing options;
    // draw_band_object calls here only when controls are drawn.
    draw_border(painter, box, 6, true);
    painter.save();
    painter.clip(box);
    painter.set_font(font_of(engine, button.font, row));
    painter.set_text_color(property_number(engine, button.color, row));
    painter.draw_text(box, button.text, HAlign::Center, VAlign::Middle);
    painter.restore();
}

void draw_group_box(Painter& painter, dw::Engine& engine, const dw::GroupBoxObject& box_object, const Rect& box,
                    long row, const ObjectDrawing& drawing) {
    const Font font = font_of(engine, box_object.font, row);
    painter.set_pen(Pen{drawing.group_frame, 1, PenStyle::Solid});
    painter.set_brush(Brush{color::Transparent});
    // The frame runs through the middle of the caption's line.
    const double caption = std::min(box.height, points_to_units(font.point_size() * 1.2, Axis::Vertical));
    painter.draw_rect(Rect{box.x, box.y + caption / 2, box.width, box.height - caption / 2});
    // Without a caption the frame is complete at this point, though its top edge keeps the same
    // offset.
    if (box_object.text.empty())
        return;
    painter.set_font(font);
    painter.set_text_color(property_number(engine, box_object.color, row));
    // The frame has just been drawn across the caption's line, so the text needs an opaque backing
    // to interrupt it. The colour is the object's own or white, depending on the drawing options.
    painter.set_text_background(drawing.caption_on_background
                                    ? property_number(engine, box_object.background.color, row)
                                    : color::White);
    // The caption is set in by 16 layout units on each side, leaving the frame's corners visible.
    // A box narrower than 32 gives a width of 0.
    painter.draw_text(Rect{box.x + 16, box.y, std::max(0.0, box.width - 32), caption}, box_object.text, HAlign::Left,
                      VAlign::Middle);
    // Set back because no save and restore surrounds the caption, and the backing would otherwise
    // stay on for text that does not set its own.
    painter.set_text_background(color::Transparent);
}

// A text passed by the caller wins even when it is empty; only a null pointer makes the engine
// compute one. The result is a view of either the caller's string or computed, so both must stay
// alive and unchanged until the drawing is done.
std::string_view text_of(dw::Engine& engine, const dw::Object& object, long row, const std::string* text,
                         std::string& computed) {
    if (text != nullptr)
        return *text;
    computed = engine.object_text(object, row);
    return computed;
}

} // namespace

ObjectDrawing screen_drawing() {
    return ObjectDrawing{};
}

ObjectDrawing paper_drawing() {
    ObjectDrawing paper;
    paper.controls = false;
    paper.shaded_borders = false;
    paper.text_in_box = false;
    paper.group_frame = color::Black;
    paper.caption_on_background = false;
    // Measured in the runtime's own widths: the paper's face is not the screen's.
    paper.text_width = [](const Font& font, std::string_view text) { return text_width_units(font, text); };
    return paper;
}

// Gives a property's value for one row. An expression is tried first and may yield a number or a
// string holding one; if it fails with a RuntimeError or yields another type, the literal value is
// used. One bad expression therefore does not stop the whole drawing.
long property_number(dw::Engine& engine, const dw::ExpressionText& property, long row) {
    if (property.has_expression()) {
        try {
            Value v = engine.evaluate(property.expression, row);
            if (v.is_numeric())
                return to_long(v);
            if (v.type() == ValueType::String)
                return text_to_long(v.as_string());
        } catch (const RuntimeError&) {
        }
    }
    return text_to_long(property.value);
}

// Callers get a single answer to test with is_transparent, and need not look at mode and colour
// separately. Both may be expressions, and the colour is not evaluated when the mode is
// transparent.
long background_fill(dw::Engine& engine, const dw::Background& background, long row) {
    // 1 is a transparent background; 2 and the older 0 (and any other mode) are opaque.
    if (property_number(engine, background.mode, row) == 1)
        return color::Transparent;
    return property_number(engine, background.color, row);
}

// Finds the definition behind a placed band. The pointer leads into the definition and is valid
// only as long as that is; null means a kind without a definition here or a group level that does
// not exist.
const dw::Band* band_definition(const dw::Definition& definition, const dw::BandPlacement& band) {
    const dw::DataWindowPart& part = definition.part();
    switch (band.kind) {
    case dw::BandKind::Header: return &part.header;
    case dw::BandKind::Detail: return &part.detail;
    case dw::BandKind::Summary: return &part.summary;
    case dw::BandKind::Footer: return &part.footer;
    case dw::BandKind::GroupHeader:
    case dw::BandKind::GroupTrailer: {
        // Levels count from 1 and the groups from 0: level 1 is groups[0]. With two groups, levels
        // 0 and 3 are both refused before the index is formed.
        if (band.level < 1 || band.level > static_cast<int>(part.groups.size()))
            return nullptr;
        const dw::Group& group = part.groups[static_cast<std::size_t>(band.level - 1)];
        return band.kind == dw::BandKind::GroupHeader ? &group.header : &group.trailer;
    }
    default: return nullptr;
    }
}

bool band_ends_at_its_objects(const dw::Definition& definition, const dw::BandPlacement& band) {
    return definition.settings().style == dw::PresentationStyle::Grid && band.kind == dw::BandKind::Detail;
}

void draw_band_color(Painter& painter, dw::Engine& engine, const dw::BandPlacement& band, const Rect& area) {
    const dw::Band* defined = band_definition(engine.definition(), band);
    if (defined == nullptr || band.height <= 0)
        return;
    // The colour is evaluated for the row the band was placed for, so detail bands can differ from
    // row to row.
    const long colour = property_number(engine, defined->color, band.row);
    if (!is_transparent(colour))
        fill(painter, area, colour);
}

void draw_band_object(Painter& painter, dw::Engine& engine, const dw::Object& object, const Rect& box, long row,
                      const std::string* text, const ObjectDrawing& drawing) {
    using dw::ObjectKind;
    std::string computed;
    switch (object.kind()) {
    case ObjectKind::Column: {
        const auto& o = static_cast<const dw::ColumnObject&>(object);
        const bool widget = drawing.controls && row >= 1 && row <= engine.row_count();
        if (widget && o.edit.kind == dw::EditStyleKind::CheckBox) {
            draw_check_box(painter, engine, o, box, row, drawing);
            break;
        }
        if (widget && o.edit.kind == dw::EditStyleKind::RadioButtons) {
            draw_radio_buttons(painter, engine, o, box, row, drawing);
            break;
        }
        draw_text_object(painter, engine, box, row, text_of(engine, object, row, text, computed),
                         TextLook{&o.font, &o.color, &o.background, &o.border, o.alignment}, drawing);
        break;
    }
    case ObjectKind::Compute: {
        const auto& o = static_cast<const dw::ComputeObject&>(object);
        draw_text_object(painter, engine, box, row, text_of(engine, object, row, text, computed),
                         TextLook{&o.font, &o.color, &o.background, &o.border, o.alignment}, drawing);
        break;
    }
    case ObjectKind::Text: {
        const auto& o = static_cast<const dw::TextObject&>(object);
        const bool in_grid = engine.definition().settings().style == dw::PresentationStyle::Grid;
        const FreeSpan free = in_grid || drawing.text_width == nullptr ? FreeSpan{} : free_span(engine, object, box, row);
        draw_text_object(painter, engine, box, row, text_of(engine, object, row, text, computed),
                         TextLook{&o.font, &o.color, &o.background, &o.border, o.alignment, !in_grid, free, true}, drawing);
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
        // Hatch 6 is a solid fill; the hatch patterns are drawn as no fill.
        const long fill_colour = o.brush.hatch == 6 ? property_number(engine, o.brush.color, row) : color::Transparent;
        painter.set_brush(Brush{fill_colour});
        if (object.kind() == ObjectKind::Rectangle)
            painter.draw_rect(box);
        else if (object.kind() == ObjectKind::Ellipse)
            painter.draw_ellipse(box);
        else
            painter.draw_round_rect(box, o.ellipse_width / 2.0, o.ellipse_height / 2.0);
        break;
    }
    case ObjectKind::GroupBox:
        draw_group_box(painter, engine, static_cast<const dw::GroupBoxObject&>(object), box, row, drawing);
        break;
    case ObjectKind::Button:
        if (drawing.controls)
            draw_button(painter, engine, static_cast<const dw::ButtonObject&>(object), box, row);
        break;
    case ObjectKind::Bitmap:
    case ObjectKind::Graph:
    case ObjectKind::Report:
        // Pictures, nested graphs and reports stand as their frames.
        if (drawing.controls) {
            painter.set_pen(Pen{k_shadow, 1, PenStyle::Dot});
            painter.set_brush(Brush{color::Transparent});
            painter.draw_rect(box);
        }
        break;
    }
}

// Rules the grid around one cell. The width is the object's but the top and height are the band's,
// so the lines of neighbouring cells run through the full band even where the objects are lower
// than it. Objects other than columns, computed fields and texts get none, nor do bands other than
// header and detail.
void draw_cell_rule(Painter& painter, const dw::Object& object, const Rect& box, const dw::BandPlacement& band,
                    long colour) {
    const dw::ObjectKind kind = object.kind();
    if (kind != dw::ObjectKind::Column && kind != dw::ObjectKind::Compute && kind != dw::ObjectKind::Text)
        return;
    if (band.kind != dw::BandKind::Header && band.kind != dw::BandKind::Detail)
        return;
    painter.set_pen(Pen{colour, 0, PenStyle::Solid});
    // Drawn without a fill, so the rule leaves the inside of the cell as it is.
    painter.set_brush(Brush{color::Transparent});
    painter.draw_rect(Rect{box.x, static_cast<double>(band.y), box.width, static_cast<double>(band.height)});
}

} // namespace rt
