// Multi-line edits: the line break on Enter and their properties.

#include "runtime/ui/multi_line_edit.h"

namespace rt {

// Keeps the two scroll bar flags of a multi-line edit, turns Enter into a line break and publishes
// the properties by name. A flag setter stores the new value before it calls changed, and returns
// early when nothing differs.
void MultiLineEdit::set_vscroll(bool on) {
    if (on == m_vscroll)
        return;
    m_vscroll = on;
    changed("vscrollbar");
}

void MultiLineEdit::set_hscroll(bool on) {
    if (on == m_hscroll)
        return;
    m_hscroll = on;
    changed("hscrollbar");
}

bool MultiLineEdit::key_enter() {
    // A limit of 0 means no limit. Otherwise both characters of the break must fit: with limit 10,
    // a text of size 8 takes it and one of size 9 stays as it is.
    if (!is_display_only() && (limit() == 0 || static_cast<std::int32_t>(text().size()) + 2 <= limit()))
        set_typed_text(text() + "\r\n");
    return true;
}

const PropertyTable& MultiLineEdit::class_properties() {
    static const PropertyTable table = [] {
        // Chained to Control's table, so limit and displayonly from EditControl are added here by
        // hand.
        PropertyTable t(&Control::class_properties());
        t.add("text", &Control::text, &Control::set_text);
        t.add("limit", &EditControl::limit, &EditControl::set_limit);
        t.add("displayonly", &EditControl::is_display_only, &EditControl::set_display_only);
        t.add("vscrollbar", &MultiLineEdit::has_vscroll, &MultiLineEdit::set_vscroll);
        t.add("hscrollbar", &MultiLineEdit::has_hscroll, &MultiLineEdit::set_hscroll);
        t.add("border", &Control::has_border, &Control::set_border);
        t.add("borderstyle", &Control::border_style, &Control::set_border_style);
        t.add("alignment", &Control::alignment, &Control::set_alignment);
        return t;
    }();
    return table;
}

} // namespace rt
