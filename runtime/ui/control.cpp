// The base of every control: geometry, state and looks with their properties, where a control
// stands in its window (effective visibility, input), focus, front-to-back order, the pointer over
// it, and a person's click, double click and focus.

#include "runtime/ui/control.h"

#include "runtime/object/event_dispatch.h"
#include "runtime/ui/ui_state.h"
#include "runtime/ui/window.h"

namespace rt {

namespace {

// Shared by all controls, whatever window they are in. It only grows, so each number handed out is
// new: a later control starts in front of earlier ones.
std::int64_t g_next_z = 0;

// Null for a null pointer as well as for an object that is not a control, so the walks up the
// parents below end at either with a single test.
const Control* as_control(const Object* o) {
    return dynamic_cast<const Control*>(o);
}

} // namespace

Control::Control() : m_z(++g_next_z) {
}

// ---- geometry ----

void Control::set_x(std::int32_t x) {
    // An unchanged value returns early, so changed and geometry_changed run only for a real
    // change, and after the new value is stored.
    if (x == m_x)
        return;
    m_x = x;
    changed("x");
    geometry_changed();
}

void Control::set_y(std::int32_t y) {
    if (y == m_y)
        return;
    m_y = y;
    changed("y");
    geometry_changed();
}

bool Control::set_width(std::int32_t width) {
    // A refused size leaves the control untouched; a size equal to the current one is accepted but
    // reports no change.
    if (width < 0)
        return false;
    if (width != m_width) {
        m_width = width;
        changed("width");
        geometry_changed();
    }
    return true;
}

bool Control::set_height(std::int32_t height) {
    if (height < 0)
        return false;
    if (height != m_height) {
        m_height = height;
        changed("height");
        geometry_changed();
    }
    return true;
}

std::int32_t Control::move(std::int32_t x, std::int32_t y) {
    // Two separate steps: when both values change, geometry_changed runs twice, the first time
    // with the new x and the old y.
    set_x(x);
    set_y(y);
    return 1;
}

std::int32_t Control::resize(std::int32_t width, std::int32_t height) {
    // Both sizes are checked before either is set, so a negative height cannot leave the width
    // already changed.
    if (width < 0 || height < 0)
        return -1;
    set_width(width);
    set_height(height);
    return 1;
}

std::int32_t Control::window_x() const {
    std::int32_t x = 0;
    // Adds the offsets up to the first holder that is not a control: a button at x 10 in a user
    // object at x 100 answers 110.
    for (const Control* c = this; c != nullptr; c = as_control(c->parent()))
        x += c->m_x;
    return x;
}

std::int32_t Control::window_y() const {
    std::int32_t y = 0;
    for (const Control* c = this; c != nullptr; c = as_control(c->parent()))
        y += c->m_y;
    return y;
}

// ---- state and looks ----

void Control::set_enabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    changed("enabled");
}

bool Control::set_tab_order(std::int16_t order) {
    if (order < 0)
        return false;
    if (order != m_tab_order) {
        m_tab_order = order;
        changed("taborder");
    }
    return true;
}

bool Control::set_text(std::string_view text) {
    if (text != m_text) {
        // The new string is built before the old one is replaced, so the view may point into the
        // current text.
        m_text = std::string(text);
        changed("text");
    }
    return true;
}

void Control::set_font(const Font& font) {
    if (font == m_font)
        return;
    m_font = font;
    changed("font");
}

void Control::set_text_color(std::int32_t color) {
    if (color == m_text_color)
        return;
    m_text_color = color;
    changed("textcolor");
}

void Control::set_back_color(std::int32_t color) {
    if (color == m_back_color)
        return;
    m_back_color = color;
    changed("backcolor");
}

void Control::set_border(bool border) {
    if (border == m_border)
        return;
    m_border = border;
    changed("border");
}

bool Control::set_border_style(std::int16_t style) {
    if (style < 0 || style > 6)
        return false;
    if (style != m_border_style) {
        m_border_style = style;
        changed("borderstyle");
    }
    return true;
}

bool Control::set_alignment(Alignment alignment) {
    // A cast can put any number into the enum, so the range is checked. The test relies on Left
    // being the first enumerator and Justify the last.
    if (alignment < Alignment::Left || alignment > Alignment::Justify)
        return false;
    if (alignment != m_alignment) {
        m_alignment = alignment;
        changed("alignment");
    }
    return true;
}

