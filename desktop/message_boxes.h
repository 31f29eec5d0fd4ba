#pragma once
// The runtime's message boxes as QMessageBoxes: title, text (leading blanks and every kind of line
// break kept), icon, the button set with the system's Chinese button texts, the default button,
// and the answer numbered as the runtime numbers it (from 1, in the order the set names its
// buttons, whatever order the screen shows them in).

#include "runtime/object/message_box.h"

class QWidget;

namespace desktop {

// Shows the box modally over `parent` until the person answers it.
int show_message_box(const rt::MessageBoxRequest& request, QWidget* parent);

} // namespace desktop
