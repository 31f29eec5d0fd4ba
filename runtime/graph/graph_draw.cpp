// Painting a graph's layout: background, 3-D walls, grid, data shapes, axes, texts, legend,
// title and the frame, in that order, clipped to the control.

#include "runtime/graph/graph_layout.h"

namespace rt {

namespace {

// An empty text returns early and leaves the painter's font and colours alone. Otherwise they are
// set each time, as the previous text may have used others.
void draw_text(Painter& painter, const GraphText& t) {
    if (t.text.empty())
        return;
    painter.set_font(t.font);
    painter.set_text_color(t.color);
    painter.set_text_background(t.background);
    painter.draw_text(t.box, t.text, t.halign, t.valign);
}

void draw_line(Painter& painter, const GraphLine& line) {
    painter.set_pen(line.pen);
    painter.draw_line(line.from, line.to);
}

// Pen and brush are set for every kind of part. Rect and Slice take their place from rect, Polygon
// and Polyline from points, and only Slice reads the angles, so a layout has to fill just the
// fields its kind uses.
void draw_part(Painter& painter, const ShapePart& part) {
    painter.set_pen(part.pen);
    painter.set_brush({part.fill});
    switch (part.kind) {
    case PartKind::Rect:
        painter.draw_rect(part.rect);
        break;
    case PartKind::Polygon:
        painter.draw_polygon(part.points);
        break;
    case PartKind::Polyline:
        painter.draw_polyline(part.points);
        break;
    case PartKind::Slice:
        painter.draw_pie(part.rect, part.start_angle, part.sweep);
        break;
    }
}

// The frame around the control: a box, a box with a shadow, or a sunken or raised edge.
void draw_frame(Painter& painter, const GraphLayout& layout) {
    // The size of one pixel in layout units is taken off the right and bottom edges, so those
    // lines fall inside the clip area and not on its border.
    const double w = layout.size.width, h = layout.size.height;
    const double ux = layout.pixel_x, uy = layout.pixel_y;
    // The frame is painted over the finished graph, so its rectangles must not be filled.
    painter.set_brush({color::Transparent});
    switch (layout.border_style) {
    case GraphBorderStyle::Box:
        painter.set_pen({color::Black, 1, PenStyle::Solid});
        painter.draw_rect({0, 0, w - ux, h - uy});
        break;
    case GraphBorderStyle::ShadowBox:
        painter.set_pen({color::Black, 1, PenStyle::Solid});
        // The box stops three pixels short to leave room for the shadow. With a width of 100 and a
        // pixel of 1, the box ends at 97 and the grey line of width 2 runs at 98.5. The shadow
        // starts two pixels from the top and left, which makes it look offset.
        painter.draw_rect({0, 0, w - 3 * ux, h - 3 * uy});
        painter.set_pen({rgb(128, 128, 128), 2, PenStyle::Solid});
        painter.draw_line({2 * ux, h - 1.5 * uy}, {w - 1.5 * ux, h - 1.5 * uy});
        painter.draw_line({w - 1.5 * ux, 2 * uy}, {w - 1.5 * ux, h - 1.5 * uy});
        break;
    case GraphBorderStyle::Lowered:
    case GraphBorderStyle::Raised: {
        // Both styles draw the same four lines with the colours swapped: Lowered has the dark pair
        // at the top and left, Raised at the bottom and right.
        bool lowered = layout.border_style == GraphBorderStyle::Lowered;
        long dark = rgb(128, 128, 128), light = color::White;
        painter.set_pen({lowered ? dark : light, 1, PenStyle::Solid});
        painter.draw_line({0, 0}, {w - ux, 0});
        painter.draw_line({0, 0}, {0, h - uy});
        // This pair is drawn second, so it covers the first where they meet, at the top right and
        // bottom left corners.
        painter.set_pen({lowered ? light : dark, 1, PenStyle::Solid});
        painter.draw_line({0, h - uy}, {w - ux, h - uy});
        painter.draw_line({w - ux, 0}, {w - ux, h - uy});
        break;
    }
    }
}

} // namespace

// Painting runs from back to front, so moving a step changes what covers what. The save and
// restore pair confines the clip to this call, and a return added in between would have to restore
// as well.
void draw_graph(Painter& painter, const GraphLayout& layout) {
    painter.save();
    painter.clip({0, 0, layout.size.width, layout.size.height});
    // A transparent background leaves what is already on the surface visible. The rectangle has no
    // pen, so it is filled without an outline.
    if (!is_transparent(layout.back_color)) {
        painter.set_pen({layout.back_color, 0, PenStyle::None});
        painter.set_brush({layout.back_color});
        painter.draw_rect({0, 0, layout.size.width, layout.size.height});
    }
    for (const GraphWall& wall : layout.walls) {
        painter.set_pen({rgb(160, 160, 160), 1, PenStyle::Solid});
        painter.set_brush({wall.fill});
        painter.draw_polygon(wall.points);
    }
    for (const GraphLine& line : layout.grid)
        draw_line(painter, line);
    // Shapes and their parts are painted in stored order, later ones over earlier ones, so the
    // layout decides which data lies in front. Parts not marked as drawn remain in the layout but
    // are skipped.
    for (const GraphShape& shape : layout.shapes) {
        for (const ShapePart& part : shape.parts) {
            if (part.is_drawn)
                draw_part(painter, part);
        }
    }
    // Painted after the data, so that a filled shape reaching an axis does not hide its line.
    for (const GraphLine& line : layout.axis_lines)
        draw_line(painter, line);
    for (const GraphText& text : layout.texts)
        draw_text(painter, text);
    // Each entry is a swatch in its own colour with a black outline, followed by its text.
    for (const LegendEntry& entry : layout.legend) {
        painter.set_pen({color::Black, 1, PenStyle::Solid});
        painter.set_brush({entry.color});
        painter.draw_rect(entry.swatch);
        draw_text(painter, entry.text);
    }
    if (layout.title)
        draw_text(painter, *layout.title);
    // Last of all, so the border stays whole where other parts reach the edge.
    if (layout.border)
        draw_frame(painter, layout);
    painter.restore();
}

// Computes the layout anew on each call; a caller that already holds a layout for this size can
// pass it to the other overload.
void draw_graph(Painter& painter, const GraphModel& model, Size size) {
    draw_graph(painter, layout_graph(model, size));
}

} // namespace rt
