// Command buttons: default and cancel flags, accelerator and properties.

#include "runtime/ui/command_button.h"

#include "runtime/ui/keys.h"

namespace rt {

// Changes this button's flag only; the default flag of other buttons is not touched here.
void CommandButton::set_default(bool on) {
    if (on == m_default)
        return;
    m_default = on;
    changed("default");
}

void CommandButton::set_cancel(bool on) {
    if (on == m_cancel)
        return;
    m_cancel = on;
    changed("cancel");
}

// Worked out from the current text on each call, so it follows a changed caption with nothing to
// refresh.
char CommandButton::accelerator() const {
    return accelerator_of(text());
}

const PropertyTable& CommandButton::class_properties() {
    // The table is built once, on the first call, and then shared by all command buttons; the
    // properties not added here come from Control's table, given as its parent.
    static const PropertyTable table = [] {
        PropertyTable t(&Control::class_properties());
        t.add("text", &Control::text, &Control::set_text);
        t.add("default", &CommandButton::is_default, &CommandButton::set_default);
        t.add("cancel", &CommandButton::is_cancel, &CommandButton::set_cancel);
        return t;
    }();
    return table;
}

} // namespace rt
