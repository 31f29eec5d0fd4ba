// Device-free text widths: one em per double-byte character, fixed shares of an em for the
// single-byte ones.

#include "runtime/paint/text_metrics.h"

#include "runtime/core/text.h"

#include <cstring>

namespace rt {

namespace {

// The order of the tests matters: I, M and W must be caught before the general capital range, or
// they would get 0.67. A zero byte matches the terminator in the first strchr and gets 0.28.
double single_byte_width(unsigned char c) {
    if (c == ' ' || std::strchr("il.,:;|!'`", c) != nullptr)
        return 0.28;
    if (std::strchr("fjrtI()[]-", c) != nullptr)
        return 0.36;
    if (std::strchr("MWmw@%", c) != nullptr)
        return 0.85;
    if (c >= 'A' && c <= 'Z')
        return 0.67;
    return 0.55;
}

} // namespace

double text_width_em(std::string_view text) {
    double width = 0;
    for (std::size_t i = 0; i < text.size();) {
        // Stepping by whole characters keeps a trail byte from being measured as a letter. One
        // Chinese character followed by "A" gives 1.0 + 0.67 = 1.67.
        std::size_t n = gbk::char_length_at(text, i);
        width += n == 2 ? 1.0 : single_byte_width(static_cast<unsigned char>(text[i]));
        i += n;
    }
    return width;
}

double text_width_points(const Font& font, std::string_view text) {
    double bold = font.is_bold() ? 1.05 : 1.0;
    return text_width_em(text) * font.point_size() * bold;
}

double text_width_units(const Font& font, std::string_view text, const ScreenMetrics& metrics) {
    return points_to_units(text_width_points(font, text), Axis::Horizontal, metrics);
}

// With headless metrics a 9-point font gives 10.8 points, which is 14.4 pixels or 57.6 units.
double text_height_units(const Font& font, const ScreenMetrics& metrics) {
    return points_to_units(font.point_size() * 1.2, Axis::Vertical, metrics);
}

} // namespace rt
