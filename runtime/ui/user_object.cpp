// Custom visual user objects: their properties.

#include "runtime/ui/user_object.h"

namespace rt {

const PropertyTable& UserObject::class_properties() {
    static const PropertyTable table = [] {
        // Control's table is the parent, so its entries need no repeating here; the three added
        // ones reach accessors that Control has but leaves out of its table.
        PropertyTable t(&Control::class_properties());
        t.add("text", &Control::text, &Control::set_text);
        t.add("border", &Control::has_border, &Control::set_border);
        t.add("borderstyle", &Control::border_style, &Control::set_border_style);
        return t;
    }();
    return table;
}

} // namespace rt
