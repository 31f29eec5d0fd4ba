// The QPainter adapter of the runtime's painter: geometry mapped by the runtime's transform,
// colours resolved at the device, fonts through the face mapping; and the replay of display lists.

#include "desktop/qpainter_painter.h"

#include "desktop/fonts.h"
#include "desktop/text.h"
#include "runtime/paint/color.h"
#include "runtime/paint/display_list.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>

namespace desktop {

namespace {

// Draws the runtime's shapes and text with a QPainter, and replays recorded lists through any
// runtime painter. Each shape maps its geometry to device pixels with the runtime's transform and
// draws it between begin_item and end_item, which set up the clip, pen and brush and then put the
// QPainter back as it was. Text does the same with its own colours and font. A colour that
// resolves to nothing means that this part is not drawn.
std::optional<QColor> device_color(long value) {
    std::optional<rt::Rgb> rgb = rt::resolve_color(value);
    if (!rgb)
        return std::nullopt;
    return QColor(rgb->r, rgb->g, rgb->b);
}

Qt::PenStyle qt_pen_style(rt::PenStyle style) {
    switch (style) {
    case rt::PenStyle::Solid:
        return Qt::SolidLine;
    case rt::PenStyle::Dash:
        return Qt::DashLine;
    case rt::PenStyle::Dot:
        return Qt::DotLine;
    case rt::PenStyle::DashDot:
        return Qt::DashDotLine;
    case rt::PenStyle::None:
        return Qt::NoPen;
    }
    // Reached only by a value outside the enumeration, which is drawn as a solid line.
    return Qt::SolidLine;
}

QRectF qt_rect(const rt::Rect& r) {
    return QRectF(r.x, r.y, r.width, r.height);
}

} // namespace

// The transform plays no part here: a scale of 0.5 halves a text's box but leaves its letters at
// their point size.
QFont device_font(const rt::Font& font) {
    FontSpec wanted;
    wanted.face = qt_text(font.face);
    wanted.points = font.point_size();
    wanted.weight = font.weight;
    wanted.italic = font.italic;
    wanted.underline = font.underline;
    wanted.charset = font.charset;
    wanted.pitch = font.pitch;
    wanted.family = font.family;
    return qt_font(wanted);
}

QPainterPainter::QPainterPainter(QPainter& device, double pen_scale) : m_device(device), m_pen_scale(pen_scale) {
}

// Must be paired with end_item, since the save here is undone by the restore there; otherwise the
// clip would go on narrowing from shape to shape.
void QPainterPainter::begin_item(bool with_brush) {
    m_device.save();
    // The clip is already in device pixels and is not mapped again. Intersecting keeps a clip that
    // the caller set on the QPainter in force.
    if (const std::optional<rt::Rect>& clip = device_clip())
        m_device.setClipRect(qt_rect(*clip), Qt::IntersectClip);
    const rt::Pen& p = pen();
    std::optional<QColor> pen_color = device_color(p.color);
    if (!pen_color || p.style == rt::PenStyle::None) {
        m_device.setPen(Qt::NoPen);
    } else {
        QPen qpen(*pen_color);
        qpen.setStyle(qt_pen_style(p.style));
        // The transform does not change the width, only the pen scale does: 1 at a scale of 6.25
        // gives 6.25 pixels. Zero or less becomes 0, which Qt draws as one pixel on any device.
        qpen.setWidthF(p.width <= 0 ? 0.0 : p.width * m_pen_scale);
        m_device.setPen(qpen);
    }
    // Lines, arcs and polylines pass false and get no fill even when the runtime's brush has a
    // colour.
    std::optional<QColor> fill = with_brush ? device_color(brush().color) : std::nullopt;
    m_device.setBrush(fill ? QBrush(*fill) : QBrush(Qt::NoBrush));
}

void QPainterPainter::end_item() {
    m_device.restore();
}

void QPainterPainter::draw_line(rt::Point from, rt::Point to) {
    begin_item(false);
    const rt::Point a = transform().map(from);
    const rt::Point b = transform().map(to);
    m_device.drawLine(QPointF(a.x, a.y), QPointF(b.x, b.y));
    end_item();
}

void QPainterPainter::draw_rect(const rt::Rect& r) {
    begin_item(true);
    m_device.drawRect(qt_rect(transform().map(r)));
    end_item();
}

void QPainterPainter::draw_round_rect(const rt::Rect& r, double rx, double ry) {
    begin_item(true);
    // The radii are lengths, so only the scale applies, without the offset, and a mirrored axis
    // must not make them negative. A radius of 8 at a scale of 0.5 or -0.5 becomes 4.
    m_device.drawRoundedRect(qt_rect(transform().map(r)), std::abs(rx * transform().sx),
                             std::abs(ry * transform().sy));
    end_item();
}

void QPainterPainter::draw_ellipse(const rt::Rect& r) {
    begin_item(true);
    m_device.drawEllipse(qt_rect(transform().map(r)));
    end_item();
}

// Qt counts angles as the runtime does (three o'clock, counter-clockwise as seen), in sixteenths.
void QPainterPainter::draw_pie(const rt::Rect& bounds, double start_angle, double sweep) {
    begin_item(true);
    // Rounded to the nearest sixteenth rather than cut off: 90 degrees give 1440, and 33.3 degrees
    // give 533 instead of 532.
    m_device.drawPie(qt_rect(transform().map(bounds)), static_cast<int>(std::lround(start_angle * 16)),
                     static_cast<int>(std::lround(sweep * 16)));
    end_item();
}

void QPainterPainter::draw_arc(const rt::Rect& bounds, double start_angle, double sweep) {
    begin_item(false);
    m_device.drawArc(qt_rect(transform().map(bounds)), static_cast<int>(std::lround(start_angle * 16)),
                     static_cast<int>(std::lround(sweep * 16)));
    end_item();
}

// Each point is mapped on its own, in the order given. Qt joins the last point to the first and
// fills the shape; draw_polyline leaves it open and unfilled.
void QPainterPainter::draw_polygon(std::span<const rt::Point> points) {
    QPolygonF polygon;
    for (const rt::Point& p : points) {
        const rt::Point d = transform().map(p);
        polygon << QPointF(d.x, d.y);
    }
    begin_item(true);
    m_device.drawPolygon(polygon);
    end_item();
}

void QPainterPainter::draw_polyline(std::span<const rt::Point> points) {
    QPolygonF line;
    for (const rt::Point& p : points) {
        const rt::Point d = transform().map(p);
        line << QPointF(d.x, d.y);
    }
    begin_item(false);
    m_device.drawPolyline(line);
    end_item();
}

void QPainterPainter::draw_text(const rt::Rect& box, std::string_view text, rt::HAlign h, rt::VAlign v) {
    const QRectF target = qt_rect(transform().map(box));
    // begin_item is not used here because text takes its colour and font from other state than the
    // pen and brush; save, clip and restore follow the same pattern.
    m_device.save();
    if (const std::optional<rt::Rect>& clip = device_clip())
        m_device.setClipRect(qt_rect(*clip), Qt::IntersectClip);
    // The background fills the whole box, not just the area behind the letters, and is painted
    // even when the text itself has no colour.
    if (std::optional<QColor> back = device_color(text_background()))
        m_device.fillRect(target, *back);
    std::optional<QColor> color = device_color(text_color());
    if (color) {
        m_device.setPen(*color);
        m_device.setFont(device_font(font()));
        // A single line is drawn without wrapping, with any line break treated as a space. Text
        // longer than its box runs on past the edge, and only the clip set above cuts it.
        int flags = Qt::TextSingleLine | Qt::TextDontClip;
        // Whatever is neither left nor centred is aligned right, and in the next line whatever is
        // neither top nor middle is aligned to the bottom.
        flags |= h == rt::HAlign::Left ? Qt::AlignLeft : h == rt::HAlign::Center ? Qt::AlignHCenter : Qt::AlignRight;
        flags |= v == rt::VAlign::Top ? Qt::AlignTop : v == rt::VAlign::Middle ? Qt::AlignVCenter : Qt::AlignBottom;
        m_device.drawText(target, flags, qt_text(text));
    }
    m_device.restore();
}

void replay(rt::Painter& painter, const rt::DisplayList& list) {
    for (const rt::DisplayItem& item : list.items()) {
        // Each item carries its full state, so it is drawn within its own save and restore: one
        // item's clip does not narrow the next, and the caller's transform and clip stay in force
        // for all of them.
        painter.save();
        if (item.clip)
            painter.clip(*item.clip);
        painter.set_pen(item.pen);
        painter.set_brush(item.brush);
        painter.set_font(item.font);
        painter.set_text_color(item.text_color);
        painter.set_text_background(item.text_background);
        switch (item.kind) {
        case rt::ItemKind::Line:
            // A line needs two points; with fewer the item is skipped, and further points are
            // ignored.
            if (item.points.size() >= 2)
                painter.draw_line(item.points[0], item.points[1]);
            break;
        case rt::ItemKind::Rect:
            painter.draw_rect(item.rect);
            break;
        case rt::ItemKind::RoundRect:
            painter.draw_round_rect(item.rect, item.rx, item.ry);
            break;
        case rt::ItemKind::Ellipse:
            painter.draw_ellipse(item.rect);
            break;
        case rt::ItemKind::Pie:
            painter.draw_pie(item.rect, item.start_angle, item.sweep);
            break;
        case rt::ItemKind::Arc:
            painter.draw_arc(item.rect, item.start_angle, item.sweep);
            break;
        case rt::ItemKind::Polygon:
            painter.draw_polygon(item.points);
            break;
        case rt::ItemKind::Polyline:
            painter.draw_polyline(item.points);
            break;
        case rt::ItemKind::Text:
            painter.draw_text(item.rect, item.text, item.halign, item.valign);
            break;
        }
        painter.restore();
    }
}

} // namespace desktop
