#pragma once
// The base of every control: geometry in layout units relative to the object that holds it (the
// window's work space, a user object, a tab page), visibility and enabling, tab order, tag, font
// and colours, focus, front-to-back order, the pointer position over it and the events every
// control has. The DataWindow and graph controls derive from it too.
//
// Two kinds of calls change a control. Script calls (set_text, set_focus, move, ...) do what the
// script asks and raise no user events. The user_* calls are what a person does (click, double
// click, focus by mouse); the front end and the test driver make them, and they raise exactly the
// events the person's action raises: focus moves first (an edit left behind commits its text and
// raises modified), then the control's own event. A user_* call answers false and does nothing
// when the control takes no input now (hidden, disabled, its window behind a modal one).

#include "runtime/ui/font.h"
#include "runtime/ui/graphic_object.h"
#include "runtime/ui/keys.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class Window;

enum class Alignment { Left = 0, Right = 1, Center = 2, Justify = 3 };

// Runtime notifications a class can bind one of its user events to (the key-down event of a
// button, the Enter key and the drop-down of a grid cell, the release of the left mouse button and
// the pointer moving over a grid).
enum class Notification { KeyDown, EnterKey, DropDown, LButtonUp, MouseMove };

// What GetObjectAtPointer finds under the pointer: an object's name and a row (0 for none).
struct PointerTarget {
    std::string name;
    std::int32_t row{0};
};

class Control : public GraphicObject {
public:
    Control();

    // ---- geometry ----
    std::int32_t x() const { return m_x; }
    std::int32_t y() const { return m_y; }
    std::int32_t width() const { return m_width; }
    std::int32_t height() const { return m_height; }
    void set_x(std::int32_t x);
    void set_y(std::int32_t y);
    // A negative size is refused.
    bool set_width(std::int32_t width);
    bool set_height(std::int32_t height);
    // Move and Resize: 1, or -1 for a negative size.
    std::int32_t move(std::int32_t x, std::int32_t y);
    std::int32_t resize(std::int32_t width, std::int32_t height);

    // The position in the work space of the control's window (the offsets of the user objects
    // and tab pages that hold it added).
    std::int32_t window_x() const;
    std::int32_t window_y() const;

    // ---- state ----
    bool is_enabled() const { return m_enabled; }
    void set_enabled(bool enabled);
    // 0: the control is not reached with Tab.
    std::int16_t tab_order() const { return m_tab_order; }
    bool set_tab_order(std::int16_t order);

    // The control's text, for the kinds that have one (their tables register "text").
    const std::string& text() const { return m_text; }
    virtual bool set_text(std::string_view text);

    const Font& font() const { return m_font; }
    void set_font(const Font& font);
    std::int32_t text_color() const { return m_text_color; }
    void set_text_color(std::int32_t color);
    std::int32_t back_color() const { return m_back_color; }
    void set_back_color(std::int32_t color);
    bool has_border() const { return m_border; }
    void set_border(bool border);
    std::int16_t border_style() const { return m_border_style; }
    bool set_border_style(std::int16_t style);
    Alignment alignment() const { return m_alignment; }
    bool set_alignment(Alignment alignment);

    // ---- where it stands ----
    // The window that holds the control (through user objects and tab pages), or null.
    Window* window() const;
    // Controls held by this one (a user object's, a tab's pages), in creation order.
    std::vector<Control*> controls() const;
    // Visible itself, and every object that holds it shown (a tab page only while selected), in
    // a window that is visible.
    bool is_effectively_visible() const;
    // Enabled itself and every object that holds it enabled.
    bool is_effectively_enabled() const;
    // A person can act on it now: effectively visible and enabled, in an open window that no
    // modal window blocks.
    bool accepts_input() const;
    // Shown as far as this object goes: visible (a tab page: also selected).
    virtual bool is_shown() const { return is_visible(); }

    // ---- focus ----
    // The kinds a person can put the focus on (buttons, edits, lists, check and radio boxes).
    virtual bool takes_focus() const { return false; }
    // Holds controls that Tab reaches inside it (a user object, a tab).
    virtual bool holds_controls() const { return false; }
    bool has_focus() const;
    // SetFocus: 1, or -1 when the control cannot take the focus now.
    std::int32_t set_focus();
    // "Move on as Tab": the focus goes to the next control in tab order. A grid moves to its next
    // column instead.
    virtual void send_tab();

