// The environment query through the front end's screen metrics.

#include "runtime/ui/environment.h"

#include "runtime/object/runtime.h"
#include "runtime/paint/units.h"

namespace rt {

std::int16_t get_environment(Environment& env) {
    if (!Runtime::current().front_end().environment_readable())
        return -1;
    const ScreenMetrics& screen = screen_metrics();
    env.screen_width = screen.screen_width;
    env.screen_height = screen.screen_height;
    return 1;
}

} // namespace rt
