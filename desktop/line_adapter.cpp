// Lines: drawn from the control's begin point to its end point (layout units of the holder) in its
// colour, thickness (pixels) and style, on a widget just large enough to hold it. A line is drawn
// on its holder's surface: the controls there cover it.

#include "desktop/colors.h"
#include "desktop/control_adapter.h"
#include "runtime/paint/units.h"
#include "runtime/ui/line.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace desktop {

namespace {

// Shows a runtime line as a small mouse-transparent widget that paints one stroke between two
// points. The adapter converts the control's end points from layout units to pixels, places the
// widget around them and stores them relative to its corner. Property changes arrive by name in
// sync_kind, which copies just the affected values and then repaints; an empty name refreshes them
// all.
class LineWidget final : public QWidget {
public:
    explicit LineWidget(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

    // Both points are in the widget's own coordinates, so they hold only together with the
    // geometry set in the same sync_geometry call.
    QPoint from;
    QPoint to;
    QColor color{Qt::black};
    int thickness{1};
    Qt::PenStyle style{Qt::SolidLine};

protected:
    void paintEvent(QPaintEvent* event) override {
        (void)event;
        QPainter painter(this);
        QPen pen(color);
        // Qt treats a pen width of 0 as a special one-pixel cosmetic pen, so the width is kept at
        // 1 or more.
        pen.setWidth(std::max(1, thickness));
        pen.setStyle(style);
        painter.setPen(pen);
        painter.drawLine(from, to);
    }
};

class LineAdapter final : public ControlAdapter {
public:
    LineAdapter(rt::Line& control, WindowView& view) : ControlAdapter(control, view) {
        m_line = new LineWidget(parent_widget());
        set_widget(m_line, false);
    }

    bool is_drawing() const override { return true; }

protected:
    void sync_geometry() override {
        const auto& c = *static_cast<rt::Line*>(control());
        const QPoint a(rt::units_to_pixels(c.begin_x(), rt::Axis::Horizontal),
                       rt::units_to_pixels(c.begin_y(), rt::Axis::Vertical));
        const QPoint b(rt::units_to_pixels(c.end_x(), rt::Axis::Horizontal),
                       rt::units_to_pixels(c.end_y(), rt::Axis::Vertical));
        const int margin = std::max<int>(1, c.line_thickness());
        // The margin leaves room for the stroke's width, and normalized() allows an end point left
        // of or above the begin point. From (10,20) to (50,20) with thickness 3, the bounds start
        // at (7,17), so the line runs from (3,3) to (43,3) inside the widget.
        const QRect bounds = QRect(a, b).normalized().adjusted(-margin, -margin, margin, margin);
        m_line->setGeometry(bounds);
        m_line->from = a - bounds.topLeft();
        m_line->to = b - bounds.topLeft();
        m_line->update();
    }

    void sync_kind(std::string_view property) override {
        const auto& c = *static_cast<rt::Line*>(control());
        // Thickness counts as geometry too, because the margin around the line is derived from it.
        if (property.empty() || property == "beginx" || property == "beginy" || property == "endx" ||
            property == "endy" || property == "linethickness")
            sync_geometry();
        if (property.empty() || property == "linecolor")
            m_line->color = qt_color(c.line_color()).value_or(QColor(Qt::black));
        if (property.empty() || property == "linethickness")
            m_line->thickness = c.line_thickness();
        if (property.empty() || property == "linestyle") {
            // 0 continuous, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 transparent.
            static const Qt::PenStyle styles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                                  Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
            const int style = c.line_style();
            // The range check guards the table index: 5 picks NoPen, while -1 or 6 falls back to a
            // solid line.
            m_line->style = style >= 0 && style <= 5 ? styles[style] : Qt::SolidLine;
        }
        m_line->update();
    }

private:
    LineWidget* m_line;
};

const AdapterRegistration k_line("line", &make_adapter<rt::Line, LineAdapter>);

} // namespace

} // namespace desktop
