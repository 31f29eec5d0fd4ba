#pragma once
// The screen's metrics for the runtime's layout units: the primary screen's size and dots per
// inch, and the character cell of the application's font, which layout units follow; at least the
// standard cell of headless runs (7 x 16 pixels at 96 dots per inch) at the screen's resolution.

#include "runtime/paint/units.h"

namespace desktop {

// Needs a QApplication.
rt::ScreenMetrics qt_screen_metrics();

} // namespace desktop
