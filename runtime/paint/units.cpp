// Conversion between layout units, pixels and points, and the process's screen metrics.

#include "runtime/paint/units.h"

#include <cassert>
#include <cmath>

namespace rt {

namespace {

// Being a local static, the metrics are set up on first use, so code running during static
// initialisation can already ask for them.
ScreenMetrics& current_metrics() {
    static ScreenMetrics metrics = headless_screen_metrics();
    return metrics;
}

} // namespace

ScreenMetrics headless_screen_metrics() {
    return ScreenMetrics{};
}

const ScreenMetrics& screen_metrics() {
    return current_metrics();
}

void install_screen_metrics(const ScreenMetrics& metrics) {
    // All three are divisors in the conversions below. The assert vanishes when NDEBUG is defined.
    assert(metrics.dpi > 0 && metrics.char_width > 0 && metrics.char_height > 0);
    current_metrics() = metrics;
}

double units_per_pixel(Axis axis, const ScreenMetrics& metrics) {
    return axis == Axis::Horizontal ? 32.0 / metrics.char_width : 64.0 / metrics.char_height;
}

// With a 7-pixel character, 1 pixel is 4.571 units and becomes 5; converting 5 back gives 1.09, so
// 1 again.
int pixels_to_units(int pixels, Axis axis, const ScreenMetrics& metrics) {
    return static_cast<int>(std::lround(pixels * units_per_pixel(axis, metrics)));
}

int units_to_pixels(int units, Axis axis, const ScreenMetrics& metrics) {
    return static_cast<int>(std::lround(units / units_per_pixel(axis, metrics)));
}

// Goes through pixels: 9 points at 96 dpi are 12 pixels, hence 48 vertical units with a 16-pixel
// character height.
double points_to_units(double points, Axis axis, const ScreenMetrics& metrics) {
    return points * metrics.dpi / 72.0 * units_per_pixel(axis, metrics);
}

double units_to_points(double units, Axis axis, const ScreenMetrics& metrics) {
    return units / units_per_pixel(axis, metrics) * 72.0 / metrics.dpi;
}

} // namespace rt
