#pragma once
// The font of a control's text is the painter's font (runtime/paint/painter.h): one type for
// what the scripts set and what is drawn. A control starts with the toolkit's default: Arial,
// 9 points, the default character set, variable pitch, the swiss family. Mapping a face to an
// installed font (a CJK font for the Chinese faces) is the front end's.

#include "runtime/paint/painter.h"

namespace rt {

inline Font default_control_font() {
    Font font;
    font.charset = 1;
    font.pitch = 2;
    font.family = 2;
    return font;
}

} // namespace rt
