#pragma once
// Colours as the scripts hold them: a long. Values below 2^24 are RGB colours (r + 256 g +
// 65536 b); values with a high flag are the system's colour codes, which pass through the
// toolkit unchanged and are resolved only where a colour is drawn.

#include "runtime/paint/color.h" // rt::rgb

#include <cstdint>

namespace rt {

namespace color {
constexpr std::int32_t window_text = 33554432;          // 0x02000000
constexpr std::int32_t button_face = 67108864;          // 0x04000000
constexpr std::int32_t transparent = 536870912;         // 0x20000000
constexpr std::int32_t transparent_in_grid = 553648127; // 0x20FFFFFF
constexpr std::int32_t window_background = 1073741824;  // 0x40000000
constexpr std::int32_t black = 0;
constexpr std::int32_t white = 16777215;
} // namespace color

// A colour as drawn: an RGB value, or no colour at all (a transparent background).
struct ResolvedColor {
    bool transparent{false};
    std::int32_t rgb{0};
    friend bool operator==(const ResolvedColor&, const ResolvedColor&) = default;
};

// The colour a value stands for, with the toolkit's own system palette: window text black,
// window background white, button face light grey (or the RGB in its low bits when it carries
// one, as 79741120 does), the transparent codes no colour.
ResolvedColor resolve_color(std::int32_t value);

} // namespace rt
