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

PageSetup turned(const PageSetup& page, bool landscape) {
    // The axes count in units of their own size: the paper's sides are swapped in points.
    const double wide = units_to_points(page.width, Axis::Horizontal, page.metrics);
    const double high = units_to_points(page.height, Axis::Vertical, page.metrics);
    if ((wide > high) == landscape)
        return page;
    PageSetup out = page;
    out.width = points_to_units(high, Axis::Horizontal, page.metrics);
    out.height = points_to_units(wide, Axis::Vertical, page.metrics);
    return out;
}

} // namespace rt
