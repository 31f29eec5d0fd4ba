// Windows: properties and frame geometry, controls, focus and tab order, key routing and what a
// person does to a window (keys, close box, moving, sizing, bringing it to the front).

#include "runtime/ui/window.h"

#include "runtime/core/convert.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/paint/units.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/tab.h"
#include "runtime/ui/ui_state.h"
#include "runtime/ui/windows.h"

#include <algorithm>
#include <functional>

namespace rt {

namespace {

// Frame sizes in pixels.
constexpr std::int32_t border_px = 4;
constexpr std::int32_t title_bar_px = 24;
constexpr std::int32_t menu_bar_px = 20;

// Depth first, a control before the controls inside it. Children that are not controls are passed
// over with what they hold. The visitor must not add or remove children while the walk runs.
void for_each_control(const Object& holder, const std::function<void(Control&)>& visit) {
    for (const auto& child : holder.children()) {
        if (auto* c = dynamic_cast<Control*>(child.get())) {
            visit(*c);
            for_each_control(*c, visit);
        }
    }
}

// The first visible, enabled button of the window that `wanted` picks.
CommandButton* find_button(const Window& window, const std::function<bool(const CommandButton&)>& wanted) {
    // The walk can't be stopped early, so the null test below keeps the first match. Callers click
    // the button after the walk has ended, so its scripts can't disturb the walk.
    CommandButton* found = nullptr;
    for_each_control(window, [&](Control& c) {
        auto* b = dynamic_cast<CommandButton*>(&c);
        if (found == nullptr && b != nullptr && wanted(*b) && b->accepts_input())
            found = b;
    });
    return found;
}

// Appends the controls Tab stops at, in order. A tab order of 0 or less leaves out a control and
// whatever it holds. Holders are expanded in place: with A at 20 and a user object at 10 holding
// controls at 5 and 7, the result is the 5, the 7, then A.
void collect_tab_sequence(const Object& holder, std::vector<Control*>& out) {
    std::vector<Control*> candidates;
    for (const auto& child : holder.children()) {
        auto* c = dynamic_cast<Control*>(child.get());
        if (c != nullptr && c->tab_order() > 0)
            candidates.push_back(c);
    }
    // The sort is stable, so controls with the same tab order keep the order of their parent's
    // children.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Control* a, const Control* b) { return a->tab_order() < b->tab_order(); });
    for (Control* c : candidates) {
        if (!c->is_effectively_visible() || !c->is_effectively_enabled())
            continue;
        // Tested before takes_focus, so a tab control is replaced by the controls of its selected
        // page, and contributes nothing while no page is selected.
        if (auto* tab = dynamic_cast<Tab*>(c)) {
            if (TabPage* page = tab->selected_page())
                collect_tab_sequence(*page, out);
        } else if (c->takes_focus()) {
            out.push_back(c);
        } else if (c->holds_controls()) {
            collect_tab_sequence(*c, out);
        }
    }
}

} // namespace

Window::Window() = default;
Window::~Window() = default;

// ---- properties ----

void Window::set_title(std::string_view title) {
    // Setting the value it already has reports no change; the other setters keep the same rule.
    if (title == m_title)
        return;
    m_title = std::string(title);
    changed("title");
}

void Window::set_x(std::int32_t x) {
    if (x == m_x)
        return;
    m_x = x;
    changed("x");
}

void Window::set_y(std::int32_t y) {
    if (y == m_y)
        return;
    m_y = y;
    changed("y");
}

// Answers false for a negative width and leaves the window as it was; an unchanged width counts as
// success. The resize event comes after the change report, when the new width is already stored.
bool Window::set_width(std::int32_t width) {
    if (width < 0)
        return false;
    if (width != m_width) {
        m_width = width;
        changed("width");
        size_changed();
    }
    return true;
}

bool Window::set_height(std::int32_t height) {
    if (height < 0)
        return false;
    if (height != m_height) {
        m_height = height;
        changed("height");
        size_changed();
    }
    return true;
}

std::int32_t Window::move(std::int32_t x, std::int32_t y) {
    set_x(x);
    set_y(y);
    return 1;
}

// Checks both values before storing either, so a refused call changes nothing. Going through
// set_width and set_height instead could trigger two resize events, the first with a half-changed
// size; here there is one.
std::int32_t Window::set_size(std::int32_t width, std::int32_t height) {
    if (width < 0 || height < 0)
        return -1;
    if (width == m_width && height == m_height)
        return 1;
    m_width = width;
    m_height = height;
    changed("width");
    changed("height");
    size_changed();
    return 1;
}

// Sizes set before the window is open or once it has left that stage trigger no event. Scripts get
// the work space's size, not the outer size, which is why change_menu calls this too.
void Window::size_changed() {
    if (m_stage != Stage::Open)
        return;
    trigger_event(*this, "resize",
                  {Value(std::uint32_t{0}), Value(static_cast<std::int16_t>(workspace_width())),
                   Value(static_cast<std::int16_t>(workspace_height()))});
}

void Window::set_enabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    changed("enabled");
}

