// The painter's state: pen, brush, font and text colours, the transform from layout units to the
// device and the clip, with their save and restore stack.

#include "runtime/paint/painter.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace rt {

Rect Transform::map(const Rect& r) const {
    Point a = map(Point{r.x, r.y});
    Point b = map(Point{r.right(), r.bottom()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void Painter::save() {
    m_saved.push_back(m_state);
}

void Painter::restore() {
    assert(!m_saved.empty() && "restore without save");
    if (m_saved.empty())
        return;
    m_state = std::move(m_saved.back());
    m_saved.pop_back();
}

void Painter::translate(double dx, double dy) {
    m_state.transform.dx += m_state.transform.sx * dx;
    m_state.transform.dy += m_state.transform.sy * dy;
}

void Painter::scale(double sx, double sy) {
    m_state.transform.sx *= sx;
    m_state.transform.sy *= sy;
}

void Painter::clip(const Rect& r) {
    Rect device = m_state.transform.map(r);
    m_state.clip = m_state.clip ? m_state.clip->intersected(device) : device;
}

} // namespace rt
