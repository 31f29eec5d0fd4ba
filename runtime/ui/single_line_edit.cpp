// Single-line edits: their properties.

#include "runtime/ui/single_line_edit.h"

namespace rt {

// Keeps the password and automatic scrolling flags of a single-line edit and publishes its
// properties by name. Both setters skip a value that is already set, so changed is called only for
// a real difference.
void SingleLineEdit::set_password(bool on) {
    if (on == m_password)
        return;
    m_password = on;
    changed("password");
}

void SingleLineEdit::set_auto_hscroll(bool on) {
    if (on == m_auto_hscroll)
        return;
    m_auto_hscroll = on;
    changed("autohscroll");
}

const PropertyTable& SingleLineEdit::class_properties() {
    static const PropertyTable table = [] {
        // The chain goes straight to Control's table, so the EditControl properties limit and
        // displayonly are registered here; without these lines a lookup by name would not reach
        // EditControl's accessors.
        PropertyTable t(&Control::class_properties());
        t.add("text", &Control::text, &Control::set_text);
        t.add("limit", &EditControl::limit, &EditControl::set_limit);
        t.add("displayonly", &EditControl::is_display_only, &EditControl::set_display_only);
        t.add("password", &SingleLineEdit::is_password, &SingleLineEdit::set_password);
        t.add("autohscroll", &SingleLineEdit::has_auto_hscroll, &SingleLineEdit::set_auto_hscroll);
        t.add("border", &Control::has_border, &Control::set_border);
        t.add("borderstyle", &Control::border_style, &Control::set_border_style);
        t.add("alignment", &Control::alignment, &Control::set_alignment);
        return t;
    }();
    return table;
}

} // namespace rt