// ---- where it stands ----

Window* Control::window() const {
    // Starts at the parent and answers the nearest window above, or null while the control is not
    // placed in one.
    for (Object* p = parent(); p != nullptr; p = p->parent()) {
        if (auto* w = dynamic_cast<Window*>(p))
            return w;
    }
    return nullptr;
}

// Direct children only, with those that are not controls skipped. The pointers do not own the
// controls, so the list must not be used after a child is destroyed.
std::vector<Control*> Control::controls() const {
    std::vector<Control*> result;
    for (const auto& child : children()) {
        if (auto* c = dynamic_cast<Control*>(child.get()))
            result.push_back(c);
    }
    return result;
}

bool Control::is_effectively_visible() const {
    const Object* o = this;
    // Leaves o at the first holder that is not a control. That object must be a visible window, so
    // a control outside a window counts as not visible.
    for (; o != nullptr; o = o->parent()) {
        const Control* c = as_control(o);
        if (c == nullptr)
            break;
        // is_shown is virtual, so each holder applies its own rule, not just its visible flag.
        if (!c->is_shown())
            return false;
    }
    const auto* w = dynamic_cast<const Window*>(o);
    return w != nullptr && w->is_visible();
}

bool Control::is_effectively_enabled() const {
    // Looks at controls only; the window's own enabled flag is tested separately in accepts_input.
    for (const Control* c = this; c != nullptr; c = as_control(c->parent())) {
        if (!c->m_enabled)
            return false;
    }
    return true;
}

bool Control::accepts_input() const {
    const Window* w = window();
    return w != nullptr && w->is_open() && !w->is_blocked() && w->is_enabled() && is_effectively_visible() &&
           is_effectively_enabled();
}

// ---- focus ----

bool Control::has_focus() const {
    const Window* w = window();
    return w != nullptr && w->focused() == this;
}

std::int32_t Control::set_focus() {
    Window* w = window();
    // Looser than accepts_input: a script may move the focus in a window that is blocked by a
    // modal one, which a person cannot do.
    if (w == nullptr || !takes_focus() || !is_effectively_visible() || !is_effectively_enabled())
        return -1;
    w->move_focus(this);
    return 1;
}

void Control::send_tab() {
    if (Window* w = window())
        w->focus_next(this);
}

// ---- front-to-back order ----

std::int32_t Control::bring_to_top() {
    // Higher than every number in use, so the control comes in front whatever its siblings hold.
    m_z = ++g_next_z;
    changed("z");
    return 1;
}

std::int32_t Control::send_to_bottom() {
    // The negated counter is lower than every earlier value. With controls at 1 and 2, sending the
    // first to the bottom gives -3, and sending the second there next gives -4, behind it.
    m_z = -(++g_next_z);
    changed("z");
    return 1;
}

// ---- pointer ----

std::int32_t Control::pointer_x() const {
    const Window* w = window();
    // With the pointer at 150 in the window and the control at 110 the answer is 40. It is
    // negative when the pointer is left of the control, and 0 without a window.
    return w != nullptr ? w->pointer_x() - window_x() : 0;
}

std::int32_t Control::pointer_y() const {
    const Window* w = window();
    return w != nullptr ? w->pointer_y() - window_y() : 0;
}

std::optional<PointerTarget> Control::object_at(std::int32_t x, std::int32_t y) const {
    (void)x;
    (void)y;
    return std::nullopt;
}

std::string Control::object_at_pointer() const {
    // The position is already relative to the control, as object_at expects. A kind of control
    // that has objects inside overrides object_at, and this method then works unchanged.
    std::optional<PointerTarget> target = object_at(pointer_x(), pointer_y());
    if (!target)
        return std::string();
    return target->name + "\t" + std::to_string(target->row);
}

// ---- notifications ----

void Control::bind_notification(Notification notification, std::string event) {
    // One event per notification: binding again replaces the earlier name.
    m_bound[notification] = std::move(event);
}

const std::string* Control::bound_event(Notification notification) const {
    // Uses find rather than the index operator, which would add an empty binding for a
    // notification that has none. The pointer leads into the map, so a later binding of the same
    // notification changes the string it shows.
    auto it = m_bound.find(notification);
    return it != m_bound.end() ? &it->second : nullptr;
}

