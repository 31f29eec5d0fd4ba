#pragma once
// The font of a control's text, as the scripts set it: face name, size (negative: points), weight
// (400 normal, 700 bold), character set (0 ANSI, 1 default, 134 GB2312), pitch (0 default,
// 1 fixed, 2 variable) and family (0 any, 1 roman, 2 swiss, 3 modern, 4 script, 5 decorative).
// Mapping a face to an installed font (a CJK font for the Chinese faces) is the front end's.

#include <cstdint>
#include <string>

namespace rt {

struct Font {
    std::string face{"Arial"};
    std::int16_t size{-9};
    std::int16_t weight{400};
    std::int16_t charset{1};
    std::int16_t pitch{2};
    std::int16_t family{2};
    bool italic{false};
    bool underline{false};

    friend bool operator==(const Font&, const Font&) = default;
};

} // namespace rt
