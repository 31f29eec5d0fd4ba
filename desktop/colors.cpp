// Colours of windows and controls: the toolkit resolves its system codes, Qt gets RGB.

#include "desktop/colors.h"

#include "runtime/paint/color.h"

namespace desktop {

std::optional<QColor> qt_color(std::int32_t value) {
    const std::optional<rt::Rgb> rgb = rt::resolve_color(value);
    if (!rgb)
        return std::nullopt;
    return QColor(rgb->r, rgb->g, rgb->b);
}

std::int32_t runtime_color(const QColor& color) {
    return rt::rgb(color.red(), color.green(), color.blue());
}

} // namespace desktop
