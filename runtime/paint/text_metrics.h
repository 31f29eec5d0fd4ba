#pragma once
// Text measurement that needs no device: fixed widths per kind of character, the same on every
// machine, so that a layout made headless (and hit-tested there) is the layout drawn on screen and
// on paper. A double-byte GBK character is one em wide; single-byte characters take their
// typical share of an em in a proportional sans-serif face.

#include "runtime/paint/painter.h"
#include "runtime/paint/units.h"

#include <string_view>

namespace rt {

// Width of `text` in ems of its font (a double-byte character is 1).
double text_width_em(std::string_view text);
// Width of `text` in points.
double text_width_points(const Font& font, std::string_view text);
// Width in horizontal layout units and line height (1.2 em) in vertical layout units.
double text_width_units(const Font& font, std::string_view text,
                        const ScreenMetrics& metrics = screen_metrics());
double text_height_units(const Font& font, const ScreenMetrics& metrics = screen_metrics());

} // namespace rt
