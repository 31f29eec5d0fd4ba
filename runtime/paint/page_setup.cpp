// Standard page sizes in layout units.

#include "runtime/paint/page_setup.h"

namespace rt {

PageSetup a4_portrait(const ScreenMetrics& metrics) {
    PageSetup setup;
    setup.metrics = metrics;
    setup.width = points_to_units(210 / 25.4 * 72, Axis::Horizontal, metrics);
    setup.height = points_to_units(297 / 25.4 * 72, Axis::Vertical, metrics);
    return setup;
}

} // namespace rt
