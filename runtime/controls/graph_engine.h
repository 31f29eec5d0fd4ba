#pragma once
// The graph half of the graph control: the model with its layout, hit test and printing, behind
// a header that names neither the painter nor the window toolkit.
//
// NOTE: the window toolkit (ui/font.h) and the painter (paint/painter.h) each define a type
// rt::Font, so no source can include both. The graph control reaches its model through this
// class, whose source includes the graph's headers and not the toolkit's.

#include "runtime/core/value.h"
#include "runtime/graph/forward.h"
#include "runtime/paint/geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class PrintJob;
enum class GraphHitKind : std::uint8_t;

class GraphEngine {
public:
    GraphEngine();
    ~GraphEngine();
    GraphEngine(const GraphEngine&) = delete;
    GraphEngine& operator=(const GraphEngine&) = delete;

    GraphModel& model() { return *m_model; }
    const GraphModel& model() const { return *m_model; }

    // ---- properties by dotted path (GraphModel::property) ----
    std::optional<Value> property(std::string_view path) const;
    bool set_property(std::string_view path, const Value& value);
    // The names of the graph's own properties with the type each holds.
    struct PropertyInfo {
        std::string name;
        ValueType type;
    };
    static const std::vector<PropertyInfo>& graph_properties();

    // ---- data ----
    void reset();
    int add_series(std::string_view name);
    int add_category(std::string_view name);
    // A number or null; -1 for a value that is no number or a series that does not exist.
    int add_data(int series, const Value& value, std::string_view category);
    int series_count() const;
    int category_count() const;
    std::string series_name(int series) const;
    std::string category_name(int category) const;
    // The point's value, a null double when it has none.
    Value data(int series, int point) const;

    void set_redraw(bool on);
    void set_change_listener(std::function<void()> listener);

    // ---- layout ----
    // What lies under `p` in a graph of `size`: the kind, with the series and point (0 where
    // there is none); the graph itself outside every object and outside the graph.
    GraphHitKind hit_at(Size size, Point p, int& series, int& point) const;
    // A point of a graph of `size` where the data point is hit; nothing when it is not drawn.
    std::optional<Point> data_point_spot(Size size, int series, int point) const;

    // Draws the graph at its size with its top-left corner at (x, y) of the job's page.
    void print(PrintJob& job, double x, double y, Size size) const;

private:
    std::unique_ptr<GraphModel> m_model;
};

} // namespace rt
