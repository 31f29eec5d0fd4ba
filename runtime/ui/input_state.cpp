// Keyboard and pointer state at the time of an event, and the pointer's shape.

#include "runtime/ui/input_state.h"

#include "runtime/ui/ui_state.h"

namespace rt {

bool InputState::is_key_down(Key key) const {
    switch (key) {
    case Key::Shift:
        return m_held.shift;
    case Key::Control:
        return m_held.ctrl;
    case Key::Alt:
        return m_held.alt;
    default:
        // m_pressed is Key{0} while no key is pressed, so without the first test asking for Key{0}
        // would answer true.
        return key != Key{0} && key == m_pressed;
    }
}

// The initialisers copy the old state before the body overwrites it, so nested inputs restore one
// another's state in reverse order.
HeldKeys::HeldKeys(InputState& input, Modifiers held, Key pressed)
    : m_input(input), m_held(input.held()), m_pressed(input.pressed()) {
    m_input.set_held(held);
    m_input.set_pressed(pressed);
}

HeldKeys::~HeldKeys() {
    m_input.set_held(m_held);
    m_input.set_pressed(m_pressed);
}

bool key_down(Key key) {
    return ui_state().input().is_key_down(key);
}

Pointer set_pointer(Pointer shape) {
    return ui_state().set_pointer(shape);
}

} // namespace rt
