#pragma once
// How the shell opens a window by class name without a parameter (the splash window that ends
// the start-up): by default the window toolkit's open (rt::open) when a library has the class,
// otherwise nothing opens and the call answers -1, as an Open that fails. The host or a test may
// install another opener (one that records what it is asked to open, say).

#include <cstdint>
#include <functional>
#include <string_view>

namespace shell {

// Answers 1 when the window opened, -1 when it did not.
using WindowOpener = std::function<std::int32_t(std::string_view window_class)>;

// Installs the opener for every later open_window; an empty one restores the default.
void set_window_opener(WindowOpener opener);
std::int32_t open_window(std::string_view window_class);
// The default: rt::open when a library has the class, else -1.
std::int32_t open_registered_window(std::string_view window_class);

} // namespace shell
