// The recording painter and its display list, with the stable text dump that tests compare.

#include "runtime/paint/display_list.h"

#include <cmath>
#include <cstdio>

namespace rt {

namespace {

// Shared by the geometry of the whole dump: the shortest text of `v` with at most two decimals, so
// 102.0 gives "102" and 2.50 gives "2.5".
std::string number(double v) {
    double rounded = std::round(v * 100) / 100;
    // A small negative such as -0.001 rounds to negative zero, which compares equal to 0 but would
    // print with its sign; assigning plain 0 drops it.
    if (rounded == 0)
        rounded = 0; // no "-0"
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", rounded);
    std::string text = buffer;
    // The two fixed decimals keep this loop inside the fraction: "100.00" shrinks to "100." and
    // stops at the point, so the zeros of the whole part stay.
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text;
}

std::string rect_text(const Rect& r) {
    return number(r.x) + "," + number(r.y) + " " + number(r.width) + "x" + number(r.height);
}

std::string_view pen_style_name(PenStyle style) {
    switch (style) {
    case PenStyle::Solid:
        return "solid";
    case PenStyle::Dash:
        return "dash";
    case PenStyle::Dot:
        return "dot";
    case PenStyle::DashDot:
        return "dashdot";
    case PenStyle::None:
        return "none";
    }
    // Reached only by a value outside the enumerators; the name functions below fall back in the
    // same way, to the default of the matching DisplayItem field.
    return "solid";
}

std::string pen_text(const Pen& pen) {
    return " pen=" + std::to_string(pen.color) + "/" + std::to_string(pen.width) + "/" +
           std::string(pen_style_name(pen.style));
}

std::string_view halign_name(HAlign a) {
    switch (a) {
    case HAlign::Left:
        return "left";
    case HAlign::Center:
        return "center";
    case HAlign::Right:
        return "right";
    }
    return "left";
}

std::string_view valign_name(VAlign a) {
    switch (a) {
    case VAlign::Top:
        return "top";
    case VAlign::Middle:
        return "middle";
    case VAlign::Bottom:
        return "bottom";
    }
    return "top";
}

} // namespace

std::string_view item_kind_name(ItemKind kind) {
    switch (kind) {
    case ItemKind::Line:
        return "line";
    case ItemKind::Rect:
        return "rect";
    case ItemKind::RoundRect:
        return "roundrect";
    case ItemKind::Ellipse:
        return "ellipse";
    case ItemKind::Pie:
        return "pie";
    case ItemKind::Arc:
        return "arc";
    case ItemKind::Polygon:
        return "polygon";
    case ItemKind::Polyline:
        return "polyline";
    case ItemKind::Text:
        return "text";
    }
    return "line";
}

void DisplayList::append(const DisplayList& other, double dx, double dy) {
    // Taken by value: the copy is shifted and then moved into this list, and `other` keeps its own
    // coordinates.
    for (DisplayItem item : other.m_items) {
        // Points and rect are both shifted whatever the kind is. The one a kind does not use moves
        // too, which does not show, as dump() prints only the geometry of the kind.
        for (Point& p : item.points)
            p = {p.x + dx, p.y + dy};
        item.rect.x += dx;
        item.rect.y += dy;
        // The clip is stored in device coordinates like the geometry, so it has to move by the
        // same offset or it would cut the moved item in the wrong place. An item without a clip
        // stays unlimited.
        if (item.clip) {
            item.clip->x += dx;
            item.clip->y += dy;
        }
        m_items.push_back(std::move(item));
    }
}

std::size_t DisplayList::count(ItemKind kind) const {
    std::size_t n = 0;
    for (const DisplayItem& item : m_items)
        n += item.kind == kind ? 1 : 0;
    return n;
}

std::vector<std::string> DisplayList::texts() const {
    std::vector<std::string> result;
    for (const DisplayItem& item : m_items) {
        if (item.kind == ItemKind::Text)
            result.push_back(item.text);
    }
    return result;
}

std::string DisplayList::dump() const {
    std::string out;
    for (const DisplayItem& item : m_items) {
        out += item_kind_name(item.kind);
        // Chooses the geometry by kind: vertices for lines and polygons, bounds for the rest, with
        // the radii or angles added where the kind has them.
        switch (item.kind) {
        case ItemKind::Line:
        case ItemKind::Polygon:
        case ItemKind::Polyline:
            for (const Point& p : item.points)
                out += " " + number(p.x) + "," + number(p.y);
            break;
        case ItemKind::Rect:
        case ItemKind::Ellipse:
        case ItemKind::Text:
            out += " " + rect_text(item.rect);
            break;
        case ItemKind::RoundRect:
            out += " " + rect_text(item.rect) + " r=" + number(item.rx) + "," + number(item.ry);
            break;
        case ItemKind::Pie:
        case ItemKind::Arc:
            out += " " + rect_text(item.rect) + " start=" + number(item.start_angle) +
                   " sweep=" + number(item.sweep);
            break;
        }
        if (item.kind == ItemKind::Text) {
            // Face, size and weight stand for the font, the size as stored, so 9 points reads -9.
            // Italic, underline and charset are left out: two texts that differ only in these dump
            // alike.
            out += " \"" + item.text + "\" font=" + item.font.face + "/" + std::to_string(item.font.size) +
                   "/" + std::to_string(item.font.weight) + " color=" + std::to_string(item.text_color);
            // A transparent background is left out, so a text drawn with the painter's default has
            // no "back=" part.
            if (!is_transparent(item.text_background))
                out += " back=" + std::to_string(item.text_background);
            out += " align=" + std::string(halign_name(item.halign)) + "/" +
                   std::string(valign_name(item.valign));
        } else {
            out += pen_text(item.pen);
            // item() copies the brush into items of every kind, so the kind decides here whether
            // it is shown: lines, polylines and arcs have no inside to fill.
            bool filled = item.kind == ItemKind::Rect || item.kind == ItemKind::RoundRect ||
                          item.kind == ItemKind::Ellipse || item.kind == ItemKind::Pie ||
                          item.kind == ItemKind::Polygon;
            if (filled)
                out += " brush=" + std::to_string(item.brush.color);
        }
        if (item.clip)
            out += " clip=" + rect_text(*item.clip);
        out += "\n";
    }
    return out;
}

// Start of each draw method below: a snapshot of the painter's state at the time of the call, so
// that a later set_pen(), clip() or restore() does not change what is already recorded. The clip
// is copied as it is, because Painter::clip() has already mapped it to the device.
DisplayItem RecordingPainter::item(ItemKind kind) const {
    DisplayItem item;
    item.kind = kind;
    item.pen = pen();
    item.brush = brush();
    item.clip = device_clip();
    return item;
}

void RecordingPainter::draw_line(Point from, Point to) {
    DisplayItem i = item(ItemKind::Line);
    // Geometry is mapped while recording, so the list needs no transform afterwards. With offset
    // 100 and scale 2, the point (1,2) is stored as (102,104).
    i.points = {transform().map(from), transform().map(to)};
    m_target.add(std::move(i));
}

void RecordingPainter::draw_rect(const Rect& r) {
    DisplayItem i = item(ItemKind::Rect);
    i.rect = transform().map(r);
    m_target.add(std::move(i));
}

void RecordingPainter::draw_round_rect(const Rect& r, double rx, double ry) {
    DisplayItem i = item(ItemKind::RoundRect);
    i.rect = transform().map(r);
    // Radii are lengths, so they take the scale but not the offset; the absolute value keeps them
    // positive when an axis is mirrored by a negative scale.
    i.rx = std::abs(rx * transform().sx);
    i.ry = std::abs(ry * transform().sy);
    m_target.add(std::move(i));
}

void RecordingPainter::draw_ellipse(const Rect& r) {
    DisplayItem i = item(ItemKind::Ellipse);
    i.rect = transform().map(r);
    m_target.add(std::move(i));
}

void RecordingPainter::draw_pie(const Rect& bounds, double start_angle, double sweep) {
    DisplayItem i = item(ItemKind::Pie);
    i.rect = transform().map(bounds);
    // Angles are kept as given, in degrees; only the bounds go through the transform.
    i.start_angle = start_angle;
    i.sweep = sweep;
    m_target.add(std::move(i));
}

void RecordingPainter::draw_arc(const Rect& bounds, double start_angle, double sweep) {
    DisplayItem i = item(ItemKind::Arc);
    i.rect = transform().map(bounds);
    i.start_angle = start_angle;
    i.sweep = sweep;
    m_target.add(std::move(i));
}

void RecordingPainter::draw_polygon(std::span<const Point> points) {
    DisplayItem i = item(ItemKind::Polygon);
    // Mapped one by one in the caller's order, since the order of the vertices defines the
    // outline. An empty span still records an item, with no points.
    for (const Point& p : points)
        i.points.push_back(transform().map(p));
    m_target.add(std::move(i));
}

void RecordingPainter::draw_polyline(std::span<const Point> points) {
    DisplayItem i = item(ItemKind::Polyline);
    for (const Point& p : points)
        i.points.push_back(transform().map(p));
    m_target.add(std::move(i));
}

void RecordingPainter::draw_text(const Rect& box, std::string_view text, HAlign h, VAlign v) {
    DisplayItem i = item(ItemKind::Text);
    i.rect = transform().map(box);
    // The view may point into a buffer of the caller that is gone before the list is read, so the
    // item keeps its own copy.
    i.text = std::string(text);
    i.halign = h;
    i.valign = v;
    // Font and text colours are added here because item() fills in just the pen, brush and clip,
    // and the colour codes stay unresolved.
    i.font = font();
    i.text_color = text_color();
    i.text_background = text_background();
    m_target.add(std::move(i));
}

} // namespace rt
