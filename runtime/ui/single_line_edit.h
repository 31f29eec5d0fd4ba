#pragma once
// Single-line edits: a text with an optional password display and automatic horizontal scroll.

#include "runtime/ui/edit_control.h"

namespace rt {

class SingleLineEdit : public EditControl {
public:
    bool is_password() const { return m_password; }
    void set_password(bool on);
    bool has_auto_hscroll() const { return m_auto_hscroll; }
    void set_auto_hscroll(bool on);

    static const PropertyTable& class_properties();
    const PropertyTable& properties() const override { return class_properties(); }

private:
    bool m_password{false};
    bool m_auto_hscroll{true};
};

} // namespace rt
