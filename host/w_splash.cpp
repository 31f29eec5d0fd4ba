// The splash window: the login into the operator globals, then the main frame in its place.

#include "host/w_splash.h"

#include "host/login.h"
#include "runtime/object/class_registry.h"
#include "runtime/ui/windows.h"

namespace host {

w_splash::w_splash() {
    set_size(2000, 1200);
    set_centered(true);
    set_title_bar(false);
    set_resizable(false);
}

void w_splash::open() {
    const std::optional<Login> login = current_login();
    if (login) {
        apply_login(*login);
        rt::open("w_frame");
    }
    // Without a login no frame opens, and with the splash closed the start ends.
    rt::close(*this);
}

void register_splash(rt::Library& library) {
    library.add_class<w_splash>("w_splash", "window");
}

} // namespace host
