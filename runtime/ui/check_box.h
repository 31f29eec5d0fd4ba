#pragma once
// Check boxes: a caption and a checked state; a person's click on an automatic one (the default)
// turns the state over, then raises clicked.

#include "runtime/ui/control.h"

namespace rt {

class CheckBox : public Control {
public:
    bool is_checked() const { return m_checked; }
    void set_checked(bool checked);
    bool is_automatic() const { return m_automatic; }
    void set_automatic(bool on);
    bool has_left_text() const { return m_left_text; }
    void set_left_text(bool on);

    bool takes_focus() const override { return true; }

    static const PropertyTable& class_properties();
    const PropertyTable& properties() const override { return class_properties(); }

protected:
    void click_action() override;

private:
    bool m_checked{false};
    bool m_automatic{true};
    bool m_left_text{false};
};

} // namespace rt
