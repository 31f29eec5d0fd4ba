#pragma once
// A page: its size in layout units and the metrics that turn those units into points on paper.

#include "runtime/paint/units.h"

namespace rt {

struct PageSetup {
    double width = 0;  // layout units
    double height = 0; // layout units
    ScreenMetrics metrics = headless_screen_metrics();
    friend bool operator==(const PageSetup&, const PageSetup&) = default;
};

// An A4 portrait page (210 x 297 mm) in layout units of `metrics`.
PageSetup a4_portrait(const ScreenMetrics& metrics = headless_screen_metrics());

// The same paper turned: landscape (wider than high) or portrait.
PageSetup turned(const PageSetup& page, bool landscape);

} // namespace rt
