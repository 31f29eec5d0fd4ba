#pragma once
// A display list: what was drawn, item by item, in device coordinates of the painter that made
// it (layout units of the page or control, after the painter's transform). The headless front end
// and the tests read it, print jobs keep one per page, and the PDF writer turns pages of it into
// a file. dump() gives a stable text form, one line per item, for tests.

#include "runtime/paint/painter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rt {

enum class ItemKind : std::uint8_t { Line, Rect, RoundRect, Ellipse, Pie, Arc, Polygon, Polyline, Text };

struct DisplayItem {
    ItemKind kind = ItemKind::Line;
    std::vector<Point> points; // line: from and to; polygon and polyline: the vertices
    Rect rect;                 // rectangles, ellipses, pies and arcs: the bounds; text: the box
    double rx = 0;             // round rectangle: corner radii
    double ry = 0;
    double start_angle = 0; // pie and arc, degrees
    double sweep = 0;
    std::string text; // GBK
    HAlign halign = HAlign::Left;
    VAlign valign = VAlign::Top;
    Pen pen;
    Brush brush;
    Font font;
    long text_color = color::WindowText;
    long text_background = color::Transparent;
    std::optional<Rect> clip; // device coordinates
};

class DisplayList {
public:
    const std::vector<DisplayItem>& items() const { return m_items; }
    bool is_empty() const { return m_items.empty(); }
    std::size_t size() const { return m_items.size(); }
    void add(DisplayItem item) { m_items.push_back(std::move(item)); }
    void clear() { m_items.clear(); }
    // Appends every item of `other`, moved by (dx, dy), with clips moved alike.
    void append(const DisplayList& other, double dx = 0, double dy = 0);

    std::size_t count(ItemKind kind) const;
    // The texts drawn, in drawing order.
    std::vector<std::string> texts() const;

    // One line per item: kind, geometry, then the attributes that matter to it; numbers with at
    // most two decimals.
    std::string dump() const;

private:
    std::vector<DisplayItem> m_items;
};

// Records what is drawn into a display list.
class RecordingPainter final : public Painter {
public:
    explicit RecordingPainter(DisplayList& target) : m_target(target) {}

    void draw_line(Point from, Point to) override;
    void draw_rect(const Rect& r) override;
    void draw_round_rect(const Rect& r, double rx, double ry) override;
    void draw_ellipse(const Rect& r) override;
    void draw_pie(const Rect& bounds, double start_angle, double sweep) override;
    void draw_arc(const Rect& bounds, double start_angle, double sweep) override;
    void draw_polygon(std::span<const Point> points) override;
    void draw_polyline(std::span<const Point> points) override;
    void draw_text(const Rect& box, std::string_view text, HAlign h, VAlign v) override;

private:
    DisplayItem item(ItemKind kind) const;
    DisplayList& m_target;
};

std::string_view item_kind_name(ItemKind kind);

} // namespace rt
