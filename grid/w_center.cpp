// The centred base window: centring at opening (screen size read from the environment in
// pixels and converted per axis), ue_postopen right after it, and Esc closing the window.

#include "grid/w_center.h"

#include "runtime/core/convert.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/paint/units.h"
#include "runtime/ui/environment.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/windows.h"

#include <cmath>

WCenter::WCenter() {
    set_window_type(rt::WindowType::Response);
    set_title_bar(true);
    set_control_menu(true);
    set_width(1202);
    set_height(744);
    set_back_color(67108864);
}

std::int16_t WCenter::wf_center() {
    rt::Environment env;
    if (rt::get_environment(env) == -1)
        return -1;
    const auto li_screenheight =
        static_cast<std::int16_t>(rt::pixels_to_units(env.screen_height, rt::Axis::Vertical));
    const auto li_screenwidth =
        static_cast<std::int16_t>(rt::pixels_to_units(env.screen_width, rt::Axis::Horizontal));
    if (li_screenwidth < 1 || li_screenheight < 1)
        return -1;
    std::int32_t li_x = 1;
    std::int32_t li_y = 1;
    // A window at least as large as the screen keeps 1, not 0.
    if (width() < li_screenwidth)
        li_x = static_cast<std::int32_t>(std::trunc(li_screenwidth * 0.5 - width() * 0.5));
    if (height() < li_screenheight)
        li_y = static_cast<std::int32_t>(std::trunc(li_screenheight * 0.5 - height() * 0.5));
    return move(li_x, li_y) == 1 ? 1 : -1;
}

bool WCenter::wf_help(const rt::Value& obj, const std::string& helpfile, std::uint32_t dwdata) {
    // No help engine is bound here: the request is never accepted, with or without an object.
    (void)obj;
    (void)helpfile;
    (void)dwdata;
    return false;
}

void WCenter::wf_setescexit(bool val) {
    ib_escexit = val;
}

void WCenter::open() {
    wf_center();
    rt::trigger_event(*this, "ue_postopen");
}

std::int32_t WCenter::key(std::int32_t key, std::uint32_t keyflags) {
    (void)keyflags;
    if (key == rt::key_code(rt::Key::Escape))
        rt::close(*this);
    return rt::to_long(rt::default_event_result());
}
