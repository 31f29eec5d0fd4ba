// The two centring functions of the shell. They differ on purpose: gf_center_window moves the
// window in one move even when the environment cannot be read, window_center refuses with a
// message and sets X and Y one after the other.

#include "shell/window_centring.h"

#include "runtime/core/convert.h"
#include "runtime/core/decimal.h"
#include "runtime/object/message_box.h"
#include "runtime/paint/units.h"
#include "runtime/ui/environment.h"
#include "runtime/ui/window.h"
#include "shell/debug_assert.h"

#include <cmath>

namespace {

// Half of a gap, computed in floating point and cut toward zero.
std::int32_t half_cut(std::int32_t gap) {
    return static_cast<std::int32_t>(std::trunc(gap * 0.5));
}

} // namespace

void gf_center_window(rt::Window& aw_window) {
    rt::Environment env;
    const std::int16_t li_rtn = rt::get_environment(env);
    debug_assert(rt::Value(li_rtn == 1), "Can't get Environment!");
    const auto li_screenwidth =
        static_cast<std::int16_t>(rt::pixels_to_units(env.screen_width, rt::Axis::Horizontal));
    const auto li_screenheight =
        static_cast<std::int16_t>(rt::pixels_to_units(env.screen_height, rt::Axis::Vertical));
    const std::int32_t li_x = half_cut(li_screenwidth - aw_window.width());
    const rt::Decimal quotient = rt::Decimal(li_screenheight - aw_window.height()) / rt::Decimal(2);
    const std::int32_t li_y = rt::to_integer(rt::Value(quotient));
    aw_window.move(li_x, li_y);
}

std::int16_t window_center(rt::Window& winname) {
    rt::Environment env;
    const std::int16_t i = rt::get_environment(env);
    if (i != 1) {
        rt::message_box("错误信息", "环境配置错误，请退出重来！", rt::Icon::StopSign);
        return 0;
    }
    const std::int32_t win_width = rt::pixels_to_units(env.screen_width, rt::Axis::Horizontal);
    const std::int32_t win_height = rt::pixels_to_units(env.screen_height, rt::Axis::Vertical);
    winname.set_x(half_cut(win_width - winname.width()));
    winname.set_y(half_cut(win_height - winname.height()));
    return 1;
}