void Window::set_back_color(std::int32_t color) {
    if (color == m_back_color)
        return;
    m_back_color = color;
    changed("backcolor");
}

void Window::set_icon(std::string_view icon) {
    if (icon == m_icon)
        return;
    m_icon = std::string(icon);
    changed("icon");
}

// The type can be chosen only in the Created stage; later calls answer false. The range test
// refuses numbers outside the enumeration.
bool Window::set_window_type(WindowType type) {
    if (type < WindowType::Main || type > WindowType::Response || m_stage != Stage::Created)
        return false;
    m_type = type;
    return true;
}

bool Window::set_window_state(WindowState state) {
    if (state < WindowState::Normal || state > WindowState::Minimized)
        return false;
    if (state != m_state) {
        m_state = state;
        changed("windowstate");
    }
    return true;
}

void Window::set_title_bar(bool on) {
    update(m_title_bar, on, "titlebar");
}

void Window::set_control_menu(bool on) {
    update(m_control_menu, on, "controlmenu");
}

void Window::set_min_box(bool on) {
    update(m_min_box, on, "minbox");
}

void Window::set_max_box(bool on) {
    update(m_max_box, on, "maxbox");
}

void Window::set_resizable(bool on) {
    update(m_resizable, on, "resizable");
}

void Window::set_border(bool on) {
    update(m_border, on, "border");
}

void Window::set_centered(bool on) {
    update(m_center, on, "center");
}

// The front end is told only about open windows; before that the flag changes without anything
// being shown or hidden.
void Window::visibility_changed() {
    if (!is_open())
        return;
    FrontEnd& fe = Runtime::current().front_end();
    if (is_visible())
        fe.show_window(*this);
    else
        fe.hide_window(*this);
}

const PropertyTable& Window::class_properties() {
    static const PropertyTable table = [] {
        // Extends GraphicObject's table and is built once, on the first call. Setters that answer
        // bool, such as windowtype's, can refuse a value.
        PropertyTable t(&GraphicObject::class_properties());
        t.add("title", &Window::title, &Window::set_title);
        t.add("x", &Window::x, &Window::set_x);
        t.add("y", &Window::y, &Window::set_y);
        t.add("width", &Window::width, &Window::set_width);
        t.add("height", &Window::height, &Window::set_height);
        t.add("enabled", &Window::is_enabled, &Window::set_enabled);
        t.add("backcolor", &Window::back_color, &Window::set_back_color);
        t.add("icon", &Window::icon, &Window::set_icon);
        t.add("windowtype", &Window::window_type, &Window::set_window_type);
        t.add("windowstate", &Window::window_state, &Window::set_window_state);
        t.add("titlebar", &Window::has_title_bar, &Window::set_title_bar);
        t.add("controlmenu", &Window::has_control_menu, &Window::set_control_menu);
        t.add("minbox", &Window::has_min_box, &Window::set_min_box);
        t.add("maxbox", &Window::has_max_box, &Window::set_max_box);
        t.add("resizable", &Window::is_resizable, &Window::set_resizable);
        t.add("border", &Window::has_border, &Window::set_border);
        t.add("center", &Window::is_centered, &Window::set_centered);
        return t;
    }();
    return table;
}

// ---- frame and work space ----

std::int32_t Window::border_pixels() const {
    // A resizable window has a frame even when its border property is off.
    return m_border || m_resizable ? border_px : 0;
}

std::int32_t Window::top_pixels() const {
    // The top edge down to the work space. With border, title bar and menu it is 4 + 24 + 20 = 48
    // pixels; without a menu, 28.
    return border_pixels() + (m_title_bar ? title_bar_px : 0) + (menu() != nullptr ? menu_bar_px : 0);
}

std::int32_t Window::workspace_width() const {
    // The frame is taken off in pixels, because its sizes are fixed in pixels, and the rest is
    // turned back into units. A bordered window 400 pixels wide leaves 392; one narrower than its
    // two borders gives 0, not a negative width.
    const std::int32_t px = units_to_pixels(m_width, Axis::Horizontal) - 2 * border_pixels();
    return std::max(0, pixels_to_units(px, Axis::Horizontal));
}

std::int32_t Window::workspace_height() const {
    // The top part already contains the upper border, so just the lower one is subtracted besides:
    // 300 pixels with border, title bar and menu leave 300 - 48 - 4 = 248.
    const std::int32_t px = units_to_pixels(m_height, Axis::Vertical) - top_pixels() - border_pixels();
    return std::max(0, pixels_to_units(px, Axis::Vertical));
}

