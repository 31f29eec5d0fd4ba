#pragma once
// Layout units and pixels. Every x, y, width and height of a window, control or drawing is in
// layout units, which follow the system font: a horizontal unit is 1/32 of the font's average
// character width, a vertical unit 1/64 of its character height. So the two axes convert apart,
// and a screen with larger fonts gets larger windows with the same numbers.
//
// Headless runs (tests, batch jobs) use fixed metrics: a 1024 x 768 screen at 96 dots per inch
// with a 7 x 16 pixel character cell, which makes a pixel 32/7 horizontal and 4 vertical units.
// A front end with a real screen installs its own metrics once at start.

#include <cstdint>

namespace rt {

enum class Axis : std::uint8_t { Horizontal, Vertical };

struct ScreenMetrics {
    int screen_width = 1024; // pixels
    int screen_height = 768; // pixels
    int dpi = 96;            // pixels per inch, both axes
    int char_width = 7;      // average character width of the system font, pixels
    int char_height = 16;    // character height of the system font, pixels
    friend bool operator==(const ScreenMetrics&, const ScreenMetrics&) = default;
};

// The fixed metrics of headless runs.
ScreenMetrics headless_screen_metrics();
// The metrics of this process: the headless ones until a front end installs others.
const ScreenMetrics& screen_metrics();
void install_screen_metrics(const ScreenMetrics& metrics);

// Layout units in one pixel along `axis` (4.571... horizontally, 4 vertically by default).
double units_per_pixel(Axis axis, const ScreenMetrics& metrics = screen_metrics());

// Whole pixels to whole layout units and back, rounded to the nearest (halves away from zero).
int pixels_to_units(int pixels, Axis axis, const ScreenMetrics& metrics = screen_metrics());
int units_to_pixels(int units, Axis axis, const ScreenMetrics& metrics = screen_metrics());

// Typographic points (1/72 inch) in layout units and back, for fonts and paper.
double points_to_units(double points, Axis axis, const ScreenMetrics& metrics = screen_metrics());
double units_to_points(double units, Axis axis, const ScreenMetrics& metrics = screen_metrics());

} // namespace rt
