// Resolution of the runtime's colour values and system colour codes to RGB, and shading for the
// 3-D faces of drawings.

#include "runtime/paint/color.h"

#include <algorithm>
#include <cmath>

namespace rt {

// Turns colour longs into RGB: transparent codes give no colour, plain values are split into
// bytes, and system codes come from a fixed table. shade builds on resolve_color, so it answers a
// plain RGB value unless the colour is transparent.
bool is_transparent(long color) {
    return color == color::Transparent || color == color::TransparentInDataWindow;
}

std::optional<Rgb> resolve_color(long color) {
    if (is_transparent(color))
        return std::nullopt;
    if (color >= 0 && color < 16777216) {
        // Red is the low byte: 255 gives {255, 0, 0} and 65536 gives {0, 0, 1}.
        return Rgb{static_cast<std::uint8_t>(color & 0xFF), static_cast<std::uint8_t>((color >> 8) & 0xFF),
                   static_cast<std::uint8_t>((color >> 16) & 0xFF)};
    }
    switch (color) {
    case color::ButtonFace:
    case color::ButtonFaceAlt:
        return Rgb{240, 240, 240};
    case color::GalleryBackground:
        return Rgb{128, 152, 176};
    case color::WindowBackground:
        return Rgb{255, 255, 255};
    case color::WindowText:
    // Negative values end up here too.
    default:
        return Rgb{0, 0, 0};
    }
}

long shade(long color, double factor) {
    std::optional<Rgb> c = resolve_color(color);
    if (!c)
        return color;
    // Rounds, then clamps: 200 * 1.3 = 260 becomes 255.
    auto scale = [factor](std::uint8_t v) {
        return static_cast<int>(std::clamp(std::lround(v * factor), 0L, 255L));
    };
    return rgb(scale(c->r), scale(c->g), scale(c->b));
}

} // namespace rt
