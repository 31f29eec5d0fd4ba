#pragma once
// For drawing tests: whether a text drawn into a display list lies whole in the room it was drawn
// in, measured in the runtime's own text widths (those the paper is laid out in).

#include "runtime/paint/display_list.h"
#include "runtime/paint/text_metrics.h"
#include "runtime/paint/units.h"

#include <algorithm>
#include <string>

namespace rt::test {

// "" when the line of the text item lies whole in its clip (its box without one): across, and
// down to the foot of its glyphs; else what is cut, with the widths. Texts are GBK.
inline std::string cut_text(const DisplayItem& item) {
    const double px = units_per_pixel(Axis::Horizontal);
    const double width = text_width_units(item.font, item.text);
    double left = item.rect.x;
    if (item.halign == HAlign::Right)
        left = item.rect.right() - width;
    else if (item.halign == HAlign::Center)
        left = item.rect.x + (item.rect.width - width) / 2;
    const Rect room = item.clip.value_or(item.rect);
    if (left < room.x - px / 2 || left + width > room.right() + px / 2)
        return "\"" + item.text + "\" is " + std::to_string(static_cast<int>(width)) + " wide in " +
               std::to_string(static_cast<int>(room.width));
    const double glyphs = points_to_units(item.font.point_size(), Axis::Vertical);
    if (std::min(item.rect.bottom(), room.bottom()) - item.rect.y < glyphs - 0.5)
        return "\"" + item.text + "\" is cut below its box";
    return {};
}

} // namespace rt::test
