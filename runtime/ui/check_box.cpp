// Check boxes: the checked state and a person's click.

#include "runtime/ui/check_box.h"

namespace rt {

// Setting the state it already has reports no change. No event is raised here, so a script can set
// the box without running its own clicked handler.
void CheckBox::set_checked(bool checked) {
    if (checked == m_checked)
        return;
    m_checked = checked;
    changed("checked");
}

void CheckBox::set_automatic(bool on) {
    if (on == m_automatic)
        return;
    m_automatic = on;
    changed("automatic");
}

void CheckBox::set_left_text(bool on) {
    if (on == m_left_text)
        return;
    m_left_text = on;
    changed("lefttext");
}

// The state turns over before clicked is raised, so the handler reads the new value. With
// automatic off the click only raises the event, and the state stays as it was.
void CheckBox::click_action() {
    if (m_automatic)
        set_checked(!m_checked);
    raise("clicked");
}

const PropertyTable& CheckBox::class_properties() {
    static const PropertyTable table = [] {
        PropertyTable t(&Control::class_properties());
        // Registered here because Control's table holds no "text" entry.
        t.add("text", &Control::text, &Control::set_text);
        t.add("checked", &CheckBox::is_checked, &CheckBox::set_checked);
        t.add("automatic", &CheckBox::is_automatic, &CheckBox::set_automatic);
        t.add("lefttext", &CheckBox::has_left_text, &CheckBox::set_left_text);
        return t;
    }();
    return table;
}

} // namespace rt
