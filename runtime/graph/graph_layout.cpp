// The graph's layout: title, legend, plot area, value scale, axis texts and the shapes of every
// data point for each kind of chart, and the hit test that reads them back.

#include "runtime/graph/graph_layout.h"

#include "runtime/graph/graph_text.h"
#include "runtime/paint/text_metrics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rt {

namespace {

// Turns a graph model and a size into a GraphLayout whose boxes, lines and shapes are in layout
// units, with pixel distances converted through the screen metrics. Title and legend go first, and
// each cuts its space from one shared content rectangle; pies or axes get what remains. Axis
// charts measure their texts before fixing the plot, and the mapping from values to positions
// works only after scale and plot are stored. Shapes are appended from back to front, with some
// parts flagged as drawn but not hit or hit but not drawn, and the hit test searches them in
// reverse.
constexpr long palette[] = {
    rgb(65, 105, 225),  rgb(220, 20, 60),  rgb(50, 180, 50),  rgb(255, 165, 0),
    rgb(138, 43, 226),  rgb(0, 190, 200),  rgb(255, 215, 0),  rgb(199, 21, 133),
    rgb(128, 128, 0),   rgb(70, 130, 180), rgb(210, 105, 30), rgb(0, 128, 128),
    rgb(255, 105, 180), rgb(107, 142, 35), rgb(106, 90, 205), rgb(178, 34, 34),
};

constexpr long wall_back = rgb(236, 236, 236);
constexpr long wall_side = rgb(220, 220, 220);
constexpr long wall_floor = rgb(205, 205, 205);
constexpr long grid_color = rgb(192, 192, 192);

// Texts that count as absent. layout_title and the axis labels test this before they reserve room,
// so such a text takes no space from the plot.
bool is_placeholder(const std::string& text) {
    return text.empty() || text == "(None)";
}

// Layout y grows downwards, so dy is subtracted: a positive pair moves right and up, the direction
// in which depth recedes. For example {10, 50} moved by 4, 4 gives {14, 46}.
Point offset(Point p, double dx, double dy) {
    return {p.x + dx, p.y - dy};
}

// Projects p onto the line through a and b and clamps the projection to the segment, so beyond an
// end the distance is measured to that end. A segment of zero length takes t = 0 and gives the
// distance to a.
double distance_to_segment(Point p, Point a, Point b) {
    double vx = b.x - a.x, vy = b.y - a.y;
    double len2 = vx * vx + vy * vy;
    double t = len2 > 0 ? std::clamp(((p.x - a.x) * vx + (p.y - a.y) * vy) / len2, 0.0, 1.0) : 0;
    double dx = p.x - (a.x + t * vx), dy = p.y - (a.y + t * vy);
    return std::sqrt(dx * dx + dy * dy);
}

// Even-odd test: each crossing of a ray from p towards greater x flips the result. For an empty
// polygon j wraps round, but the loop body does not run; part_contains asks for at least three
// points anyway.
bool polygon_contains(const std::vector<Point>& poly, Point p) {
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Point& a = poly[i];
        const Point& b = poly[j];
        if (distance_to_segment(p, a, b) < 0.5)
            return true; // edges belong to the shape, as a rectangle's do
        // Comparing with > on both ends counts a corner shared by two edges once and skips
        // horizontal edges, so the division by b.y - a.y cannot be by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Scales the ellipse to a unit circle and compares angles there. These are the same parametric
// angles with which add_pie_wall places rim points, so the test also fits a tilted pie, where the
// angle seen on screen differs.
bool slice_contains(const ShapePart& s, Point p) {
    double rx = s.rect.width / 2, ry = s.rect.height / 2;
    if (rx <= 0 || ry <= 0)
        return false;
    Point c = s.rect.center();
    double nx = (p.x - c.x) / rx, ny = (c.y - p.y) / ry;
    if (nx * nx + ny * ny > 1)
        return false;
    double angle = std::atan2(ny, nx) * 180 / std::numbers::pi;
    // Pie slices have a negative sweep, so the two ends are put in order first.
    double from = std::min(s.start_angle, s.start_angle + s.sweep);
    double to = std::max(s.start_angle, s.start_angle + s.sweep);
    // Brings the angle into [from, from + 360) so that one comparison with the upper end is
    // enough. For a slice from 90 by -90 the range is 0 to 90, and a point at -170 becomes 190 and
    // is outside. For a range of -270 to -180, a point at 135 becomes -225 and is inside.
    while (angle < from)
        angle += 360;
    while (angle >= from + 360)
        angle -= 360;
    return angle <= to;
}

// The tolerance widens polylines only; the other kinds are tested by their own outline.
bool part_contains(const ShapePart& part, Point p, double tolerance) {
    switch (part.kind) {
    case PartKind::Rect:
        return part.rect.contains(p);
    case PartKind::Polygon:
        return part.points.size() >= 3 && polygon_contains(part.points, p);
    case PartKind::Polyline:
        for (std::size_t i = 1; i < part.points.size(); ++i) {
            if (distance_to_segment(p, part.points[i - 1], part.points[i]) <= tolerance)
                return true;
        }
        return false;
    case PartKind::Slice:
        return slice_contains(part, p);
    }
    return false;
}

// Range of the value axis and the distance between its ticks. nice_scale makes min and max
// multiples of step.
struct Scale {
    double min = 0;
    double max = 1;
    double step = 0.2;
};

// A scale from round numbers (1, 2 or 5 times a power of ten) that holds [lo, hi] and 0.
Scale nice_scale(double lo, double hi) {
    lo = std::min(lo, 0.0);
    hi = std::max(hi, 0.0);
    // With no data or only zeros the range would be empty; widening it to 1 keeps the logarithm
    // below and the division in value_pos valid.
    if (hi - lo <= 0)
        hi = lo + 1;
    // Aims at about five steps and rounds the step up. For 0 to 73 the rough step is 14.6, which
    // is 1.46 times 10, so the step becomes 20 and the scale runs from 0 to 80.
    double rough = (hi - lo) / 5;
    double magnitude = std::pow(10, std::floor(std::log10(rough)));
    double n = rough / magnitude;
    double step = (n <= 1 ? 1 : n <= 2 ? 2 : n <= 5 ? 5 : 10) * magnitude;
    // The 1e-9 absorbs rounding in the division, so that an end already on a tick does not gain
    // another step. For -12 to 30 the step is 10 and the result is -20 to 30, not 40.
    return {std::floor(lo / step + 1e-9) * step, std::ceil(hi / step - 1e-9) * step, step};
}

// Works through one layout. m_content holds the space still free and m_out collects the result;
// the methods pass most of their state through these two, so their order of calls matters.
class Layouter {
public:
    // The display orders are read once here, so every later loop sees series and categories in the
    // same sequence. The entries are the numbers by which the model is asked for names and data,
    // not positions in these vectors.
    Layouter(const GraphModel& model, Size size, const ScreenMetrics& metrics)
        : m_model(model), m_metrics(metrics), m_ux(units_per_pixel(Axis::Horizontal, metrics)),
          m_uy(units_per_pixel(Axis::Vertical, metrics)), m_type(model.graph_type()),
          m_series(model.series_in_display_order()), m_categories(model.categories_in_display_order()) {
        m_out.size = size;
        m_out.pixel_x = m_ux;
        m_out.pixel_y = m_uy;
        m_out.back_color = model.back_color();
        m_out.border = model.has_border();
        m_out.border_style = model.border_style();
    }

    // Title before legend before plot, since each step takes its share from m_content. Can be run
    // once per object: the result is moved out and m_content has been used up.
    GraphLayout run() {
        m_content = Rect{0, 0, m_out.size.width, m_out.size.height}.inset(px(10), py(8));
        layout_title();
        layout_legend();
        if (is_pie_graph(m_type))
            layout_pies();
        else
            layout_axes();
        return std::move(m_out);
    }

private:
    double px(double pixels) const { return pixels * m_ux; }
    double py(double pixels) const { return pixels * m_uy; }

    // The part of the text context that is the same for the whole graph. Callers fill in series,
    // category, value or percentage before each text and must reset what the next kind of text
    // should not see.
    GraphTextContext context() const {
        GraphTextContext c;
        c.title = m_model.title();
        c.category_axis_label = m_model.category_axis().label();
        c.values_axis_label = m_model.values_axis().label();
        c.series_axis_label = m_model.series_axis().label();
        c.series_count = m_model.series_count();
        return c;
    }

    // Builds the text without a box; the caller places it once the sizes are known. The hit given
    // here is what hit_test returns for a point in that box.
    GraphText text(GraphTextKind kind, const GraphDispAttr& attributes, const GraphTextContext& c,
                   GraphHit hit, HAlign h = HAlign::Left) const {
        GraphText t;
        t.text = graph_text(m_model, kind, attributes, c);
        t.font = attributes.font();
        t.color = m_model.text_color();
        t.background = attributes.back_color();
        t.halign = h;
        t.valign = VAlign::Middle;
        t.hit = hit;
        return t;
    }

    double width_of(const GraphText& t) const { return text_width_units(t.font, t.text, m_metrics); }
    // Depends on the font alone, so a single height serves every text that shares these
    // attributes, and room can be reserved before the texts are placed.
    double height_of(const GraphDispAttr& a) const { return text_height_units(a.font(), m_metrics); }

    void layout_title() {
        GraphText t = text(GraphTextKind::Title, m_model.title_dispattr(), context(), {GraphHitKind::Title},
                           HAlign::Center);
        if (is_placeholder(t.text))
            return;
        double h = height_of(m_model.title_dispattr());
        t.box = {m_content.x, m_content.y, m_content.width, h};
        m_out.title = t;
        m_content.y += h + py(4);
        // The height is clamped at 0 because a graph may be lower than its title.
        m_content.height = std::max(0.0, m_content.height - h - py(4));
    }

    void layout_legend() {
        if (m_model.legend() == LegendPosition::None)
            return;
        std::vector<LegendEntry> entries;
        GraphTextContext c = context();
        if (is_pie_graph(m_type)) {
            // A pie's slices are its categories, so its legend lists them.
            for (int k : m_categories) {
                // For a pie both fields get the category name, so a legend format that refers to
                // the series still yields the name of the slice.
                c.series = c.category = m_model.category_name(k);
                // The colour comes from the category number, as for the slices in layout_pies; the
                // two must stay the same or the legend no longer matches.
                entries.push_back({{},
                                   graph_series_color(k),
                                   text(GraphTextKind::Legend, m_model.legend_dispattr(), c,
                                        {GraphHitKind::Category, 0, k})});
            }
        } else {
            // Colours follow the series number rather than the position in the legend, so a change
            // of display order does not recolour a series.
            for (int s : m_series) {
                c.series = m_model.series_name(s);
                entries.push_back({{},
                                   graph_series_color(s),
                                   text(GraphTextKind::Legend, m_model.legend_dispattr(), c,
                                        {GraphHitKind::Series, s, 0})});
            }
        }
        if (entries.empty())
            return;

        double eh = height_of(m_model.legend_dispattr());
        // The swatch is 0.6 of the line height. Its width goes through pixels, since a unit may
        // cover a different number of pixels on each axis, so that it looks square.
        double sh = eh * 0.6, sw = sh / m_uy * m_ux;
        double gx = px(6), gy = py(2);
        auto entry_width = [&](const LegendEntry& e) { return sw + gx + width_of(e.text); };
        // Takes the top left corner of an entry and centres the swatch vertically in the text
        // line. The horizontal advance must agree with entry_width, which the column and row
        // widths are built from.
        auto place = [&](LegendEntry& e, double x, double y) {
            e.swatch = {x, y + (eh - sh) / 2, sw, sh};
            e.text.box = {x + sw + gx, y, width_of(e.text), eh};
        };

        LegendPosition where = m_model.legend();
        if (where == LegendPosition::Left || where == LegendPosition::Right) {
            // A column's last entry needs no gap below it, hence the extra gy. With a height of
            // 100, lines of 16 and gaps of 2 this is 102 / 18, so 5 entries; 12 entries then fill
            // columns of 5, 5 and 2. At least one entry per column avoids a division by zero
            // below.
            std::size_t per_column =
                std::max<std::size_t>(1, static_cast<std::size_t>((m_content.height + gy) / (eh + gy)));
            std::vector<double> widths;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (i % per_column == 0)
                    widths.push_back(0);
                // Each column is as wide as its own widest entry, so one long name does not widen
                // the others.
                widths.back() = std::max(widths.back(), entry_width(entries[i]));
            }
            double total = 0;
            for (double w : widths)
                total += w;
            // There is at least one column here, because an empty legend has already returned, so
            // the unsigned subtraction cannot wrap.
            total += gx * 2 * static_cast<double>(widths.size() - 1);
            // The first column is the fullest and sets the height of the block.
            std::size_t rows = std::min(per_column, entries.size());
            double height = static_cast<double>(rows) * (eh + gy) - gy;
            double x0 = where == LegendPosition::Right ? m_content.right() - total : m_content.x;
            // Centred vertically; a block taller than the content starts at its top instead of
            // above it.
            double y0 = m_content.y + std::max(0.0, (m_content.height - height) / 2);
            double x = x0;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                std::size_t column = i / per_column;
                if (i % per_column == 0 && column > 0)
                    x += widths[column - 1] + gx * 2;
                place(entries[i], x, y0 + static_cast<double>(i % per_column) * (eh + gy));
            }
            // The negative inset moves the frame outside the entries by one gap. The 3 * gx taken
            // from the content below covers this margin and leaves two more gaps before the plot.
            m_out.legend_box = Rect{x0, y0, total, height}.inset(-gx, -gy);
            double used = total + gx * 3;
            // Only a legend on the left moves the content's origin; one on the right just shortens
            // its width.
            if (where == LegendPosition::Left)
                m_content.x += used;
            m_content.width = std::max(0.0, m_content.width - used);
        } else {
            // Rows of entries, each row centred, as many rows as the width needs.
            std::vector<std::vector<std::size_t>> rows{{}};
            double row_width = 0;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                double w = entry_width(entries[i]);
                // The break is tried only when the row already holds something, so an entry wider
                // than the content gets a row of its own and no empty row arises.
                if (!rows.back().empty() && row_width + gx * 2 + w > m_content.width) {
                    rows.push_back({});
                    row_width = 0;
                }
                row_width += (rows.back().empty() ? 0 : gx * 2) + w;
                rows.back().push_back(i);
            }
            double height = static_cast<double>(rows.size()) * (eh + gy) - gy;
            double y0 = where == LegendPosition::Top ? m_content.y : m_content.bottom() - height;
            // Starts with the two edges swapped, so that the rows themselves determine the extent
            // of the frame.
            double left = m_content.right(), right = m_content.x;
            for (std::size_t r = 0; r < rows.size(); ++r) {
                double w = 0;
                // Adds up the same widths and gaps as the row breaking above; the two have to
                // agree for the row to be centred on what it really takes.
                for (std::size_t i : rows[r])
                    w += entry_width(entries[i]) + (i == rows[r].front() ? 0 : gx * 2);
                double x = m_content.x + std::max(0.0, (m_content.width - w) / 2);
                left = std::min(left, x);
                right = std::max(right, x + w);
                for (std::size_t i : rows[r]) {
                    place(entries[i], x, y0 + static_cast<double>(r) * (eh + gy));
                    x += entry_width(entries[i]) + gx * 2;
                }
            }
            m_out.legend_box = Rect{left, y0, right - left, height}.inset(-gx, -gy);
            // One gap for the frame's margin and three between frame and plot.
            double used = height + gy * 4;
            if (where == LegendPosition::Top)
                m_content.y += used;
            m_content.height = std::max(0.0, m_content.height - used);
        }
        m_out.legend = std::move(entries);
    }

    // ---- pies ----

    void layout_pies() {
        // Set before the early return, so that a pie without series still reports a plot area.
        m_out.plot = m_content;
        if (m_series.empty())
            return;
        const GraphDispAttr& attributes = m_model.pie_dispattr();
        const bool solid = m_type == GraphType::Pie3D;
        GraphTextContext c = context();

        struct Slice {
            int category;
            double value;
            GraphText label;
        };
        // One entry per series, in the order of m_series, even for a series without positive
        // values; the second loop relies on pies[i] belonging to m_series[i].
        std::vector<std::vector<Slice>> pies;
        double label_width = 0;
        for (int s : m_series) {
            pies.emplace_back();
            double total = m_model.series_positive_total(s);
            c.series = m_model.series_name(s);
            for (int k : m_categories) {
                std::optional<double> v = m_model.data(s, k);
                // Null, zero and negative values get neither slice nor label, as they have no
                // share of a circle. The slices close the circle as long as series_positive_total
                // adds up just the values kept here.
                if (!v || *v <= 0)
                    continue;
                c.category = m_model.category_name(k);
                c.value = Value(*v);
                c.percent_of_series = Value(*v / total);
                GraphText label = text(GraphTextKind::PieLabel, attributes, c, {GraphHitKind::Data, s, k});
                // Taken over all the pies, so that every pie gets the same radius whatever the
                // length of its own labels.
                label_width = std::max(label_width, width_of(label));
                pies.back().push_back({k, *v, std::move(label)});
            }
        }

        const double label_height = height_of(attributes);
        const double gx = px(4), gy = py(3);
        const int count = static_cast<int>(pies.size());
        // A grid as near to square as possible: 5 pies give 3 columns and 2 rows. Since there is
        // at least one series, neither division is by zero.
        const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        const int rows = (count + columns - 1) / columns;
        const double cell_w = m_content.width / columns, cell_h = m_content.height / rows;
        // A solid pie is seen at a slant: its ellipse is 0.55 as high as wide, and the depth
        // setting adds a wall of up to a quarter radius at depth 100.
        const double tilt = solid ? 0.55 : 1.0;
        const double thickness = solid ? 0.25 * m_model.depth() / 100.0 : 0.0; // of the radius
        // The largest radius, in pixels, that leaves room for a label on each side. With one unit
        // per pixel, a flat pie in a cell of 200 by 150 and labels of 40 by 14, the width allows
        // (200 - 88) / 2 = 56 and the height (150 - 34) / 2 = 58, so r is 56.
        double r = std::min((cell_w - 2 * (label_width + gx)) / m_ux / 2,
                            (cell_h - 2 * (label_height + gy)) / m_uy / (2 * tilt + thickness));
        // Labels larger than the cell would make the radius negative; a small pie is kept, though
        // its labels may then leave the cell.
        r = std::max(r, 4.0); // pixels
        const double rx = r * m_ux, ry = r * tilt * m_uy, t = r * thickness * m_uy;

        for (int i = 0; i < count; ++i) {
            int s = m_series[i];
            // Integer division gives the row and the remainder the column. Half the wall is taken
            // off y so that ellipse and wall together are centred in the cell.
            Point centre{m_content.x + cell_w * (i % columns + 0.5),
                         m_content.y + cell_h * (i / columns + 0.5) - t / 2};
            Rect bounds{centre.x - rx, centre.y - ry, 2 * rx, 2 * ry};
            double total = m_model.series_positive_total(s);
            // Starts at twelve o'clock and runs clockwise, because the sweeps are negative: a
            // first slice of 25 out of 100 goes from 90 to 0.
            double angle = 90;
            for (Slice& slice : pies[i]) {
                double sweep = -slice.value / total * 360;
                long fill = graph_series_color(slice.category);
                GraphShape shape{s, slice.category, {}};
                // The wall goes into the shape before the top, so that the top's outline comes
                // after it where the two meet.
                if (solid)
                    add_pie_wall(shape, bounds, angle, sweep, t, fill);
                ShapePart top;
                top.kind = PartKind::Slice;
                top.rect = bounds;
                top.start_angle = angle;
                top.sweep = sweep;
                top.fill = fill;
                top.pen = {shade(fill, 0.6), 1, PenStyle::Solid};
                shape.parts.push_back(top);
                m_out.shapes.push_back(std::move(shape));

                double mid = (angle + sweep / 2) * std::numbers::pi / 180;
                double cx = std::cos(mid), sy = std::sin(mid);
                // The label sits one gap outside the rim at the middle of the slice. Below the
                // centre the wall hangs under the rim, so its thickness is added there.
                Point anchor{centre.x + (rx + gx) * cx, centre.y - (ry + gy) * sy + (sy < 0 ? t : 0)};
                GraphText& label = slice.label;
                double w = width_of(label);
                // Within about six degrees of the vertical the label is centred above or below the
                // pie; elsewhere it grows away from the rim, to the right or to the left.
                if (std::abs(cx) < 0.1) {
                    label.halign = HAlign::Center;
                    label.box = {anchor.x - w / 2, sy > 0 ? anchor.y - label_height : anchor.y, w,
                                 label_height};
                } else if (cx > 0) {
                    label.box = {anchor.x, anchor.y - label_height / 2, w, label_height};
                } else {
                    label.halign = HAlign::Right;
                    label.box = {anchor.x - w, anchor.y - label_height / 2, w, label_height};
                }
                m_out.texts.push_back(std::move(label));
                angle += sweep;
            }
        }
    }

    // The side of a solid pie's slice where it faces the viewer (the lower half of the rim).
    void add_pie_wall(GraphShape& shape, const Rect& bounds, double start, double sweep, double t,
                      long fill) {
        // Angles run from 90 down to -270, and the visible lower rim is the part from 0 to -180. A
        // slice of half the pie from 90 to -90 therefore has a wall from 0 to -90, and one wholly
        // in the upper half has hi <= lo and gets none.
        double hi = std::min(start, 0.0), lo = std::max(start + sweep, -180.0);
        if (hi <= lo || t <= 0)
            return;
        Point c = bounds.center();
        double rx = bounds.width / 2, ry = bounds.height / 2;
        // No step exceeds ten degrees, which keeps the curve smooth; the 90 degrees of a quarter
        // take 9 steps.
        int steps = std::max(1, static_cast<int>(std::ceil((hi - lo) / 10)));
        ShapePart wall;
        wall.kind = PartKind::Polygon;
        for (int i = 0; i <= steps; ++i) {
            double a = (hi - (hi - lo) * i / steps) * std::numbers::pi / 180;
            wall.points.push_back({c.x + rx * std::cos(a), c.y - ry * std::sin(a)});
        }
        // The lower edge is walked backwards so that the outline closes without crossing itself.
        for (int i = steps; i >= 0; --i) {
            double a = (hi - (hi - lo) * i / steps) * std::numbers::pi / 180;
            wall.points.push_back({c.x + rx * std::cos(a), c.y - ry * std::sin(a) + t});
        }
        wall.fill = shade(fill, 0.7);
        wall.pen = {shade(fill, 0.5), 1, PenStyle::Solid};
        shape.parts.push_back(std::move(wall));
    }

    // ---- charts with axes ----

    bool values_across() const { return is_bar_graph(m_type); }
    // At least one slot, so that a graph without categories does not divide by zero in slot_size
    // and still gets an axis.
    int slots() const { return std::max<int>(1, static_cast<int>(m_categories.size())); }
    // The model's percentage as a fraction of a bar's width; it is the empty part of each slot.
    double spacing() const { return m_model.spacing() / 100.0; }
    bool is_line_like() const {
        return m_type == GraphType::Line || m_type == GraphType::Line3D || m_type == GraphType::Scatter ||
               m_type == GraphType::Area || m_type == GraphType::Area3D;
    }

    Scale data_scale() const {
        double lo = 0, hi = 0;
        bool stacked = is_stacked_graph(m_type);
        for (int k : m_categories) {
            // Stacked kinds need the sums of the positive and of the negative values of each
            // category, split as in add_stacked. Change the two together, or segments will leave
            // the scale. For other kinds both sums stay 0 and have no effect.
            double pos = 0, neg = 0;
            for (int s : m_series) {
                std::optional<double> v = m_model.data(s, k);
                if (!v)
                    continue;
                if (stacked) {
                    (*v >= 0 ? pos : neg) += *v;
                } else {
                    lo = std::min(lo, *v);
                    hi = std::max(hi, *v);
                }
            }
            lo = std::min(lo, neg);
            hi = std::max(hi, pos);
        }
        return nice_scale(lo, hi);
    }

    // Reads m_out.plot at each call, so the result changes when layout_axes shrinks the plot for
    // the depth. Values kept from before that are out of date.
    double slot_size() const { return (values_across() ? m_out.plot.height : m_out.plot.width) / slots(); }
    double slot_start(std::size_t k) const {
        return (values_across() ? m_out.plot.y : m_out.plot.x) + static_cast<double>(k) * slot_size();
    }
    // Needs the scale and the plot in m_out. With a scale of 0 to 80, the value 20 lies a quarter
    // of the way along, measured from the left or from the bottom.
    double value_pos(double v) const {
        const Rect& p = m_out.plot;
        double f = (v - m_out.scale_min) / (m_out.scale_max - m_out.scale_min);
        return values_across() ? p.x + f * p.width : p.bottom() - f * p.height;
    }
    // Where bars and areas start. nice_scale keeps 0 inside the range, so this is 0 for the scales
    // built here.
    double base_value() const { return std::clamp(0.0, m_out.scale_min, m_out.scale_max); }
    // A bar from value a to value b across [c0, c1] of the category axis.
    Rect bar_rect(double c0, double c1, double a, double b) const {
        // The ends are ordered afterwards, so a negative value or swapped arguments still give a
        // rectangle with positive width and height.
        double v0 = value_pos(a), v1 = value_pos(b);
        if (values_across())
            return {std::min(v0, v1), c0, std::abs(v1 - v0), c1 - c0};
        return {c0, std::min(v0, v1), c1 - c0, std::abs(v1 - v0)};
    }

    // Order matters: the scale gives the tick texts, their sizes give the plot, a slot of the plot
    // gives the depth, and the depth shrinks the plot again. Walls, shapes and texts may be placed
    // only after that.
    void layout_axes() {
        Scale scale = data_scale();
        m_out.scale_min = scale.min;
        m_out.scale_max = scale.max;
        m_out.scale_step = scale.step;
        const bool across = values_across();
        const bool rows = has_series_rows(m_type);
        GraphTextContext c = context();

        // Texts first: their sizes decide where the plot goes.
        std::vector<GraphText> value_texts;
        std::vector<double> ticks;
        // The range is a whole number of steps except for rounding; lround keeps a quotient such
        // as 3.9999999 from losing the last tick.
        int tick_count = static_cast<int>(std::lround((scale.max - scale.min) / scale.step));
        for (int i = 0; i <= tick_count; ++i) {
            double v = scale.min + i * scale.step;
            // Multiplying and adding can leave a tiny remainder at zero, which would otherwise be
            // shown as the tick's text.
            if (std::abs(v) < scale.step * 1e-9)
                v = 0;
            ticks.push_back(v);
            c.value = Value(v);
            value_texts.push_back(text(GraphTextKind::ValuesText, m_model.values_axis().dispattr(), c, {}));
        }
        // Clears the last tick's value, so that the category texts are not formatted with it;
        // category and series are cleared in the same way after their loops.
        c.value = Value();
        std::vector<GraphText> category_texts;
        for (int k : m_categories) {
            c.category = m_model.category_name(k);
            category_texts.push_back(text(GraphTextKind::CategoryText, m_model.category_axis().dispattr(), c,
                                          {GraphHitKind::Category, 0, k}));
        }
        c.category.clear();
        std::vector<GraphText> series_texts;
        if (rows) {
            for (int s : m_series) {
                c.series = m_model.series_name(s);
                series_texts.push_back(text(GraphTextKind::SeriesText, m_model.series_axis().dispattr(), c,
                                            {GraphHitKind::Series, s, 0}));
            }
            c.series.clear();
        }
        // Runs the text through the formatter before deciding that it is absent, so a format that
        // yields nothing takes no room either.
        auto label = [&](GraphTextKind kind, const GraphAxis& axis) -> std::optional<GraphText> {
            GraphText t = text(kind, axis.label_dispattr(), c, {});
            if (is_placeholder(t.text))
                return std::nullopt;
            return t;
        };
        std::optional<GraphText> category_label =
            label(GraphTextKind::CategoryLabel, m_model.category_axis());
        std::optional<GraphText> values_label = label(GraphTextKind::ValuesLabel, m_model.values_axis());
        std::optional<GraphText> series_label =
            rows ? label(GraphTextKind::SeriesLabel, m_model.series_axis()) : std::nullopt;

        const double vt_h = height_of(m_model.values_axis().dispattr());
        const double ct_h = height_of(m_model.category_axis().dispattr());
        const double cl_h = height_of(m_model.category_axis().label_dispattr());
        const double vl_h = height_of(m_model.values_axis().label_dispattr());
        const double sl_h = height_of(m_model.series_axis().label_dispattr());
        const double st_h = height_of(m_model.series_axis().dispattr());
        double vt_w = 0, ct_w = 0, st_w = 0;
        for (const GraphText& t : value_texts)
            vt_w = std::max(vt_w, width_of(t));
        for (const GraphText& t : category_texts)
            ct_w = std::max(ct_w, width_of(t));
        for (const GraphText& t : series_texts)
            st_w = std::max(st_w, width_of(t));
        const double tick_x = px(4), tick_y = py(4), gx = px(4), gy = py(4);

        Rect plot = m_content;
        double left, top, right, bottom;
        if (!across) {
            left = vt_w + tick_x + gx;
            // The values label lies above the plot. Without one, half a text height is kept free,
            // because the topmost tick text is centred on the plot's upper edge.
            top = values_label ? vl_h + gy : vt_h / 2;
            bottom = tick_y + gy + ct_h + (category_label ? gy + cl_h : 0);
            right = gx * 2 + (rows ? st_w + gx : 0);
        } else {
            left = ct_w + tick_x + gx;
            top = category_label ? cl_h + gy : vt_h / 2;
            bottom = tick_y + gy + vt_h + (values_label ? gy + vl_h : 0);
            // The text of the last tick is centred on the right edge, so half of it needs room
            // outside the plot.
            right = std::max(gx * 2, (value_texts.empty() ? 0 : width_of(value_texts.back())) / 2) +
                    (rows ? st_w + gx : 0);
        }
        plot.x += left;
        plot.y += top;
        // In a very small graph the texts may need more than there is; one pixel remains so that
        // sizes stay positive.
        plot.width = std::max(px(1), plot.width - left - right);
        plot.height = std::max(py(1), plot.height - top - bottom);
        // Stored now because slot_size in the depth calculation reads it. This is the front area
        // and the depth together; the front area alone replaces it below.
        m_out.plot = plot;

        // Depth of 3-D kinds, equal in pixels on both axes, from the size of a bar.
        double row_px = 0, depth_px = 0;
        if (is_3d_graph(m_type) && m_model.depth() > 0) {
            double slot_px = slot_size() / (across ? m_uy : m_ux);
            // Width of the bar that the depth is proportional to. Clustered bars share the slot
            // among all series, stacked ones and rows have one bar per slot, and lines and areas
            // count as half a slot.
            double bar_px =
                is_3d_object_graph(m_type)
                    ? slot_px / ((is_stacked_graph(m_type) ? 1 : std::max<std::size_t>(1, m_series.size())) +
                                 spacing())
                    : (is_line_like() ? slot_px * 0.5 : slot_px / (1 + spacing()));
            double plot_px = std::min(plot.width / m_ux, plot.height / m_uy);
            if (rows) {
                double count = static_cast<double>(std::max<std::size_t>(1, m_series.size()));
                // All rows together may take up to a quarter of the plot's shorter side. With 3
                // series, depth 100 and bars of 20 pixels this is 36 pixels, 12 per row, if the
                // plot has at least 144 pixels each way.
                depth_px = std::min(count * m_model.depth() / 100.0 * bar_px * 0.6, plot_px / 4);
                row_px = depth_px / count;
            } else {
                depth_px = std::min(m_model.depth() / 100.0 * bar_px * 0.5, plot_px / 4);
            }
        }
        // The same number of pixels on both axes, so the depth recedes at 45 degrees on screen
        // even where the units differ.
        m_out.depth_x = px(depth_px);
        m_out.depth_y = py(depth_px);
        // The front area gives up the depth at its top and right, where the back wall then shows;
        // left and bottom edges stay where the texts expect them.
        m_out.plot = {plot.x, plot.y + m_out.depth_y, std::max(px(1), plot.width - m_out.depth_x),
                      std::max(py(1), plot.height - m_out.depth_y)};
        // Both are 0 for kinds without series rows.
        const double row_dx = px(row_px), row_dy = py(row_px);

        add_walls_grid_and_axes(ticks, tick_x, tick_y);
        add_shapes(row_dx, row_dy);
        place_texts(value_texts, ticks, category_texts, series_texts, category_label, values_label,
                    series_label, row_dx, row_dy, tick_x, tick_y, gx, gy, vt_h, ct_h, st_h, sl_h, vt_w);
    }

    void add_walls_grid_and_axes(const std::vector<double>& ticks, double tick_x, double tick_y) {
        const Rect& p = m_out.plot;
        const double dx = m_out.depth_x, dy = m_out.depth_y;
        const bool across = values_across();
        // Without depth there are no walls. Otherwise the back wall is the front area moved by the
        // depth, and the side and the floor join the two along the left and bottom edges.
        if (dx > 0) {
            Point a{p.x, p.y}, b{p.right(), p.y}, cc{p.right(), p.bottom()}, d{p.x, p.bottom()};
            m_out.walls.push_back(
                {{offset(a, dx, dy), offset(b, dx, dy), offset(cc, dx, dy), offset(d, dx, dy)}, wall_back});
            m_out.walls.push_back({{a, offset(a, dx, dy), offset(d, dx, dy), d}, wall_side});
            m_out.walls.push_back({{d, offset(d, dx, dy), offset(cc, dx, dy), cc}, wall_floor});
        }
        Pen grid{grid_color, 1, dx > 0 ? PenStyle::Solid : PenStyle::Dot};
        Pen axis{m_model.text_color(), 1, PenStyle::Solid};
        for (double t : ticks) {
            double v = value_pos(t);
            if (!across) {
                // The first tick lies on the edge of the plot, where the axis or the floor already
                // is, so it gets no grid line on the back wall.
                if (t != ticks.front())
                    m_out.grid.push_back({offset({p.x, v}, dx, dy), offset({p.right(), v}, dx, dy), grid});
                // Continues the grid line over the side wall, from the axis to the back.
                if (dx > 0)
                    m_out.grid.push_back({{p.x, v}, offset({p.x, v}, dx, dy), grid});
                m_out.axis_lines.push_back({{p.x - tick_x, v}, {p.x, v}, axis});
            } else {
                if (t != ticks.front())
                    m_out.grid.push_back({offset({v, p.y}, dx, dy), offset({v, p.bottom()}, dx, dy), grid});
                if (dx > 0)
                    m_out.grid.push_back({{v, p.bottom()}, offset({v, p.bottom()}, dx, dy), grid});
                m_out.axis_lines.push_back({{v, p.bottom()}, {v, p.bottom() + tick_y}, axis});
            }
        }
        m_out.axis_lines.push_back({{p.x, p.y}, {p.x, p.bottom()}, axis});
        m_out.axis_lines.push_back({{p.x, p.bottom()}, {p.right(), p.bottom()}, axis});
        // Marks the borders between slots, not their centres, hence one more mark than there are
        // slots.
        for (int k = 0; k <= slots(); ++k) {
            double at = slot_start(static_cast<std::size_t>(k));
            if (!across)
                m_out.axis_lines.push_back({{at, p.bottom()}, {at, p.bottom() + tick_y}, axis});
            else
                m_out.axis_lines.push_back({{p.x - tick_x, at}, {p.x, at}, axis});
        }
        // The category axis stays at the edge of the plot, so a scale with both signs gets an
        // extra line where the bars start.
        if (m_out.scale_min < 0 && m_out.scale_max > 0) {
            double z = value_pos(0);
            if (!across)
                m_out.axis_lines.push_back({{p.x, z}, {p.right(), z}, axis});
            else
                m_out.axis_lines.push_back({{z, p.y}, {z, p.bottom()}, axis});
        }
    }

    // A bar with its faces: the front, and for a depth the top and the right side.
    ShapePart face(const Rect& r, long fill) const {
        ShapePart part;
        part.kind = PartKind::Rect;
        part.rect = r;
        part.fill = fill;
        part.pen = {shade(fill, 0.6), 1, PenStyle::Solid};
        return part;
    }
    // drawn and hit let one outline be painted but not found, or found but not painted; add_run
    // uses both to separate the picture from the areas of the points.
    ShapePart polygon(std::vector<Point> points, long fill, bool drawn = true, bool hit = true) const {
        ShapePart part;
        part.kind = PartKind::Polygon;
        part.points = std::move(points);
        part.fill = fill;
        part.pen = {shade(fill, 0.6), 1, PenStyle::Solid};
        part.is_drawn = drawn;
        part.is_hit = hit;
        return part;
    }
    // dx and dy are the depth of this box, which may be less than the graph's. With no depth the
    // front is the whole box.
    void add_box(GraphShape& shape, const Rect& f, double dx, double dy, long fill) const {
        shape.parts.push_back(face(f, fill));
        if (dx <= 0)
            return;
        Point tl{f.x, f.y}, tr{f.right(), f.y}, br{f.right(), f.bottom()};
        shape.parts.push_back(polygon({tl, offset(tl, dx, dy), offset(tr, dx, dy), tr}, shade(fill, 1.2)));
        shape.parts.push_back(polygon({tr, offset(tr, dx, dy), offset(br, dx, dy), br}, shade(fill, 0.75)));
    }
    // Shifts a box to its row; as in offset, dy counts upwards.
    static Rect moved(const Rect& r, double dx, double dy) { return {r.x + dx, r.y - dy, r.width, r.height}; }

    void add_shapes(double row_dx, double row_dy) {
        // The pies are listed so that the switch names each kind; run sends them to layout_pies,
        // so they do not come here.
        switch (m_type) {
        case GraphType::Bar:
        case GraphType::Bar3DObj:
        case GraphType::Col:
        case GraphType::Col3DObj:
            add_clustered();
            break;
        case GraphType::BarStack:
        case GraphType::BarStack3DObj:
        case GraphType::ColStack:
        case GraphType::ColStack3DObj:
            add_stacked();
            break;
        case GraphType::Bar3D:
        case GraphType::Col3D:
            add_bar_rows(row_dx, row_dy);
            break;
        case GraphType::Line:
        case GraphType::Scatter:
        case GraphType::Line3D:
        case GraphType::Area:
        case GraphType::Area3D:
            add_lines_and_areas(row_dx, row_dy);
            break;
        case GraphType::Pie:
        case GraphType::Pie3D:
            break;
        }
    }

    // Bars of one category side by side. Bars are drawn from the bottom up and columns from the
    // left, so that each bar's depth faces lie under its neighbour's front.
    void add_clustered() {
        const bool across = values_across();
        const double depth = m_out.depth_x > 0 ? 1 : 0;
        const double slot = slot_size();
        const std::size_t n = std::max<std::size_t>(1, m_series.size());
        // Bars and spacing together fill the slot, the spacing half on each side. With a slot of
        // 100, two series and spacing 50, a bar is 100 / 2.5 = 40 and the lead 10.
        const double bar = slot / (static_cast<double>(n) + spacing());
        const double lead = (slot - bar * static_cast<double>(n)) / 2;
        for (std::size_t ki = 0; ki < m_categories.size(); ++ki) {
            // Only the order of appending is reversed for horizontal bars; k and i still give the
            // position, so the first category stays at the top.
            std::size_t k = across ? m_categories.size() - 1 - ki : ki;
            for (std::size_t si = 0; si < m_series.size(); ++si) {
                std::size_t i = across ? m_series.size() - 1 - si : si;
                int s = m_series[i], cat = m_categories[k];
                std::optional<double> v = m_model.data(s, cat);
                // A missing value leaves its place empty, and the neighbours keep theirs.
                if (!v)
                    continue;
                double c0 = slot_start(k) + lead + bar * static_cast<double>(i);
                GraphShape shape{s, cat, {}};
                add_box(shape, bar_rect(c0, c0 + bar, base_value(), *v), depth * m_out.depth_x,
                        depth * m_out.depth_y, graph_series_color(s));
                m_out.shapes.push_back(std::move(shape));
            }
        }
    }

    // One bar per category made of the series' segments: positive values upwards (rightwards) from
    // 0, negative ones downwards, each segment drawn after the one below (left of) it.
    void add_stacked() {
        const bool across = values_across();
        const double slot = slot_size();
        const double bar = slot / (1 + spacing());
        const double lead = (slot - bar) / 2;
        for (std::size_t ki = 0; ki < m_categories.size(); ++ki) {
            std::size_t k = across ? m_categories.size() - 1 - ki : ki;
            int cat = m_categories[k];
            struct Segment {
                int series;
                double from;
                double to;
            };
            std::vector<Segment> segments;
            double pos = 0, neg = 0;
            for (int s : m_series) {
                std::optional<double> v = m_model.data(s, cat);
                if (!v)
                    continue;
                if (*v >= 0) {
                    segments.push_back({s, pos, pos + *v});
                    pos += *v;
                } else {
                    // from is the lower end for negative values too. The values 4, -2 and -3 give
                    // the segments 0 to 4, -2 to 0 and -5 to -2.
                    segments.push_back({s, neg + *v, neg});
                    neg += *v;
                }
            }
            // Sorting by the lower end puts the segments in painting order whatever the order of
            // their signs: -5, -2, 0 in the example above. It is stable, so segments that start at
            // the same value keep the series order.
            std::stable_sort(segments.begin(), segments.end(),
                             [](const Segment& a, const Segment& b) { return a.from < b.from; });
            double c0 = slot_start(k) + lead;
            for (const Segment& segment : segments) {
                GraphShape shape{segment.series, cat, {}};
                add_box(shape, bar_rect(c0, c0 + bar, segment.from, segment.to), m_out.depth_x, m_out.depth_y,
                        graph_series_color(segment.series));
                m_out.shapes.push_back(std::move(shape));
            }
        }
    }

    // Each series in its own row, the first in front; rows are drawn from the back.
    void add_bar_rows(double row_dx, double row_dy) {
        const bool across = values_across();
        const double slot = slot_size();
        const double bar = slot / (1 + spacing());
        const double lead = (slot - bar) / 2;
        // Counts down without the unsigned index passing below zero: the test compares before the
        // decrement, and an empty list ends at once.
        for (std::size_t ri = m_series.size(); ri-- > 0;) {
            int s = m_series[ri];
            double ox = row_dx * static_cast<double>(ri), oy = row_dy * static_cast<double>(ri);
            for (std::size_t ki = 0; ki < m_categories.size(); ++ki) {
                std::size_t k = across ? m_categories.size() - 1 - ki : ki;
                int cat = m_categories[k];
                std::optional<double> v = m_model.data(s, cat);
                if (!v)
                    continue;
                double c0 = slot_start(k) + lead;
                GraphShape shape{s, cat, {}};
                // A box fills 0.7 of its row's depth, which leaves a gap to the row behind.
                add_box(shape, moved(bar_rect(c0, c0 + bar, base_value(), *v), ox, oy), row_dx * 0.7,
                        row_dy * 0.7, graph_series_color(s));
                m_out.shapes.push_back(std::move(shape));
            }
        }
    }

    void add_lines_and_areas(double row_dx, double row_dy) {
        const bool area = m_type == GraphType::Area || m_type == GraphType::Area3D;
        const bool rows = has_series_rows(m_type);
        const double slot = slot_size();
        const double base = value_pos(base_value());
        // With rows the last series comes first, as it stands at the back. Otherwise the display
        // order holds and later series cover earlier ones.
        std::vector<std::size_t> order(m_series.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = rows ? order.size() - 1 - i : i;
        for (std::size_t ri : order) {
            int s = m_series[ri];
            long fill = graph_series_color(s);
            double ox = rows ? row_dx * static_cast<double>(ri) : 0,
                   oy = rows ? row_dy * static_cast<double>(ri) : 0;
            double dx = row_dx * 0.7, dy = row_dy * 0.7;
            // Runs of points without a null between them.
            std::vector<std::vector<std::pair<int, Point>>> runs{{}};
            for (std::size_t k = 0; k < m_categories.size(); ++k) {
                int cat = m_categories[k];
                std::optional<double> v = m_model.data(s, cat);
                if (!v) {
                    // Several nulls in a row open only one new run: 3, null, null, 5 gives two
                    // runs of one point each. A null at the end leaves an empty run, which is
                    // skipped below.
                    if (!runs.back().empty())
                        runs.push_back({});
                    continue;
                }
                // A point lies at the centre of its slot, moved to its row. The base passed to
                // add_run is moved by the same oy, so that an area stands on the floor of its own
                // row.
                runs.back().push_back({cat, {slot_start(k) + slot / 2 + ox, value_pos(*v) - oy}});
            }
            for (const auto& run : runs) {
                if (run.empty())
                    continue;
                add_run(s, run, area, rows, fill, base - oy, slot, dx, dy);
            }
        }
    }

    // One run of a line or area series: what is painted for the whole run, then each point's own
    // share for the hit test (from half way to its left neighbour to half way to its right one).
    void add_run(int s, const std::vector<std::pair<int, Point>>& run, bool area, bool rows, long fill,
                 double base, double slot, double dx, double dy) {
        const std::size_t n = run.size();
        // Left end of a point's share. The first point of a run has no left neighbour and ends at
        // itself; a lone point is widened by a tenth of a slot on each side so that it has an
        // extent to show and to hit.
        auto left_mid = [&](std::size_t i) {
            if (i == 0)
                return n == 1 ? Point{run[0].second.x - slot * 0.1, run[0].second.y} : run[0].second;
            return Point{(run[i - 1].second.x + run[i].second.x) / 2,
                         (run[i - 1].second.y + run[i].second.y) / 2};
        };
        auto right_mid = [&](std::size_t i) {
            if (i + 1 == n)
                return n == 1 ? Point{run[i].second.x + slot * 0.1, run[i].second.y} : run[i].second;
            return Point{(run[i].second.x + run[i + 1].second.x) / 2,
                         (run[i].second.y + run[i + 1].second.y) / 2};
        };
        const bool line = !area;
        const bool scatter = m_type == GraphType::Scatter;

        if (area) {
            // The area of the whole run belongs to no single point, so its part is not hit and the
            // 0 given as its point is not returned by hit_test.
            GraphShape whole{s, 0, {}};
            // The outline starts on the base, follows the points and comes back down to the base
            // below the last one. A lone point becomes a narrow column between its two widened
            // ends.
            std::vector<Point> outline{{left_mid(0).x, base}};
            if (n == 1) {
                outline.push_back(left_mid(0));
                outline.push_back(right_mid(0));
            } else {
                for (const auto& [cat, p] : run)
                    outline.push_back(p);
            }
            outline.push_back({right_mid(n - 1).x, base});
            whole.parts.push_back(polygon(outline, fill, true, false));
            if (rows) {
                for (std::size_t i = 0; i < n; ++i) {
                    Point a = left_mid(i), b = right_mid(i);
                    whole.parts.push_back(
                        polygon({a, b, offset(b, dx, dy), offset(a, dx, dy)}, shade(fill, 1.2), true, false));
                }
            }
            m_out.shapes.push_back(std::move(whole));
            // Unpainted pieces that divide the run's area among its points. They are bounded by
            // the midpoints, so neighbouring pieces meet without a gap.
            for (std::size_t i = 0; i < n; ++i) {
                GraphShape point{s, run[i].first, {}};
                Point a = left_mid(i), p = run[i].second, b = right_mid(i);
                point.parts.push_back(polygon({{a.x, base}, a, p, b, {b.x, base}}, fill, false, true));
                if (rows)
                    point.parts.push_back(
                        polygon({a, p, b, offset(b, dx, dy), offset(p, dx, dy), offset(a, dx, dy)}, fill,
                                false, true));
                m_out.shapes.push_back(std::move(point));
            }
            return;
        }

        if (line && rows) {
            GraphShape whole{s, 0, {}};
            // One ribbon per pair of neighbours; a run of one point has no pair, leaves the shape
            // empty and is not added.
            for (std::size_t i = 0; i + 1 < n; ++i) {
                Point a = run[i].second, b = run[i + 1].second;
                whole.parts.push_back(
                    polygon({a, b, offset(b, dx, dy), offset(a, dx, dy)}, fill, true, false));
            }
            if (!whole.parts.empty())
                m_out.shapes.push_back(std::move(whole));
            for (std::size_t i = 0; i < n; ++i) {
                GraphShape point{s, run[i].first, {}};
                Point a = left_mid(i), p = run[i].second, b = right_mid(i);
                // A lone point has no ribbon, so it gets a flat box four pixels high, which is
                // painted.
                if (n == 1)
                    add_box(point, {a.x, p.y - py(2), b.x - a.x, py(4)}, dx, dy, fill);
                else
                    point.parts.push_back(
                        polygon({a, p, b, offset(b, dx, dy), offset(p, dx, dy), offset(a, dx, dy)}, fill,
                                false, true));
                m_out.shapes.push_back(std::move(point));
            }
            return;
        }

        // 2-D lines and scatter: a polyline through the run (none for scatter), a marker per point.
        if (!scatter && n > 1) {
            GraphShape whole{s, 0, {}};
            ShapePart path;
            path.kind = PartKind::Polyline;
            for (const auto& [cat, p] : run)
                path.points.push_back(p);
            path.pen = {fill, 2, PenStyle::Solid};
            path.is_hit = false;
            whole.parts.push_back(std::move(path));
            m_out.shapes.push_back(std::move(whole));
        }
        // The markers are appended after the line and so lie over it; they alone take hits, as the
        // line's part is switched off above.
        for (const auto& [cat, p] : run) {
            GraphShape point{s, cat, {}};
            point.parts.push_back(face({p.x - px(3.5), p.y - py(3.5), px(7), py(7)}, fill));
            // An unpainted square of 12 pixels around the marker of 7, so that a small mark is
            // easier to point at.
            ShapePart reach = face({p.x - px(6), p.y - py(6), px(12), py(12)}, fill);
            reach.is_drawn = false;
            point.parts.push_back(reach);
            m_out.shapes.push_back(std::move(point));
        }
    }

    // Gives the measured texts their boxes and moves them into m_out.texts, which leaves the
    // vectors passed in without usable content. It runs last because it needs the final plot and
    // depth.
    void place_texts(std::vector<GraphText>& value_texts, const std::vector<double>& ticks,
                     std::vector<GraphText>& category_texts, std::vector<GraphText>& series_texts,
                     std::optional<GraphText>& category_label, std::optional<GraphText>& values_label,
                     std::optional<GraphText>& series_label, double row_dx, double row_dy, double tick_x,
                     double tick_y, double gx, double gy, double vt_h, double ct_h, double st_h, double sl_h,
                     double vt_w) {
        const Rect& p = m_out.plot;
        const bool across = values_across();
        const double slot = slot_size();
        for (std::size_t i = 0; i < value_texts.size(); ++i) {
            GraphText& t = value_texts[i];
            double v = value_pos(ticks[i]);
            if (!across) {
                t.halign = HAlign::Right;
                // The box reaches from the content's left edge to just before the tick, and right
                // alignment sets the number against the axis.
                t.box = {m_content.x, v - vt_h / 2, std::max(0.0, p.x - tick_x - gx - m_content.x), vt_h};
            } else {
                t.halign = HAlign::Center;
                t.box = {v - vt_w / 2, p.bottom() + tick_y + gy, vt_w, vt_h};
            }
            m_out.texts.push_back(std::move(t));
        }

        // Names that would overlap their neighbours are shown for every n-th category only.
        double ct_w = 0;
        for (const GraphText& t : category_texts)
            ct_w = std::max(ct_w, width_of(t));
        // How many slots one name needs. If the widest name with its gap takes 90 and a slot is
        // 40, every is 3 and the categories 0, 3, 6 are shown. Horizontal charts stack the names,
        // so there the height counts. The lower bound on slot avoids a division by zero.
        std::size_t every = static_cast<std::size_t>(
            std::max(1.0, std::ceil((across ? ct_h : ct_w + gx) / std::max(slot, 1e-9) - 1e-9)));
        for (std::size_t k = 0; k < category_texts.size(); k += every) {
            GraphText& t = category_texts[k];
            double centre = slot_start(k) + slot / 2;
            if (!across) {
                t.halign = HAlign::Center;
                // The box may spread over the slots of the names left out, and it is not narrower
                // than its text.
                double w = std::max(slot * static_cast<double>(every), width_of(t));
                t.box = {centre - w / 2, p.bottom() + tick_y + gy, w, ct_h};
            } else {
                t.halign = HAlign::Right;
                t.box = {m_content.x, centre - ct_h / 2, std::max(0.0, p.x - tick_x - gx - m_content.x),
                         ct_h};
            }
            m_out.texts.push_back(std::move(t));
        }

        // Without row depth the names would all fall on one spot, so none are placed.
        if (!series_texts.empty() && row_dy > 0) {
            // The same thinning as for categories, but along the slanted edge: a text height of 14
            // with rows 6 apart shows every third name.
            std::size_t step = static_cast<std::size_t>(std::max(1.0, std::ceil(st_h / row_dy - 1e-9)));
            for (std::size_t r = 0; r < series_texts.size(); r += step) {
                GraphText& t = series_texts[r];
                double r_mid = static_cast<double>(r) + 0.5;
                // The middle of the row on the receding right edge of the floor, where that row's
                // boxes stand.
                Point anchor{p.right() + row_dx * r_mid + gx, p.bottom() - row_dy * r_mid};
                t.box = {anchor.x, anchor.y - st_h / 2, width_of(t), st_h};
                m_out.texts.push_back(std::move(t));
            }
        }

        if (category_label) {
            double h = height_of(m_model.category_axis().label_dispattr());
            if (!across) {
                category_label->halign = HAlign::Center;
                category_label->box = {p.x, p.bottom() + tick_y + gy + ct_h + gy, p.width, h};
            } else {
                // For horizontal charts the category label goes into the strip reserved above the
                // plot; the values label takes this place for vertical ones.
                category_label->box = {m_content.x, m_content.y, m_content.width, h};
            }
            m_out.texts.push_back(std::move(*category_label));
        }
        if (values_label) {
            double h = height_of(m_model.values_axis().label_dispattr());
            if (!across) {
                values_label->box = {m_content.x, m_content.y, m_content.width, h};
            } else {
                values_label->halign = HAlign::Center;
                values_label->box = {p.x, p.bottom() + tick_y + gy + vt_h + gy, p.width, h};
            }
            m_out.texts.push_back(std::move(*values_label));
        }
        if (series_label) {
            // To the right of the back wall and just above its lower corner, which keeps it over
            // the names that climb along the floor's edge.
            double x = p.right() + m_out.depth_x + gx;
            series_label->box = {x, p.bottom() - m_out.depth_y - sl_h - gy,
                                 std::max(width_of(*series_label), 0.0), sl_h};
            m_out.texts.push_back(std::move(*series_label));
        }
    }

    // Held by reference, so both must outlive the object; layout_graph uses it as a temporary
    // within one expression.
    const GraphModel& m_model;
    const ScreenMetrics& m_metrics;
    const double m_ux;
    const double m_uy;
    const GraphType m_type;
    const std::vector<int> m_series;     // in display order
    const std::vector<int> m_categories; // in display order
    // The space still free, which layout_title and layout_legend reduce; place_texts later takes
    // its edges for the outer ends of the label boxes.
    Rect m_content;
    GraphLayout m_out;
};

} // namespace

