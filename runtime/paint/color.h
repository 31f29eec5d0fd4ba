#pragma once
// The runtime's colour values. A colour is a long: below 16777216 it is an RGB colour
// (r + 256 * g + 65536 * b); above, a code that stands for a system colour or for "transparent".
// Codes travel unchanged through properties, layouts and display lists; only the device that
// finally puts ink on screen or paper resolves them (resolve_color).

#include <cstdint>
#include <optional>

namespace rt {

namespace color {
inline constexpr long WindowText = 33554432;               // text of windows and controls
inline constexpr long ButtonFace = 67108864;               // background of dialogs and buttons
inline constexpr long ButtonFaceAlt = 79741120;            // the same colour, as older objects store it
inline constexpr long GalleryBackground = 78682240;        // background of the chart-type gallery
inline constexpr long Transparent = 536870912;             // no background: what lies below shows
inline constexpr long TransparentInDataWindow = 553648127; // the same inside a DataWindow
inline constexpr long WindowBackground = 1073741824;       // background of windows and edits
inline constexpr long Black = 0;
inline constexpr long White = 16777215;
} // namespace color

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

constexpr long rgb(int r, int g, int b) {
    return r + 256L * g + 65536L * b;
}

bool is_transparent(long color);
// The colour to paint with, nothing for a transparent colour: the one palette of the screen, the
// page and the toolkit. System codes resolve to the fixed colours of our runtime's look; a code we
// do not know draws as window text, so that it is seen.
std::optional<Rgb> resolve_color(long color);
// An RGB colour `factor` times as bright (0.7 darker, 1.3 lighter, clamped); codes resolve first.
// A transparent colour stays transparent.
long shade(long color, double factor);

} // namespace rt
