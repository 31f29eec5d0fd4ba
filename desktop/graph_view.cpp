// Graphs on screen and into images: layout in layout units of the widget's size, drawing scaled
// from layout units to pixels.

#include "desktop/graph_view.h"

#include "desktop/qpainter_painter.h"
#include "runtime/graph/graph_layout.h"
#include "runtime/graph/graph_model.h"
#include "runtime/paint/units.h"

#include <QPainter>

namespace desktop {

namespace {

// Draws a graph model through one routine for both the widget's paint event and an image, so the
// two differ only in their device. The pixel size is turned into layout units for the drawing, and
// the painter is scaled by the inverse: at 4 units per pixel, 200 pixels become 800 units and land
// on 200 pixels again. The widget only borrows its model and paints nothing while it is null.
void paint_graph(QPainter& device, const rt::GraphModel& model, QSize size) {
    const rt::ScreenMetrics& metrics = rt::screen_metrics();
    const double ux = rt::units_per_pixel(rt::Axis::Horizontal, metrics);
    const double uy = rt::units_per_pixel(rt::Axis::Vertical, metrics);
    QPainterPainter painter(device);
    painter.scale(1.0 / ux, 1.0 / uy);
    rt::draw_graph(painter, model, rt::Size{size.width() * ux, size.height() * uy});
}

} // namespace

GraphView::GraphView(QWidget* parent) : QWidget(parent) {
}

void GraphView::set_model(const rt::GraphModel* model) {
    m_model = model;
    update();
}

void GraphView::paintEvent(QPaintEvent* event) {
    (void)event;
    if (m_model == nullptr)
        return;
    QPainter device(this);
    device.setRenderHint(QPainter::Antialiasing);
    paint_graph(device, *m_model, size());
}

QImage render_graph(const rt::GraphModel& model, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so whatever the graph leaves unpainted would
    // otherwise show garbage.
    image.fill(Qt::white);
    QPainter device(&image);
    device.setRenderHint(QPainter::Antialiasing);
    paint_graph(device, model, size);
    device.end();
    return image;
}

} // namespace desktop
