#pragma once
// The larger application's command button `u_command`: its own clicked script, which runs before
// the window's, does nothing. It has a size of its own (a holder that places it without sizing it
// gets a button its caption fits in), like the application's other query buttons.

#include "runtime/ui/command_button.h"

namespace host {

class u_command : public rt::CommandButton {
public:
    u_command() { resize(270, 96); }
    void clicked() override {}
};

} // namespace host
