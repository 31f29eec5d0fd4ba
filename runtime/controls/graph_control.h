#pragma once
// The graph control ("graph"): a control over one graph model. Its properties are the graph's
// (graphtype, title, textcolor, backcolor, spacing, depth, legend, seriessort, categorysort,
// border, borderstyle) plus focusrectangle; the sub-objects titledispattr, legenddispattr,
// piedispattr and the axes category, values and series are reached by dotted paths
// ("category.label", "piedispattr.textsize"), or as the model's objects through model(). The data
// functions are the graph's (Reset, AddSeries, AddCategory, AddData, SeriesCount, SeriesName,
// CategoryName, GetData); ObjectAtPointer hit-tests the pointer in the one layout that drawing
// also uses; the graph prints into a print job. Text expressions run in the expression language
// (graph_expressions.h). The clicked event has no behaviour of its own.

#include "runtime/controls/graph_engine.h"
#include "runtime/core/value.h"
#include "runtime/ui/control.h"

#include <optional>
#include <string>
#include <string_view>

namespace rt {

class GraphControl : public Control {
public:
    GraphControl();

    GraphModel& model() { return m_graph.model(); }
    const GraphModel& model() const { return m_graph.model(); }

    // ---- properties ----
    // A property of the graph or of a sub-object by dotted path; nothing for a path that names
    // none. The setter answers false for such a path or for a value the property refuses.
    std::optional<Value> graph_property(std::string_view path) const { return m_graph.property(path); }
    bool set_graph_property(std::string_view path, const Value& value) { return m_graph.set_property(path, value); }
    bool has_focus_rectangle() const { return m_focus_rectangle; }
    void set_focus_rectangle(bool on);

    // ---- data ----
    // Reset: every series, category and data point removed. 1.
    int reset();
    int add_series(std::string_view name) { return m_graph.add_series(name); }
    int add_category(std::string_view name) { return m_graph.add_category(name); }
    // AddData: a number, or a null value for a point without a value. The point's number, or -1
    // for a series that does not exist or a value that is no number.
    int add_data(int series, const Value& value, std::string_view category) {
        return m_graph.add_data(series, value, category);
    }
    int series_count() const { return m_graph.series_count(); }
    int category_count() const { return m_graph.category_count(); }
    std::string series_name(int series) const { return m_graph.series_name(series); }
    std::string category_name(int category) const { return m_graph.category_name(category); }
    // GetData(series, point, 1): the point's value as a double; a null double for a point that
    // has no value or does not exist (series or point 0: nothing was hit). The graphs hold values
    // only, so the data type is not consulted.
    Value data(int series, int point, int data_type = 1) const;
    // SetRedraw: 1.
    int set_redraw(bool on);

    // ---- hit test ----
    // ObjectAtPointer: the kind of object under the pointer (graph_layout.h), with its series and
    // data point number (0 where it has none).
    GraphHitKind object_at_pointer(int& series, int& point) const;
    // What lies at a point of the control, as object_at_pointer answers for the pointer there.
    GraphHitKind hit_at(double x, double y, int& series, int& point) const;
    // A point of the control where the data point is hit; nothing when it is not drawn.
    std::optional<Point> data_point_spot(int series, int point) const;

    // ---- printing ----
    // Print: the graph at its size with its top-left corner at (x, y) of the job's current page. 1.
    int print(PrintJob& job, double x, double y);

    static const PropertyTable& class_properties();
    const PropertyTable& properties() const override { return class_properties(); }

private:
    Size size() const { return Size{static_cast<double>(width()), static_cast<double>(height())}; }

    GraphEngine m_graph;
    bool m_focus_rectangle{false};
};

} // namespace rt
