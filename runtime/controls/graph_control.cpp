// The graph control: the graph's properties in the control's table, its data functions, the hit
// test of the pointer and printing, each through the graph half (graph_engine.h).

#include "runtime/controls/graph_control.h"

namespace rt {

// Passes the graph's work on to the GraphEngine it holds and adds what the control knows: its size
// and the pointer's position. A listener set at construction reports the engine's changes as a
// change of "graph" on the control. The property table built in class_properties reaches the same
// engine by name.
GraphControl::GraphControl() {
    m_graph.set_change_listener([this] { changed("graph"); });
}

void GraphControl::set_focus_rectangle(bool on) {
    update(m_focus_rectangle, on, "focusrectangle");
}

int GraphControl::reset() {
    m_graph.reset();
    return 1;
}

Value GraphControl::data(int series, int point, int data_type) const {
    (void)data_type;
    return m_graph.data(series, point);
}

int GraphControl::set_redraw(bool on) {
    m_graph.set_redraw(on);
    return 1;
}

GraphHitKind GraphControl::hit_at(double x, double y, int& series, int& point) const {
    return m_graph.hit_at(size(), Point{x, y}, series, point);
}

GraphHitKind GraphControl::object_at_pointer(int& series, int& point) const {
    return hit_at(pointer_x(), pointer_y(), series, point);
}

std::optional<Point> GraphControl::data_point_spot(int series, int point) const {
    return m_graph.data_point_spot(size(), series, point);
}

int GraphControl::print(PrintJob& job, double x, double y) {
    m_graph.print(job, x, y, size());
    return 1;
}

// Built on the first call and shared by all graph controls, with the table of Control as its
// parent. Each pair of accessors captures the name of its property, since the same two lambdas
// serve every graph property.
const PropertyTable& GraphControl::class_properties() {
    static const PropertyTable table = [] {
        PropertyTable t(&Control::class_properties());
        for (const GraphEngine::PropertyInfo& p : GraphEngine::graph_properties()) {
            t.add(
                p.name, p.type,
                [name = p.name](const Object& o) {
                    return static_cast<const GraphControl&>(o).graph_property(name).value_or(Value());
                },
                [name = p.name](Object& o, const Value& v) {
                    return static_cast<GraphControl&>(o).set_graph_property(name, v);
                });
        }
        t.add("focusrectangle", &GraphControl::has_focus_rectangle, &GraphControl::set_focus_rectangle);
        return t;
    }();
    return table;
}

} // namespace rt
