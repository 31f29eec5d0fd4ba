// The debugging assertion: a message box and a halt with close processing, only while the
// debug switch is on.

#include "shell/debug_assert.h"

#include "runtime/object/application.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/object/message_box.h"
#include "runtime/object/runtime.h"

namespace {

bool is_true(const rt::Value& v) {
    return !v.is_null() && v.type() == rt::ValueType::Boolean && v.as<bool>();
}

bool is_false(const rt::Value& v) {
    return !v.is_null() && v.type() == rt::ValueType::Boolean && !v.as<bool>();
}

} // namespace

void debug_assert(const rt::Value& ab_assert, std::string_view as_message) {
    const rt::Globals& g = rt::globals();
    if (!g.has("gb_debug") || !is_true(g.get("gb_debug")) || !is_false(ab_assert))
        return;
    rt::message_box("DEBUG", as_message);
    if (rt::Application* app = rt::application())
        app->halt_close();
    // Without an application object there is no close event to run; the run ends all the same.
    rt::event_loop().halt();
    throw rt::HaltSignal{};
}
