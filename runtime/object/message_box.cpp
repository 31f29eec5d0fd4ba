// Message boxes: the call the scripts make, passed to the front end inside a nested loop.

#include "runtime/object/message_box.h"

#include "runtime/object/front_end.h"
#include "runtime/object/runtime.h"

namespace rt {

// Clamps the default button to the chosen set, then hands the request to the current runtime's
// front end and returns its answer. The nested loop stays open until that answer is back.
int button_count(Buttons buttons) {
    switch (buttons) {
    case Buttons::OK:
        return 1;
    case Buttons::OKCancel:
    case Buttons::YesNo:
    case Buttons::RetryCancel:
        return 2;
    case Buttons::YesNoCancel:
    case Buttons::AbortRetryIgnore:
        return 3;
    }
    return 1;
}

int message_box(std::string_view title, std::string_view text, Icon icon, Buttons buttons,
                int default_button) {
    MessageBoxRequest request{std::string(title), std::string(text), icon, buttons, default_button};
    // With YesNo, 3 is above the 2 buttons, so it becomes 1, as does 0.
    if (request.default_button < 1 || request.default_button > button_count(buttons))
        request.default_button = 1;
    Runtime& runtime = Runtime::current();
    EventLoop::NestedLoop nested(runtime.loop());
    return runtime.front_end().message_box(request);
}

} // namespace rt
