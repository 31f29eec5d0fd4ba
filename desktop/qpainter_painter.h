#pragma once
// The runtime's painter on a QPainter: graphs on screen, printed pages in the preview and on the
// printer. The runtime draws in its own coordinates; the painter's transform (translate, scale)
// takes them to the device's pixels, and this class draws there with the QPainter's own transform
// left alone. Fonts keep their point size on every device, as on paper.

#include "runtime/paint/painter.h"

#include <QFont>

#include <span>
#include <string_view>

class QPainter;

namespace rt {
class DisplayList;
}

namespace desktop {

class QPainterPainter final : public rt::Painter {
public:
    // `pen_scale`: device pixels per screen pixel, so that a one-pixel line stays visible on a
    // printer of high resolution (1 on screen).
    explicit QPainterPainter(QPainter& device, double pen_scale = 1.0);

    void draw_line(rt::Point from, rt::Point to) override;
    void draw_rect(const rt::Rect& r) override;
    void draw_round_rect(const rt::Rect& r, double rx, double ry) override;
    void draw_ellipse(const rt::Rect& r) override;
    void draw_pie(const rt::Rect& bounds, double start_angle, double sweep) override;
    void draw_arc(const rt::Rect& bounds, double start_angle, double sweep) override;
    void draw_polygon(std::span<const rt::Point> points) override;
    void draw_polyline(std::span<const rt::Point> points) override;
    void draw_text(const rt::Rect& box, std::string_view text, rt::HAlign h, rt::VAlign v) override;

private:
    // Sets the QPainter's clip, pen and brush from the runtime painter's state.
    void begin_item(bool with_brush);
    void end_item();

    QPainter& m_device;
    double m_pen_scale;
};

// The Qt font the painter draws a runtime font with.
QFont device_font(const rt::Font& font);

// Draws a recorded display list through `painter` (its items in the painter's coordinates).
void replay(rt::Painter& painter, const rt::DisplayList& list);

} // namespace desktop