std::int32_t Window::workspace_x() const {
    return pixels_to_units(border_pixels(), Axis::Horizontal);
}

std::int32_t Window::workspace_y() const {
    return pixels_to_units(top_pixels(), Axis::Vertical);
}

std::int32_t Window::screen_x() const {
    // Left edge of the work space on the screen, not of the frame. A child window's position is
    // relative to its parent's work space, so the parent's result is added, through as many levels
    // of child windows as there are.
    std::int32_t x = m_x + workspace_x();
    if (m_type == WindowType::Child) {
        if (const Window* parent = parent_window())
            x += parent->screen_x();
    }
    return x;
}

std::int32_t Window::screen_y() const {
    std::int32_t y = m_y + workspace_y();
    if (m_type == WindowType::Child) {
        if (const Window* parent = parent_window())
            y += parent->screen_y();
    }
    return y;
}

std::int32_t Window::pointer_x() const {
    // Relative to the work space, so it is negative while the pointer is left of it, for instance
    // over the left border.
    return ui_state().input().pointer_x() - screen_x();
}

std::int32_t Window::pointer_y() const {
    return ui_state().input().pointer_y() - screen_y();
}

// ---- relations ----

Window* Window::parent_window() const {
    return static_cast<Window*>(m_parent_window.get());
}

Menu* Window::menu() const {
    return static_cast<Menu*>(m_menu.get());
}

std::int32_t Window::change_menu(std::string_view menu_class) {
    // The class is checked before the old menu is touched, so a wrong name answers -1 and keeps
    // the current menu.
    const ClassInfo* info = libraries().find_class(menu_class);
    if (info == nullptr || !info->is_a("menu"))
        return -1;
    if (Menu* old = menu())
        destroy_child(*old);
    // The menu is a child owned by the window; m_menu just refers to it. It is named after the
    // class as registered, not as the caller spelled it.
    Menu& made = create_child_as<Menu>(*this, menu_class, info->name());
    made.set_parent_window(this);
    m_menu = made.ref();
    changed("menu");
    // Having a menu or not moves the top of the work space, so its height can change while the
    // window's does not.
    size_changed();
    return 1;
}

// Direct children only: controls inside a user object are not listed, and neither is the menu.
std::vector<Control*> Window::controls() const {
    std::vector<Control*> result;
    for (const auto& child : children()) {
        if (auto* c = dynamic_cast<Control*>(child.get()))
            result.push_back(c);
    }
    return result;
}

bool Window::is_blocked() const {
    const Window* modal = ui_state().modal_window();
    // Only windows opened before the modal one are blocked. With a modal window of serial 5,
    // window 3 is blocked, while window 6, opened later, can be used.
    return modal != nullptr && modal != this && modal->m_open_serial > m_open_serial;
}

// ---- focus ----

Control* Window::focused() const {
    return static_cast<Control*>(m_focus.get());
}

std::vector<Control*> Window::tab_sequence() const {
    std::vector<Control*> sequence;
    collect_tab_sequence(*this, sequence);
    return sequence;
}

// Moves the focus with its events, or clears it when `to` is null. Scripts run along the way and
// may close the window, destroy either control or move the focus themselves, so references are
// checked after each step. False means the move was cut short; true does not promise that `to`
// still has the focus, since its getfocus script may have passed it on.
bool Window::move_focus(Control* to) {
    Control* from = focused();
    if (from == to)
        return true;
    ObjectRef self = ref();
    ObjectRef target = to != nullptr ? to->ref() : ObjectRef();
    if (from != nullptr) {
        ObjectRef old = from->ref();
        from->leaving_focus();
        // leaving_focus may already have moved the focus or destroyed the control; then there is
        // no losefocus to send.
        if (self.is_valid() && old.is_valid() && m_focus == old)
            trigger_event(*from, "losefocus");
        if (!self.is_valid() || !is_open())
            return false;
        if (m_focus != old)
            return false; // a script of the old control put the focus elsewhere
    }
    // The old control's scripts may have hidden, disabled or destroyed the new one.
    if (to != nullptr &&
        (!target.is_valid() || !to->is_effectively_visible() || !to->is_effectively_enabled())) {
        // The old control has already been left, so the focus is cleared instead of staying with
        // it.
        m_focus = ObjectRef();
        return false;
    }
    // Stored before the new control is told, so its getfocus script finds itself focused and a
    // further move from there starts at the right control.
    m_focus = target;
    if (to != nullptr) {
        to->entering_focus();
        if (target.is_valid() && m_focus == target)
            trigger_event(*to, "getfocus");
    }
    return true;
}

