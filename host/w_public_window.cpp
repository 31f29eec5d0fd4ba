// The sheet ancestors w_public_window and w_public_window_new: their design settings, the empty
// toolbar strip and the empty scripts their descendants extend.

#include "host/w_public_window.h"

#include "host/login.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/message_box.h"

namespace host {
namespace {

// Builds the two sheet ancestors at one common size and registers them with the class library.
// Each constructor first has the toolbar strip made, keeps its address in dw_button and then sets
// the window's size. Registration ties event names to virtual methods, so an event raised by name
// reaches a descendant's override.
constexpr std::int32_t sheet_width = 4064;
constexpr std::int32_t sheet_height = 2500;
constexpr std::int32_t strip_width = 3909;
constexpr std::int32_t strip_height = 180;

// Runs from the constructors' initializer lists, when the rt::Window base is already built and can
// take controls. With x 27 and width 3909 the strip ends at 3936, inside the 4064 wide sheet.
datawin_toolbar& top_strip(rt::Window& window) {
    auto& strip = rt::add_control<datawin_toolbar>(window, "dw_button");
    strip.move(27, 0);
    strip.resize(strip_width, strip_height);
    return strip;
}

} // namespace

w_public_window::w_public_window() : dw_button(&top_strip(*this)) {
    set_size(sheet_width, sheet_height);
}

void w_public_window::open() {
}

std::int32_t w_public_window::ue_save(std::int16_t abswitch) {
    (void)abswitch;
    return 1;
}

std::int16_t w_public_window::wf_check_check_right() {
    if (operator_may_audit())
        return 1;
    rt::message_box("提示", "无审核权限");
    return 0;
}

w_public_window_new::w_public_window_new() : dw_button(&top_strip(*this)) {
    set_size(sheet_width, sheet_height);
    set_resizable(true);
}

void w_public_window_new::open() {
}

std::int32_t w_public_window_new::resize(std::uint32_t sizetype, std::int16_t newwidth, std::int16_t newheight) {
    (void)sizetype;
    (void)newwidth;
    (void)newheight;
    return 0;
}

void register_public_windows(rt::Library& library) {
    library.add_class<w_public_window>("w_public_window", "window")
        .event("dw_button.constructor", &w_public_window::dw_button_constructor)
        .event("ue_insert", &w_public_window::ue_insert)
        .event("ue_delete", &w_public_window::ue_delete)
        .event("ue_save", &w_public_window::ue_save)
        .event("ue_print", &w_public_window::ue_print)
        .event("ue_find", &w_public_window::ue_find)
        .event("ue_close", &w_public_window::ue_close);
    // This ancestor declares no insert, delete or save method, so three toolbar commands are bound
    // here against six above.
    library.add_class<w_public_window_new>("w_public_window_new", "window")
        .event("dw_button.constructor", &w_public_window_new::dw_button_constructor)
        .event("ue_print", &w_public_window_new::ue_print)
        .event("ue_find", &w_public_window_new::ue_find)
        .event("ue_close", &w_public_window_new::ue_close);
}

} // namespace host
