// Group boxes: their frame and properties.

#include "runtime/ui/group_box.h"

namespace rt {

// Both edges count: with x() 10 and width() 100, px from 10 to 110 is inside and 111 is not. The
// parameters are named apart from the accessors x() and y().
bool GroupBox::encloses(std::int32_t px, std::int32_t py) const {
    return px >= x() && py >= y() && px <= x() + width() && py <= y() + height();
}

const PropertyTable& GroupBox::class_properties() {
    static const PropertyTable table = [] {
        PropertyTable t(&Control::class_properties());
        t.add("text", &Control::text, &Control::set_text);
        t.add("border", &Control::has_border, &Control::set_border);
        t.add("borderstyle", &Control::border_style, &Control::set_border_style);
        return t;
    }();
    return table;
}

} // namespace rt
