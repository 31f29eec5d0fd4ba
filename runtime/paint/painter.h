#pragma once
// The painter: what every drawing of the runtime (graphs, printed pages, later the DataWindow's
// bands) is drawn through. Callers draw in layout units; the painter's transform places and
// scales that drawing on its device, and its clip limits it. Colours are the runtime's colour
// values (color.h), passed unchanged so that a system colour code stays a code until the device
// resolves it.
//
// Implementations: RecordingPainter (display_list.h) records a display list for the headless
// front end, for tests and for print jobs; the desktop front end paints on screen.

#include "runtime/paint/color.h"
#include "runtime/paint/geometry.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class PenStyle : std::uint8_t { Solid, Dash, Dot, DashDot, None };

struct Pen {
    long color = color::Black;
    int width = 1; // pixels of the device; 0 is the thinnest line the device has
    PenStyle style = PenStyle::Solid;
    friend bool operator==(const Pen&, const Pen&) = default;
};

// A transparent colour fills nothing.
struct Brush {
    long color = color::White;
    friend bool operator==(const Brush&, const Brush&) = default;
};

// A font as the runtime's text properties describe it. `size` is the runtime's text size: a
// negative size is points (-9 is 9 points), a positive one pixels of the character height at
// 96 dots per inch (12 is 9 points too).
struct Font {
    std::string face = "Arial"; // GBK
    int size = -9;
    int weight = 400; // 400 normal, 700 bold
    bool italic = false;
    bool underline = false;
    int charset = 0; // 0 or 1 Western, 134 GB2312
    int family = 0;  // 0 any, 1 roman, 2 swiss, 3 modern, 4 script, 5 decorative
    int pitch = 0;   // 0 default, 1 fixed, 2 variable

    double point_size() const { return size < 0 ? -size : size * 0.75; }
    bool is_bold() const { return weight >= 600; }
    friend bool operator==(const Font&, const Font&) = default;
};

enum class HAlign : std::uint8_t { Left, Center, Right };
enum class VAlign : std::uint8_t { Top, Middle, Bottom };

// Layout units to device units: device = offset + scale * layout, per axis.
struct Transform {
    double dx = 0;
    double dy = 0;
    double sx = 1;
    double sy = 1;
    Point map(Point p) const { return {dx + sx * p.x, dy + sy * p.y}; }
    Rect map(const Rect& r) const;
    friend bool operator==(const Transform&, const Transform&) = default;
};

class Painter {
public:
    virtual ~Painter() = default;

    void set_pen(const Pen& pen) { m_state.pen = pen; }
    void set_brush(const Brush& brush) { m_state.brush = brush; }
    void set_font(const Font& font) { m_state.font = font; }
    void set_text_color(long color) { m_state.text_color = color; }
    // Filled behind each text box; transparent by default.
    void set_text_background(long color) { m_state.text_background = color; }
    const Pen& pen() const { return m_state.pen; }
    const Brush& brush() const { return m_state.brush; }
    const Font& font() const { return m_state.font; }
    long text_color() const { return m_state.text_color; }
    long text_background() const { return m_state.text_background; }

    // Pen, brush, font, text colours, transform and clip are saved and restored in pairs.
    void save();
    void restore();
    void translate(double dx, double dy);
    void scale(double sx, double sy);
    // Limits drawing to `r` (current coordinates) within the clip already set.
    void clip(const Rect& r);
    const Transform& transform() const { return m_state.transform; }
    // The clip in device coordinates; nothing when drawing is not limited.
    const std::optional<Rect>& device_clip() const { return m_state.clip; }

    virtual void draw_line(Point from, Point to) = 0;
    virtual void draw_rect(const Rect& r) = 0;
    virtual void draw_round_rect(const Rect& r, double rx, double ry) = 0;
    virtual void draw_ellipse(const Rect& r) = 0;
    // Angles in degrees, 0 at three o'clock, positive counter-clockwise as seen on the page; a
    // negative sweep runs clockwise. A pie is filled and outlined; an arc is a line only.
    virtual void draw_pie(const Rect& bounds, double start_angle, double sweep) = 0;
    virtual void draw_arc(const Rect& bounds, double start_angle, double sweep) = 0;
    virtual void draw_polygon(std::span<const Point> points) = 0;
    virtual void draw_polyline(std::span<const Point> points) = 0;
    // One line of GBK text in the font and text colour, aligned inside `box` and not wrapped.
    virtual void draw_text(const Rect& box, std::string_view text, HAlign h, VAlign v) = 0;

private:
    struct State {
        Pen pen;
        Brush brush;
        Font font;
        long text_color = color::WindowText;
        long text_background = color::Transparent;
        Transform transform;
        std::optional<Rect> clip;
    };
    State m_state;
    std::vector<State> m_saved;
};

} // namespace rt
