// The Enter-key button: its key-down user event triggers the button's own clicked on Enter.
// The look (size, font, placeholder text) is set at creation; each window gives its own text.

#include "grid/u_button.h"

#include "runtime/core/convert.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/ui/keys.h"

UButton::UButton() {
    set_width(265);
    set_height(100);
    rt::Font look = font();
    look.face = "宋体";
    look.size = -9;
    look.weight = 400;
    look.charset = 134;
    look.pitch = 2;
    set_font(look);
    set_text("none");
    bind_notification(rt::Notification::KeyDown, "ue_keyenter");
}

std::int32_t UButton::ue_keyenter(std::int32_t key, std::uint32_t keyflags) {
    (void)keyflags;
    if (key == rt::key_code(rt::Key::Enter))
        rt::trigger_event(*this, "clicked");
    return rt::to_long(rt::default_event_result());
}
