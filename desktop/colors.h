#pragma once
// The toolkit's colour values (a long: RGB or a system colour code) as Qt colours.

#include <QColor>

#include <cstdint>
#include <optional>

namespace desktop {

// The colour a window or control property stands for; nothing for a transparent one.
std::optional<QColor> qt_color(std::int32_t value);
// A Qt colour as the runtime's long RGB value (r + 256 g + 65536 b).
std::int32_t runtime_color(const QColor& color);

} // namespace desktop
