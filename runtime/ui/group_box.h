#pragma once
// Group boxes: a captioned frame. Radio buttons of the same holder whose top-left corner lies
// inside a group box form a group with the others inside it.

#include "runtime/ui/control.h"

namespace rt {

class GroupBox : public Control {
public:
    // The point (in the holder's coordinates) lies inside the frame, edges included.
    bool encloses(std::int32_t x, std::int32_t y) const;

    static const PropertyTable& class_properties();
    const PropertyTable& properties() const override { return class_properties(); }
};

} // namespace rt