// ---- what a person does ----

bool Control::user_click() {
    if (!accepts_input())
        return false;
    // Taken before anything that can run a script, since a script may destroy this control. After
    // each such step the reference is tested first, and only then are members used.
    ObjectRef self = ref();
    Window* w = window();
    w->user_activate();
    // Still true: the click was taken, even if activating the window left the control gone or
    // unable to take input, and clicked is then not raised.
    if (!self.is_valid() || !accepts_input())
        return true;
    if (takes_focus()) {
        w->move_focus(this);
        // The press ended an edit elsewhere, whose script may have changed this control.
        if (!self.is_valid() || !accepts_input())
            return true;
    }
    click_action();
    return true;
}

// Raises the double click only; activating the window and moving the focus are done in user_click.
bool Control::user_double_click() {
    if (!accepts_input())
        return false;
    double_click_action();
    return true;
}

bool Control::user_focus() {
    if (!accepts_input() || !takes_focus())
        return false;
    ObjectRef self = ref();
    Window* w = window();
    w->user_activate();
    // The same check as in user_click after activation. The answer is true even if the focus was
    // not moved, because the person's action was accepted at the start.
    if (self.is_valid() && accepts_input())
        w->move_focus(this);
    return true;
}

void Control::click_action() {
    raise("clicked");
}

void Control::double_click_action() {
    raise("doubleclicked");
}

Value Control::raise(std::string_view event, std::initializer_list<Value> args) {
    return trigger_event(*this, event, args);
}

// ---- properties ----

namespace {

// Registers one member of Font as a property of its own, with a reader and a writer built around
// the member pointer. The casts to Control rely on the table being used only with objects derived
// from it.
template <class F>
PropertyTable& add_font_property(PropertyTable& t, std::string_view name, ValueType type, F field) {
    return t.add(
        name, type,
        [field, type](const Object& o) {
            const auto& v = static_cast<const Control&>(o).font().*field;
            // Font sizes, weights and codes are the script's integers.
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(v)>, int>)
                return type == ValueType::Integer ? Value(static_cast<std::int16_t>(v)) : Value(v);
            else
                return Value(v);
        },
        [field](Object& o, const Value& v) {
            auto& c = static_cast<Control&>(o);
            using T = std::remove_cvref_t<decltype(c.font().*field)>;
            std::optional<T> arg = detail::property_argument<T>(v);
            // A value that does not convert to the member's type is refused and the font stays as
            // it was.
            if (!arg)
                return false;
            // Changes one member in a copy and sets the whole font, so set_font does the
            // comparison and reports the change as "font", not under the single property's name.
            Font font = c.font();
            font.*field = *arg;
            c.set_font(font);
            return true;
        });
}

} // namespace

const PropertyTable& Control::class_properties() {
    static const PropertyTable table = [] {
        // Chained to GraphicObject's table. "text" is left to the kinds of control that have one,
        // such as check boxes and command buttons; border, border style and alignment are not
        // registered here either.
        PropertyTable t(&GraphicObject::class_properties());
        t.add("x", &Control::x, &Control::set_x);
        t.add("y", &Control::y, &Control::set_y);
        t.add("width", &Control::width, &Control::set_width);
        t.add("height", &Control::height, &Control::set_height);
        t.add("enabled", &Control::is_enabled, &Control::set_enabled);
        t.add("taborder", &Control::tab_order, &Control::set_tab_order);
        add_font_property(t, "facename", ValueType::String, &Font::face);
        add_font_property(t, "textsize", ValueType::Integer, &Font::size);
        add_font_property(t, "weight", ValueType::Integer, &Font::weight);
        add_font_property(t, "fontcharset", ValueType::Integer, &Font::charset);
        add_font_property(t, "fontpitch", ValueType::Integer, &Font::pitch);
        add_font_property(t, "fontfamily", ValueType::Integer, &Font::family);
        add_font_property(t, "italic", ValueType::Boolean, &Font::italic);
        add_font_property(t, "underline", ValueType::Boolean, &Font::underline);
        t.add("textcolor", &Control::text_color, &Control::set_text_color);
        t.add("backcolor", &Control::back_color, &Control::set_back_color);
        return t;
    }();
    return table;
}

} // namespace rt
