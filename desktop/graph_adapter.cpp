// Graph controls: a graph view over the control's model, drawn by the runtime's own graph drawing
// (every graph type, legend, axes and titles), painted again on the model's change notice; a
// click goes to the control, whose hit test reads the same layout the drawing does.

#include "desktop/control_adapter.h"
#include "desktop/graph_view.h"
#include "runtime/controls/graph_control.h"

#include <QEvent>
#include <QMouseEvent>

namespace desktop {

namespace {

class GraphAdapter final : public ControlAdapter {
public:
    GraphAdapter(rt::GraphControl& control, WindowView& view) : ControlAdapter(control, view) {
        m_graph = new GraphView(parent_widget());
        m_graph->set_model(&control.model());
        set_widget(m_graph, false);
    }

    ~GraphAdapter() override {
        if (m_graph != nullptr)
            m_graph->set_model(nullptr);
    }

protected:
    void sync_kind(std::string_view property) override {
        (void)property;
        m_graph->update();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool taken = ControlAdapter::eventFilter(watched, event);
        if (taken || watched != m_graph)
            return taken;
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            deliver_click();
        else if (event->type() == QEvent::MouseButtonDblClick)
            deliver_double_click();
        return false;
    }

private:
    QPointer<GraphView> m_graph;
};

const AdapterRegistration k_graph("graph", &make_adapter<rt::GraphControl, GraphAdapter>);

} // namespace

} // namespace desktop
