#pragma once
// Custom visual user objects: a control that holds controls of its own (made in its C++
// constructor with add_control), with its own events, border and colours. Positions of its
// controls are relative to its top-left corner. Tab reaches its controls in their tab order, in
// the place of the user object's own tab order.

#include "runtime/ui/control.h"

namespace rt {

class UserObject : public Control {
public:
    bool holds_controls() const override { return true; }

    static const PropertyTable& class_properties();
    const PropertyTable& properties() const override { return class_properties(); }
};

} // namespace rt
