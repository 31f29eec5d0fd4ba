// The graph control's model half: data, properties, hit test and printing of the graph model,
// with the graph's text expressions in the expression language.

#include "runtime/controls/graph_engine.h"

#include "runtime/controls/graph_expressions.h"
#include "runtime/core/convert.h"
#include "runtime/graph/graph_layout.h"
#include "runtime/graph/graph_model.h"
#include "runtime/graph/graph_properties.h"
#include "runtime/print/print_job.h"

#include <algorithm>
#include <cmath>

namespace rt {

// Owns one graph model and lets callers read and change it, ask what lies at a position and print
// it. Property and data calls go on to the model, and add_data and data translate between script
// values and optional doubles on the way. hit_at and data_point_spot lay the graph out anew from
// the model's current state and the size given, so no layout is kept that a change could make
// stale. The constructor hands the model the shared expression evaluator, so display expressions
// are ready before the first layout.
GraphEngine::GraphEngine() : m_model(std::make_unique<GraphModel>()) {
    m_model->set_text_evaluator(graph_expression_evaluator());
}

// Defaulted here, where graph_model.h is included, because unique_ptr must see the complete
// GraphModel to delete it.
GraphEngine::~GraphEngine() = default;

std::optional<Value> GraphEngine::property(std::string_view path) const {
    return m_model->property(path);
}

bool GraphEngine::set_property(std::string_view path, const Value& value) {
    return m_model->set_property(path, value);
}

// The list is built on the first call and shared by later ones, so the returned reference stays
// good for the rest of the run.
const std::vector<GraphEngine::PropertyInfo>& GraphEngine::graph_properties() {
    static const std::vector<PropertyInfo> list = [] {
        // A new model tells each property's type.
        const GraphModel probe;
        std::vector<PropertyInfo> out;
        // The rt:: is needed: inside the class the bare name would find this member function and
        // not the free one.
        for (const GraphProperty<GraphModel>& p : rt::graph_properties())
            out.push_back(PropertyInfo{std::string(p.name), p.get(probe).type()});
        return out;
    }();
    return list;
}

void GraphEngine::reset() {
    m_model->reset();
}

int GraphEngine::add_series(std::string_view name) {
    return m_model->add_series(name);
}

int GraphEngine::add_category(std::string_view name) {
    return m_model->add_category(name);
}

int GraphEngine::add_data(int series, const Value& value, std::string_view category) {
    // Null is tested first because a null of any type is welcome here; it becomes a point without
    // a value.
    if (value.is_null())
        return m_model->add_data(series, std::nullopt, category);
    // Without this test to_double would throw for a date and would read unusable text as 0, which
    // would then be drawn as a real point.
    if (!value.is_numeric())
        return -1;
    return m_model->add_data(series, to_double(value), category);
}

int GraphEngine::series_count() const {
    return m_model->series_count();
}

int GraphEngine::category_count() const {
    return m_model->category_count();
}

std::string GraphEngine::series_name(int series) const {
    return m_model->series_name(series);
}

std::string GraphEngine::category_name(int category) const {
    return m_model->category_name(category);
}

Value GraphEngine::data(int series, int point) const {
    std::optional<double> value = m_model->data(series, point);
    return value ? Value(*value) : Value::null(ValueType::Double);
}

void GraphEngine::set_redraw(bool on) {
    m_model->set_redraw(on);
}

void GraphEngine::set_change_listener(std::function<void()> listener) {
    m_model->set_change_listener(std::move(listener));
}

GraphHitKind GraphEngine::hit_at(Size size, Point p, int& series, int& point) const {
    // When nothing is hit a default GraphHit stands in, so both outputs are written on every call
    // and the caller need not preset them.
    const GraphHit hit = layout_graph(*m_model, size).hit_test(p).value_or(GraphHit{});
    series = hit.series;
    point = hit.point;
    return hit.kind;
}

// The inverse of hit_at: from a series and point to a position that the layout's own hit test
// gives back to that pair. When one shape of the point yields no spot, the search goes on with the
// next.
std::optional<Point> GraphEngine::data_point_spot(Size size, int series, int point) const {
    const GraphLayout layout = layout_graph(*m_model, size);
    for (const GraphShape& shape : layout.shapes) {
        if (shape.series != series || shape.point != point)
            continue;
        // The bounds of what answers the hit test, then the first spot inside them, from the
        // middle outwards, that the hit test gives to this point (later shapes may cover some).
        double left = 1e18, top = 1e18, right = -1e18, bottom = -1e18;
        auto take = [&](Point p) {
            left = std::min(left, p.x);
            top = std::min(top, p.y);
            right = std::max(right, p.x);
            bottom = std::max(bottom, p.y);
        };
        for (const ShapePart& part : shape.parts) {
            if (!part.is_hit)
                continue;
            if (part.kind == PartKind::Polygon || part.kind == PartKind::Polyline) {
                for (Point p : part.points)
                    take(p);
            } else {
                take({part.rect.x, part.rect.y});
                take({part.rect.right(), part.rect.bottom()});
            }
        }
        // The bounds start inverted and stay so for a shape without hit parts, which is skipped
        // here. Equal edges pass, so a level line, whose top equals its bottom, is still searched
        // along its length.
        if (left > right || top > bottom)
            continue;
        // Cuts the bounds into 16 steps a side, so i and j reach from -8 to 8. With left 100 and
        // right 260 a step is 10: ring 0 tests x = 180, ring 1 adds 170 and 190, and ring 8 lies
        // on the edges.
        constexpr int steps = 16;
        for (int ring = 0; ring <= steps / 2; ++ring) {
            for (int i = -ring; i <= ring; ++i) {
                for (int j = -ring; j <= ring; ++j) {
                    // Keeps the border of the square, since smaller rings have tested the inside:
                    // ring 2 tests 16 of its 25 pairs.
                    if (std::max(std::abs(i), std::abs(j)) != ring)
                        continue;
                    const Point p{(left + right) / 2 + i * (right - left) / steps,
                                  (top + bottom) / 2 + j * (bottom - top) / steps};
                    std::optional<GraphHit> hit = layout.hit_test(p);
                    // The kind is compared too, so a spot covered by an object of another kind is
                    // passed over like one covered by another point.
                    if (hit && *hit == GraphHit{GraphHitKind::Data, series, point})
                        return p;
                }
            }
        }
    }
    return std::nullopt;
}

void GraphEngine::print(PrintJob& job, double x, double y, Size size) const {
    job.print_object(x, y, size, [&](Painter& painter) { draw_graph(painter, *m_model, size); });
}

} // namespace rt