// Wraps at both ends: in a, b, c, forward from c gives a and backwards from a gives c. A null
// `from` stands for the focused control.
void Window::focus_next(Control* from, bool backwards) {
    if (from == nullptr)
        from = focused();
    std::vector<Control*> sequence = tab_sequence();
    if (sequence.empty())
        return;
    auto it = std::find(sequence.begin(), sequence.end(), from);
    Control* next = nullptr;
    // A control outside the sequence, such as one with tab order 0 or one just hidden, has no
    // neighbours, so the move starts at an end.
    if (it == sequence.end())
        next = backwards ? sequence.back() : sequence.front();
    else if (backwards)
        next = it == sequence.begin() ? sequence.back() : *(it - 1);
    else
        next = (it + 1 == sequence.end()) ? sequence.front() : *(it + 1);
    move_focus(next);
}

// ---- what a person does ----

bool Window::user_key(Key key, Modifiers modifiers) {
    if (!is_open() || is_blocked() || !is_visible() || !m_enabled)
        return false;
    UiState& ui = ui_state();
    HeldKeys held(ui.input(), modifiers, key);
    ObjectRef self = ref();
    user_activate();
    if (!self.is_valid() || !is_open())
        return true;
    const Value code(key_code(key));
    const Value flags(modifiers.key_flags());
    // Tests the reference first, so is_open is not called on a destroyed window. It must be asked
    // after each step that can run scripts and before members are used again.
    auto still_open = [&] { return self.is_valid() && is_open(); };

    Control* focus = focused();
    if (focus != nullptr && !focus->accepts_input())
        focus = nullptr;
    if (focus != nullptr) {
        if (const std::string* event = focus->bound_event(Notification::KeyDown)) {
            Value result = trigger_event(*focus, *event, {code, flags});
            if (!still_open())
                return true;
            // A script that returns 1 has consumed the key, and nothing further happens with it.
            if (result.is_numeric() && to_long(result) == 1)
                return true;
            // The script may have moved the focus or destroyed or disabled the control, so the old
            // pointer can't be used.
            focus = focused();
            if (focus != nullptr && !focus->accepts_input())
                focus = nullptr;
        }
    }

    if (focus != nullptr && focus->handles_key(key, modifiers)) {
        focus->own_key(key, modifiers);
        return true;
    }
    if (key == Key::Tab && !modifiers.ctrl && !modifiers.alt) {
        focus_next(focus, modifiers.shift);
        return true;
    }
    if (key == Key::Enter) {
        // Set when the focused control uses Enter itself, which keeps the default button from
        // being clicked as well.
        bool owned = false;
        if (focus != nullptr) {
            owned = focus->key_enter();
            if (!still_open())
                return true;
        }
        if (!owned) {
            if (CommandButton* b = find_button(*this, [](const CommandButton& c) { return c.is_default(); }))
                b->click_action();
        }
    } else if (key == Key::Escape) {
        if (CommandButton* b = find_button(*this, [](const CommandButton& c) { return c.is_cancel(); }))
            b->click_action();
    } else if (modifiers.alt) {
        const std::int32_t letter = key_code(key);
        // Just the codes of A to Z and 0 to 9 are looked up. Enter and Escape were handled above,
        // so they keep their meaning with Alt held.
        if ((letter >= 'A' && letter <= 'Z') || (letter >= '0' && letter <= '9')) {
            if (CommandButton* b =
                    find_button(*this, [&](const CommandButton& c) { return c.accelerator() == letter; }))
                b->user_click();
        }
    }
    // The clicks above may have closed the window or begun closing it; then it gets no key event.
    if (still_open() && !is_closing())
        trigger_event(*this, "key", {code, flags});
    return true;
}

bool Window::user_close() {
    if (!is_open() || is_blocked() || !m_control_menu)
        return false;
    // The answer true means that closing was requested; the result of close is not passed on.
    rt::close(*this);
    return true;
}

bool Window::user_move(std::int32_t x, std::int32_t y) {
    if (!is_open() || is_blocked())
        return false;
    move(x, y);
    return true;
}

bool Window::user_resize(std::int32_t width, std::int32_t height) {
    if (!is_open() || is_blocked() || !m_resizable)
        return false;
    // A negative size is refused by set_size and so answers false as well.
    return set_size(width, height) == 1;
}

bool Window::user_activate() {
    if (!is_open() || is_blocked())
        return false;
    UiState& ui = ui_state();
    Window* old = ui.active_window();
    if (old == this)
        return true;
    // Set before either event, so the scripts of both windows already see the new active window.
    // The deactivate script may close this one, hence the check before activate.
    ui.set_active(this);
    ObjectRef self = ref();
    if (old != nullptr)
        trigger_event(*old, "deactivate");
    if (self.is_valid() && is_open())
        trigger_event(*this, "activate");
    return true;
}

} // namespace rt
