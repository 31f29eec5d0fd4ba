#pragma once
// Static texts: a caption with alignment, border, focus rectangle and a disabled look. They take
// no focus; a click raises clicked.

#include "runtime/ui/control.h"

namespace rt {

class StaticText : public Control {
public:
    bool has_focus_rectangle() const { return m_focus_rectangle; }
    void set_focus_rectangle(bool on);
    bool has_disabled_look() const { return m_disabled_look; }
    void set_disabled_look(bool on);

    static const PropertyTable& class_properties();
    const PropertyTable& properties() const override { return class_properties(); }

private:
    bool m_focus_rectangle{false};
    bool m_disabled_look{false};
};

} // namespace rt
