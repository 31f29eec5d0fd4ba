// Static texts: their properties.

#include "runtime/ui/static_text.h"

namespace rt {

// The setter returns early on an equal value, so changed() runs for a real change alone. The field
// is stored first, so code reached from changed() already reads the new value.
void StaticText::set_focus_rectangle(bool on) {
    if (on == m_focus_rectangle)
        return;
    m_focus_rectangle = on;
    changed("focusrectangle");
}

void StaticText::set_disabled_look(bool on) {
    if (on == m_disabled_look)
        return;
    m_disabled_look = on;
    changed("disabledlook");
}

// The table is built once, on the first call, and chained to Control's table. The text, alignment
// and border entries bind accessors that StaticText inherits from Control.
const PropertyTable& StaticText::class_properties() {
    static const PropertyTable table = [] {
        PropertyTable t(&Control::class_properties());
        t.add("text", &Control::text, &Control::set_text);
        t.add("alignment", &Control::alignment, &Control::set_alignment);
        t.add("border", &Control::has_border, &Control::set_border);
        t.add("borderstyle", &Control::border_style, &Control::set_border_style);
        t.add("focusrectangle", &StaticText::has_focus_rectangle, &StaticText::set_focus_rectangle);
        t.add("disabledlook", &StaticText::has_disabled_look, &StaticText::set_disabled_look);
        return t;
    }();
    return table;
}

} // namespace rt
