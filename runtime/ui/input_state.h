#pragma once
// The state of the keyboard and the pointer at the time of an event: which modifier keys are held
// (and which key is being pressed), where the pointer is, and its shape. The front end updates it
// with each input it delivers; scripts read it (KeyDown, PointerX). The pointer position is kept
// in layout units from the screen's top-left corner; windows and controls answer it relative to
// themselves.

#include "runtime/object/front_end.h"
#include "runtime/ui/keys.h"

#include <cstdint>

namespace rt {

class InputState {
public:
    const Modifiers& held() const { return m_held; }
    void set_held(Modifiers held) { m_held = held; }

    // The key being pressed while its events run (Key{0} when none).
    Key pressed() const { return m_pressed; }
    void set_pressed(Key key) { m_pressed = key; }

    // KeyDown(): Shift, Control and Alt by the modifiers held, any other key while it is pressed.
    bool is_key_down(Key key) const;

    std::int32_t pointer_x() const { return m_pointer_x; }
    std::int32_t pointer_y() const { return m_pointer_y; }
    void set_pointer(std::int32_t x, std::int32_t y) {
        m_pointer_x = x;
        m_pointer_y = y;
    }

private:
    Modifiers m_held;
    Key m_pressed{0};
    std::int32_t m_pointer_x{0};
    std::int32_t m_pointer_y{0};
};

// Holds modifier keys (and a pressed key) for the duration of one input, then restores the state
// that was there before.
class HeldKeys {
public:
    HeldKeys(InputState& input, Modifiers held, Key pressed = Key{0});
    ~HeldKeys();
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

private:
    InputState& m_input;
    Modifiers m_held;
    Key m_pressed;
};

// KeyDown(key) for the current runtime.
bool key_down(Key key);

// SetPointer: the new shape, answering the one it replaces.
Pointer set_pointer(Pointer shape);

} // namespace rt
