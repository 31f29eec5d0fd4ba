// Colours of windows and controls: the toolkit resolves its system codes, Qt gets RGB.

#include "desktop/colors.h"

#include "runtime/ui/color.h"

namespace desktop {

std::optional<QColor> qt_color(std::int32_t value) {
    const rt::ResolvedColor resolved = rt::resolve_color(value);
    if (resolved.transparent)
        return std::nullopt;
    return QColor(resolved.rgb & 0xFF, (resolved.rgb >> 8) & 0xFF, (resolved.rgb >> 16) & 0xFF);
}

std::int32_t runtime_color(const QColor& color) {
    return rt::rgb(color.red(), color.green(), color.blue());
}

} // namespace desktop
