// Colour values: the system colour codes resolved to the toolkit's palette.

#include "runtime/ui/color.h"

namespace rt {

ResolvedColor resolve_color(std::int32_t value) {
    // Plain RGB, 0 to 16777215, is answered as it stands; negative values go on to the flag split.
    if (value >= 0 && value < (1 << 24))
        return {false, value};
    // Splits the high byte from the RGB bits: 79741120 (0x04C0C0C0) gives the button_face flag and
    // low 0xC0C0C0, which is drawn in place of the default grey.
    const std::int32_t flags = value & ~0xFFFFFF;
    const std::int32_t low = value & 0xFFFFFF;
    // The low bits are ignored here, so 0x20FFFFFF is transparent too.
    if (flags == color::transparent)
        return {true, 0};
    if (flags == color::window_text)
        return {false, low != 0 ? low : color::black};
    if (flags == color::button_face)
        return {false, low != 0 ? low : static_cast<std::int32_t>(rgb(240, 240, 240))};
    if (flags == color::window_background)
        return {false, low != 0 ? low : color::white};
    // Any other high byte is dropped and its low bits are drawn.
    return {false, low};
}

} // namespace rt
