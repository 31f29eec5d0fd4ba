#pragma once
// The front end: the few things of the runtime that need a person. The desktop front end shows
// them on screen; the headless one (headless_front_end.h) answers from a script a test gives.
// One front end serves the whole process (Runtime::install_front_end).

#include "runtime/object/message_box.h"

namespace rt {

class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    // Shows a modal message box until the person answers it; answers the button's number.
    virtual int message_box(const MessageBoxRequest& request) = 0;

    // Waits for the next input of the person and delivers it through the event loop. False when
    // no more input will come (a headless run has none).
    virtual bool process_input() = 0;
};

} // namespace rt
