// The installable window opener behind the shell's open of a window by class name.

#include "shell/window_opener.h"

#include "runtime/object/class_registry.h"
#include "runtime/object/runtime.h"
#include "runtime/ui/windows.h"

#include <utility>

namespace shell {
namespace {

WindowOpener g_opener;

} // namespace

void set_window_opener(WindowOpener opener) {
    g_opener = std::move(opener);
}

std::int32_t open_window(std::string_view window_class) {
    if (g_opener)
        return g_opener(window_class);
    return open_registered_window(window_class);
}

std::int32_t open_registered_window(std::string_view window_class) {
    if (!rt::has_window_class(window_class))
        return -1;
    return rt::open(window_class);
}

} // namespace shell