    // ---- front-to-back order among the objects of the same holder ----
    std::int64_t z_order() const { return m_z; }
    // BringToTop / SetPosition(ToTop!): in front of its siblings.
    std::int32_t bring_to_top();
    std::int32_t send_to_bottom();

    // ---- pointer ----
    // The pointer position relative to the control's top-left corner, in layout units.
    std::int32_t pointer_x() const;
    std::int32_t pointer_y() const;
    // The object under the pointer at x, y (relative to the control); nothing by default.
    virtual std::optional<PointerTarget> object_at(std::int32_t x, std::int32_t y) const;
    // GetObjectAtPointer: "name" + tab + "row" of the object under the pointer, "" when none.
    std::string object_at_pointer() const;

    // ---- user events bound to notifications ----
    void bind_notification(Notification notification, std::string event);
    // The user event bound to the notification, or null.
    const std::string* bound_event(Notification notification) const;

    // ---- events (no behaviour of their own) ----
    virtual void constructor() {}
    virtual void destructor() {}
    virtual void clicked() {}
    virtual void doubleclicked() {}
    virtual void getfocus() {}
    virtual void losefocus() {}

    // ---- what a person does (front end and test driver) ----
    bool user_click();
    bool user_double_click();
    // The person puts the focus on the control (clicks into an edit, tabs to it).
    bool user_focus();

    static const PropertyTable& class_properties();
    const PropertyTable& properties() const override { return class_properties(); }

protected:
    // The control's own part of a click, after the focus moved: raises clicked. Check and radio
    // boxes change their state first.
    virtual void click_action();
    virtual void double_click_action();
    // Framework work as the focus leaves or arrives, before losefocus / getfocus run: an edit
    // commits its text (modified).
    virtual void leaving_focus() {}
    virtual void entering_focus() {}
    // Called after the position or size changed.
    virtual void geometry_changed() {}
    // The Enter key with the focus here: an edit commits its text. True when the control owns
    // Enter (a button, a multi-line edit), so the window's default button does not act.
    virtual bool key_enter() { return false; }
    // A key the focused control handles itself in place of the window's routing (a grid's Tab
    // moves between its columns); the window's routing runs the key-down event first, then
    // own_key, and nothing else.
    virtual bool handles_key(Key key, Modifiers modifiers) const {
        (void)key;
        (void)modifiers;
        return false;
    }
    virtual void own_key(Key key, Modifiers modifiers) {
        (void)key;
        (void)modifiers;
    }

    // Raises an event of the control by name (its window's script first).
    Value raise(std::string_view event, std::initializer_list<Value> args = {});

private:
    friend class Window;

    std::int32_t m_x{0};
    std::int32_t m_y{0};
    std::int32_t m_width{0};
    std::int32_t m_height{0};
    bool m_enabled{true};
    std::int16_t m_tab_order{0};
    std::string m_text;
    Font m_font{default_control_font()};
    std::int32_t m_text_color{33554432};
    std::int32_t m_back_color{67108864};
    bool m_border{false};
    std::int16_t m_border_style{0};
    Alignment m_alignment{Alignment::Left};
    std::int64_t m_z;
    std::map<Notification, std::string> m_bound;
};

// Creates a control of the C++ type T (registered with the library list), names it and makes it
// the last child of `holder` (a window, user object or tab page); its constructor event runs once
// it is in place, or with the whole window when the window is being created.
template <class T> T& add_control(Object& holder, std::string_view name) {
    T& control = static_cast<T&>(adopt_child(holder, detail::instantiate_held(typeid(T)), name));
    detail::start_constructors(control);
    return control;
}
// As add_control<T>, for a control of the class named `class_name`, answered as a T.
template <class T> T& add_control(Object& holder, std::string_view class_name, std::string_view name) {
    return create_child_as<T>(holder, class_name, name);
}

} // namespace rt
