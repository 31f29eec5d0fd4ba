#pragma once
// Command buttons: a caption (leading blanks kept, "&" marks the accelerator letter), the default
// flag (Enter presses it) and the cancel flag (Esc presses it), each acting only while the button
// is visible and enabled (window.h has the key routing). A button class may bind one of its user
// events to the key-down notification, which then receives every key pressed on the button.

#include "runtime/ui/control.h"

namespace rt {

class CommandButton : public Control {
public:
    bool is_default() const { return m_default; }
    void set_default(bool on);
    bool is_cancel() const { return m_cancel; }
    void set_cancel(bool on);
    char accelerator() const;

    bool takes_focus() const override { return true; }

    static const PropertyTable& class_properties();
    const PropertyTable& properties() const override { return class_properties(); }

protected:
    // The focused button owns Enter: the default button does not act.
    bool key_enter() override { return true; }

private:
    bool m_default{false};
    bool m_cancel{false};
};

} // namespace rt
