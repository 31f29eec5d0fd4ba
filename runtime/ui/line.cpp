// Lines: their end points, colour, thickness and style.

#include "runtime/ui/line.h"

namespace rt {

// Keeps a line's look in plain fields and announces edits under the same names that the property
// table binds to the getters and setters. The colour, thickness and style setters call changed
// only after storing a value that differs, so repeating a value is silent. Thickness and style
// answer false to a value out of range and keep the old one.
void Line::set_begin_x(std::int32_t v) {
    update(m_begin_x, v, "beginx");
}

void Line::set_begin_y(std::int32_t v) {
    update(m_begin_y, v, "beginy");
}

void Line::set_end_x(std::int32_t v) {
    update(m_end_x, v, "endx");
}

void Line::set_end_y(std::int32_t v) {
    update(m_end_y, v, "endy");
}

void Line::set_line_color(std::int32_t color) {
    if (color == m_color)
        return;
    m_color = color;
    changed("linecolor");
}

// True means the value was acceptable, not that it changed: setting 1 on a new line returns true
// and announces nothing.
bool Line::set_line_thickness(std::int16_t pixels) {
    if (pixels < 0)
        return false;
    if (pixels != m_thickness) {
        m_thickness = pixels;
        changed("linethickness");
    }
    return true;
}

bool Line::set_line_style(std::int16_t style) {
    if (style < 0 || style > 4)
        return false;
    if (style != m_style) {
        m_style = style;
        changed("linestyle");
    }
    return true;
}

const PropertyTable& Line::class_properties() {
    static const PropertyTable table = [] {
        PropertyTable t(&GraphicObject::class_properties());
        t.add("beginx", &Line::begin_x, &Line::set_begin_x);
        t.add("beginy", &Line::begin_y, &Line::set_begin_y);
        t.add("endx", &Line::end_x, &Line::set_end_x);
        t.add("endy", &Line::end_y, &Line::set_end_y);
        t.add("linecolor", &Line::line_color, &Line::set_line_color);
        t.add("linethickness", &Line::line_thickness, &Line::set_line_thickness);
        t.add("linestyle", &Line::line_style, &Line::set_line_style);
        return t;
    }();
    return table;
}

} // namespace rt
