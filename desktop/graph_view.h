#pragma once
// A graph on screen: the runtime's graph model laid out for the widget's size and drawn by the
// runtime's own graph drawing through QPainterPainter, so the screen shows what the hit test and
// the printed graph see. Whoever changes the model calls update() (the graph control's adapter,
// from the model's change notice).

#include <QImage>
#include <QSize>
#include <QWidget>

namespace rt {
class GraphModel;
}

namespace desktop {

class GraphView final : public QWidget {
public:
    // The model stays its owner's and must outlive the widget (or be detached with set_model).
    explicit GraphView(QWidget* parent = nullptr);

    void set_model(const rt::GraphModel* model);
    const rt::GraphModel* model() const { return m_model; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const rt::GraphModel* m_model{nullptr};
};

// The graph drawn into an image of `size` pixels, with the process's screen metrics.
QImage render_graph(const rt::GraphModel& model, QSize size);

} // namespace desktop
