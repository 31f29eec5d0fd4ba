#pragma once
// The layout of a graph: every text, line and data shape in layout units of the control (origin at
// its top-left corner), computed once from the model and a size. Drawing (draw_graph) paints it
// and the hit test reads it, so what answers a click is exactly what was drawn there.
//
// Placement: the title at the top, the legend at the side the legend setting names, the plot in
// the rest. Columns, lines and areas have categories along the bottom and values up the left;
// bars have categories down the left and values along the bottom. 3-D graphs recede up and to
// the right: solid-block kinds give each bar its depth, the others put each series in its own row
// behind the first (the series axis). Pies start at twelve o'clock and run clockwise, one pie per
// series; only positive values get a slice. Null values draw nothing and leave a gap in lines and
// areas. A title or axis label whose text is "(None)", the placeholder of a new graph, is not
// drawn.

#include "runtime/graph/graph_model.h"
#include "runtime/paint/painter.h"
#include "runtime/paint/units.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rt {

// What lies under a point of the graph.
enum class GraphHitKind : std::uint8_t {
    Data,     // a data point: series and point (the category's number)
    Series,   // a series' legend entry or name: series, point 0
    Category, // a category's name on its axis, or a pie's legend entry: series 0, point
    Title,
    Legend, // the legend, outside its entries
    Graph,  // anywhere else inside the control
};

struct GraphHit {
    GraphHitKind kind = GraphHitKind::Graph;
    int series = 0;
    int point = 0;
    friend bool operator==(const GraphHit&, const GraphHit&) = default;
};

struct GraphText {
    Rect box;
    std::string text;
    Font font;
    long color = color::WindowText;
    long background = color::Transparent;
    HAlign halign = HAlign::Left;
    VAlign valign = VAlign::Middle;
    GraphHit hit; // what a click on it answers
};

enum class PartKind : std::uint8_t { Rect, Polygon, Polyline, Slice };

struct ShapePart {
    PartKind kind = PartKind::Rect;
    Rect rect;                 // Rect: the rectangle; Slice: the bounds of the pie's ellipse
    std::vector<Point> points; // Polygon, Polyline
    double start_angle = 0;    // Slice: degrees as Painter::draw_pie takes them
    double sweep = 0;
    long fill = color::White;
    Pen pen;
    bool is_drawn = true; // false: a region that only answers the hit test
    bool is_hit = true;   // false: painted only (a series' whole line or area)
};

// What is drawn for one data point, or for a whole series (point 0).
struct GraphShape {
    int series = 0;
    int point = 0;
    std::vector<ShapePart> parts;
};

struct GraphLine {
    Point from;
    Point to;
    Pen pen;
};

struct GraphWall {
    std::vector<Point> points;
    long fill = color::White;
};

struct LegendEntry {
    Rect swatch;
    long color = color::White;
    GraphText text;
};

struct GraphLayout {
    Size size;
    double pixel_x = 1; // one pixel in layout units, per axis
    double pixel_y = 1;
    long back_color = color::White;
    bool border = false;
    GraphBorderStyle border_style = GraphBorderStyle::Box;

    std::optional<GraphText> title;
    Rect legend_box; // empty without a legend
    std::vector<LegendEntry> legend;
    Rect plot;          // the front of the plot area; for pies the area the pies share
    double depth_x = 0; // how far the back of a 3-D plot lies right of and above its front
    double depth_y = 0;
    // The value axis' scale (not used by pies).
    double scale_min = 0;
    double scale_max = 1;
    double scale_step = 1;

    std::vector<GraphWall> walls;      // back, side and floor of a 3-D plot
    std::vector<GraphLine> grid;       // grid lines, behind the data
    std::vector<GraphShape> shapes;    // in drawing order: later ones cover earlier ones
    std::vector<GraphLine> axis_lines; // axes and ticks
    std::vector<GraphText> texts;      // axis texts and labels, pie labels

    // What lies under `p` (control coordinates): the front-most data shape, else a text, legend
    // entry, the legend, the title, else the graph itself; nothing outside the control.
    std::optional<GraphHit> hit_test(Point p) const;
};

// Colour of the n-th series (of the n-th category in a pie), n from 1.
long graph_series_color(int n);

GraphLayout layout_graph(const GraphModel& model, Size size, const ScreenMetrics& metrics = screen_metrics());

// Paints the layout, clipped to the control.
void draw_graph(Painter& painter, const GraphLayout& layout);
// Lays out and paints in one step.
void draw_graph(Painter& painter, const GraphModel& model, Size size);

} // namespace rt
