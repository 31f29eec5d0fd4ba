// The test driver: a person's actions through the front end's calls, one turn of the event loop
// each, refusing what a person could not do.

#include "runtime/ui/test_driver.h"

#include "runtime/core/encoding.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/object/runtime.h"
#include "runtime/ui/date_picker.h"
#include "runtime/ui/drop_down_list_box.h"
#include "runtime/ui/edit_mask.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/tab.h"
#include "runtime/ui/ui_state.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"

#include <algorithm>

namespace rt {

namespace {

// An object with no name of its own is reported under its class name. Both are held as GBK, so the
// result is converted before it joins the UTF-8 error text.
std::string who(const Object& object) {
    return gbk_to_utf8(object.name().empty() ? object.class_name() : object.name());
}

} // namespace

TestDriver::TestDriver() {
    // Called for its check alone: with another front end it throws, so the toolkit is not
    // installed for a driver that cannot work.
    front_end();
    install_ui(Runtime::current());
}

HeadlessFrontEnd& TestDriver::front_end() const {
    // Looked up on every call rather than kept, so the driver follows whichever runtime is
    // current. The pointer form of the cast gives null on a mismatch, which becomes a DriverError
    // instead of std::bad_cast.
    auto* front = dynamic_cast<HeadlessFrontEnd*>(&Runtime::current().front_end());
    if (front == nullptr)
        throw DriverError("the test driver needs the headless front end");
    return *front;
}

// The actions passed here capture their callers' arguments by reference, so they are valid only
// while this call lasts. Callers make their checks before it, so a refused action starts no turn
// of the loop.
void TestDriver::deliver(std::string_view what, const std::function<void()>& action) {
    event_loop().run(what, action);
}

std::string TestDriver::name_of(const Object& object) {
    return who(object);
}

std::string TestDriver::text_of(std::string_view gbk) {
    return gbk_to_utf8(std::string(gbk));
}

void TestDriver::check_reachable(const Window& window, std::string_view action) const {
    if (!window.is_open())
        throw DriverError(std::string(action) + ": window " + who(window) + " is not open");
    if (window.is_blocked())
        throw DriverError(std::string(action) + ": window " + who(window) + " is behind a modal window");
    if (!window.is_visible() || !window.is_enabled())
        throw DriverError(std::string(action) + ": window " + who(window) + " is hidden or disabled");
}

// The window is tested before the control, so a control behind a modal window is reported by its
// window's trouble and not by its own state.
void TestDriver::check_reachable(const Control& control, std::string_view action) const {
    const Window* w = control.window();
    if (w == nullptr)
        throw DriverError(std::string(action) + ": " + who(control) + " is in no window");
    check_reachable(*w, action);
    if (!control.is_effectively_visible())
        throw DriverError(std::string(action) + ": " + who(control) + " is not visible");
    if (!control.is_effectively_enabled())
        throw DriverError(std::string(action) + ": " + who(control) + " is disabled");
}

// ---- windows ----

Window& TestDriver::window(std::string_view window_class) {
    // The lookup follows the class's global reference, which adopt overwrites at each opening.
    // With two windows of one class open it finds the later one; once that closes this throws,
    // even while the earlier one is still open.
    Window* w = ui_state().instance(window_class);
    if (w == nullptr)
        throw DriverError("no window " + gbk_to_utf8(std::string(window_class)) + " is open");
    return *w;
}

Window& TestDriver::active_window() {
    Window* w = ui_state().active_window();
    if (w == nullptr)
        throw DriverError("no window is active");
    return *w;
}

void TestDriver::open(std::string_view window_class) {
    // The qualifier is needed: inside the class, plain open would find this member function and
    // not the toolkit's free one.
    deliver("open", [&] { rt::open(window_class); });
}

// ---- pointer and keys ----

void TestDriver::point_at(const Window& window, std::int32_t x, std::int32_t y) {
    // The input state keeps the pointer in screen coordinates, so the work space's origin is
    // added: x 20 in a window whose screen_x is 100 is stored as 120. No turn of the loop runs
    // here.
    ui_state().input().set_pointer(window.screen_x() + x, window.screen_y() + y);
}

void TestDriver::point_at(const Control& control, std::int32_t x, std::int32_t y) {
    const Window* w = control.window();
    if (w == nullptr)
        throw DriverError("point_at: " + who(control) + " is in no window");
    // The offsets add up in two steps: x 5 in a control at window_x 50 becomes 55 here, and 155 on
    // the screen when the window's screen_x is 100.
    point_at(*w, control.window_x() + x, control.window_y() + y);
}

void TestDriver::press(Key key, Modifiers modifiers) {
    press(active_window(), key, modifiers);
}

void TestDriver::press(Window& window, Key key, Modifiers modifiers) {
    check_reachable(window, "press");
    deliver("key", [&] { window.user_key(key, modifiers); });
}

// ---- controls ----

void TestDriver::click(Control& control, Modifiers modifiers) {
    check_reachable(control, "click");
    deliver("clicked", [&] {
        // Declared inside the action so that its lifetime spans the click and ends with this turn.
        HeldKeys held(ui_state().input(), modifiers);
        control.user_click();
    });
}

void TestDriver::click_at(Control& control, std::int32_t x, std::int32_t y, Modifiers modifiers) {
    // The pointer moves first so that scripts run by the click find it in place. It stays moved
    // even when the click is then refused.
    point_at(control, x, y);
    click(control, modifiers);
}

void TestDriver::double_click(Control& control, Modifiers modifiers) {
    click(control, modifiers);
    // The first click ran in a turn of its own, and its scripts may have hidden or disabled the
    // control or closed the window, so reachability is tested again.
    check_reachable(control, "double click");
    deliver("doubleclicked", [&] {
        HeldKeys held(ui_state().input(), modifiers);
        control.user_double_click();
    });
}

void TestDriver::double_click_at(Control& control, std::int32_t x, std::int32_t y) {
    point_at(control, x, y);
    double_click(control);
}

void TestDriver::focus(Control& control) {
    check_reachable(control, "focus");
    if (!control.takes_focus())
        throw DriverError("focus: " + who(control) + " takes no focus");
    deliver("getfocus", [&] { control.user_focus(); });
}

void TestDriver::type(EditControl& edit, std::string_view text) {
    check_reachable(edit, "type");
    if (edit.is_display_only())
        throw DriverError("type: " + who(edit) + " is display only");
    // A drop-down list is an edit too, but it accepts typing only with AllowEdit; other edits fail
    // the cast and pass this test.
    if (auto* list = dynamic_cast<DropDownListBox*>(&edit); list != nullptr && !list->allows_edit())
        throw DriverError("type: " + who(edit) + " takes no typing (no AllowEdit)");
    deliver("type", [&] { edit.user_type(text); });
}

void TestDriver::paste(EditControl& edit, std::string_view text) {
    check_reachable(edit, "paste");
    if (edit.is_display_only())
        throw DriverError("paste: " + who(edit) + " is display only");
    deliver("paste", [&] { edit.user_paste(text); });
}

void TestDriver::spin(EditMask& mask, int steps) {
    check_reachable(mask, "spin");
    if (!mask.has_spin() || mask.mask_kind() != MaskKind::Number)
        throw DriverError("spin: " + who(mask) + " has no number spin");
    deliver("spin", [&] { mask.user_spin(steps); });
}

void TestDriver::pick(DropDownListBox& list, std::int32_t index) {
    check_reachable(list, "pick");
    // Entries count from 1: a list of three takes 1 to 3 and refuses 0 and 4, and an empty list
    // refuses every index.
    if (index < 1 || index > list.total_items())
        throw DriverError("pick: " + who(list) + " has no entry " + std::to_string(index));
    deliver("selectionchanged", [&] { list.user_select(index); });
}

void TestDriver::pick(DropDownListBox& list, std::string_view entry) {
    const auto& items = list.items();
    auto it = std::find(items.begin(), items.end(), entry);
    if (it == items.end())
        throw DriverError("pick: " + who(list) + " has no entry \"" + gbk_to_utf8(std::string(entry)) + "\"");
    // The offset counts from 0 and the index from 1, so a match at offset 2 picks entry 3. Of
    // duplicate entries the first is picked. Reachability is checked by the overload called here,
    // after the search.
    pick(list, static_cast<std::int32_t>(it - items.begin()) + 1);
}

void TestDriver::pick(DatePicker& picker, std::optional<Date> date) {
    check_reachable(picker, "pick");
    // An empty date stands for clearing the box, which a person can do only where the picker
    // offers that choice.
    if (!date && !picker.allows_no_date())
        throw DriverError("pick: " + who(picker) + " has no no-date check box");
    deliver("valuechanged", [&] { picker.user_pick(date); });
}

void TestDriver::select_tab(Tab& tab, std::int16_t index) {
    check_reachable(tab, "select tab");
    TabPage* page = tab.page(index);
    if (page == nullptr)
        throw DriverError("select tab: " + who(tab) + " has no page " + std::to_string(index));
    // The check above covers the tab control itself; a page has its own visible and enabled flags.
    if (!page->is_visible() || !page->is_enabled())
        throw DriverError("select tab: page " + who(*page) + " is hidden or disabled");
    deliver("selectionchanging", [&] { tab.user_select_tab(index); });
}

void TestDriver::choose(Menu& item) {
    Window* w = item.parent_window();
    if (w == nullptr)
        throw DriverError("choose: menu item " + who(item) + " belongs to no window");
    // A menu item is reached through its window, so a modal window in front blocks the menu as
    // well.
    check_reachable(*w, "choose");
    // An item with items of its own leads to a submenu and is no choice in itself.
    if (item.is_separator() || !item.items().empty())
        throw DriverError("choose: menu item " + who(item) + " cannot be chosen");
    if (!item.is_effectively_visible() || !item.is_effectively_enabled())
        throw DriverError("choose: menu item " + who(item) + " is hidden or disabled");
    deliver("clicked", [&] { item.user_choose(); });
}

void TestDriver::close_box(Window& window) {
    check_reachable(window, "close box");
    // Without a control menu user_close would just return false, so the test is told here. The
    // window may still be open afterwards, since its closequery can refuse.
    if (!window.has_control_menu())
        throw DriverError("close box: window " + who(window) + " has no control menu");
    deliver("close", [&] { window.user_close(); });
}

void TestDriver::on_modal(std::string_view window_class, std::function<void(Window&)> script) {
    // The script is moved into the stored function because it runs later, when the modal window
    // opens. Whatever it captured by reference must live until then.
    front_end().script_modal(window_class, [script = std::move(script)](Object& o) {
        auto* w = dynamic_cast<Window*>(&o);
        if (w == nullptr)
            throw DriverError("a modal object that is no window");
        script(*w);
    });
}

} // namespace rt
