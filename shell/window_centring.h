#pragma once
// Centring a window on the screen, in layout units: the screen's size is read from the
// environment in pixels and converted, the width horizontally and the height vertically.

#include "runtime/ui/forward.h"

#include <cstdint>

// Moves the window so that it stands in the middle of the screen (one move). An unreadable
// environment is only asserted (debug_assert), and the window is moved with the sizes read.
// Half of the horizontal gap is cut toward zero; half of the vertical one is a decimal quotient
// made whole.
void gf_center_window(rt::Window& aw_window);

// Sets the window's X, then its Y, to the middle of the screen, each half gap cut toward zero: 1.
// An unreadable environment shows an error box and answers 0 without moving the window.
std::int16_t window_center(rt::Window& winname);