// Numbers count from 1 and start again after the last colour: with 16 colours, 17 gives the first
// one again. The second addition of size keeps the index valid for 0 and negative numbers, where %
// gives a negative remainder; 0 yields the last colour.
long graph_series_color(int n) {
    constexpr int size = static_cast<int>(std::size(palette));
    return palette[((n - 1) % size + size) % size];
}

GraphLayout layout_graph(const GraphModel& model, Size size, const ScreenMetrics& metrics) {
    return Layouter(model, size, metrics).run();
}

// Goes from the data inwards-out: shapes, texts, legend entries, legend frame, title, then the
// graph itself. A point outside the size gives nothing, while one inside without any other match
// gives the graph.
std::optional<GraphHit> GraphLayout::hit_test(Point p) const {
    if (p.x < 0 || p.y < 0 || p.x > size.width || p.y > size.height)
        return std::nullopt;
    // Four pixels expressed in layout units; only polylines make use of it.
    const double tolerance = 4 * pixel_x;
    // In reverse, so that the shape painted last, which lies on top where two overlap, is found
    // first. Parts not meant for hits, such as the outline of a whole run, are passed over.
    for (auto shape = shapes.rbegin(); shape != shapes.rend(); ++shape) {
        for (const ShapePart& part : shape->parts) {
            if (part.is_hit && part_contains(part, p, tolerance))
                return GraphHit{GraphHitKind::Data, shape->series, shape->point};
        }
    }
    for (auto text = texts.rbegin(); text != texts.rend(); ++text) {
        // The box counts, not the glyphs, so the empty part of a wide box answers too. Texts built
        // without a hit, such as those of the ticks, return the default one and end the search.
        if (text->box.contains(p))
            return text->hit;
    }
    for (const LegendEntry& entry : legend) {
        if (entry.swatch.contains(p) || entry.text.box.contains(p))
            return entry.text.hit;
    }
    // Reached for the gaps between the entries and for the frame's margin, which belong to the
    // legend as a whole.
    if (!legend.empty() && legend_box.contains(p))
        return GraphHit{GraphHitKind::Legend};
    if (title && title->box.contains(p))
        return GraphHit{GraphHitKind::Title};
    return GraphHit{GraphHitKind::Graph};
}

} // namespace rt
