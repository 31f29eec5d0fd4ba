#pragma once
// The command button of the analysis dialogs: Enter on it fires its clicked event as a mouse
// click does.

#include "runtime/ui/command_button.h"

#include <cstdint>

class UButton : public rt::CommandButton {
public:
    UButton();

    // Bound to the key-down notification: every key pressed on the button arrives here.
    virtual std::int32_t ue_keyenter(std::int32_t key, std::uint32_t keyflags);
};
