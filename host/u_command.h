#pragma once
// The larger application's command button `u_command`: its own clicked script, which runs before
// the window's, does nothing.

#include "runtime/ui/command_button.h"

namespace host {

class u_command : public rt::CommandButton {
public:
    void clicked() override {}
};

} // namespace host
