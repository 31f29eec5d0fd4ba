#pragma once
// Windows: main, child, pop-up and response (modal) windows with their properties, their
// controls, focus and tab order, key routing and events. A window class derives from Window,
// makes its controls in its C++ constructor (the window's create) and overrides the event methods
// it scripts; descendants extend an event by calling the base's method first.
//
// Windows are opened and closed through windows.h (open, close, close_with_return): the event
// methods below are the events and do not open or close anything themselves. Event order of an
// opening: the window's create (C++ constructor) and the constructor events of its controls,
// open, resize (with the work-space size), activate, then getfocus of the first control in tab
// order. A response window then runs modally until it closes.
//
// Key routing (user_key), defined once for every window:
//  1. The focused control's user event bound to the key-down notification runs with the key and
//     key flags; a result of 1 swallows the key.
//  2. A focused control that handles the key itself (Control::handles_key) does so; nothing
//     else runs.
//  3. Tab / Shift+Tab: the focused control commits its edit and the focus moves to the next /
//     previous control in tab order. Nothing else runs.
//  4. Enter: a focused edit commits its text (modified). With the focus on a button, the button
//     owns Enter (its key-down event decides); otherwise the window's default button is clicked,
//     when there is one that is visible and enabled.
//     Esc: the window's cancel button is clicked, when there is one that is visible and enabled.
//     Alt+letter: the visible, enabled button whose text marks that letter with "&" is clicked.
//  5. The window's key event runs (also after Enter and Esc), unless the window has closed.

#include "runtime/ui/control.h"
#include "runtime/ui/graphic_object.h"
#include "runtime/ui/keys.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class Menu;

enum class WindowType { Main = 0, Child = 1, Popup = 2, Response = 3 };
enum class WindowState { Normal = 0, Maximized = 1, Minimized = 2 };

class Window : public GraphicObject {
public:
    Window();
    ~Window() override;

    // ---- events (no behaviour of their own) ----
    virtual void open() {}
    // 1 refuses the close.
    virtual std::int32_t closequery() { return 0; }
    virtual void close() {}
    // The work space's new size; also raised once the window has opened.
    virtual std::int32_t resize(std::uint32_t sizetype, std::int16_t newwidth, std::int16_t newheight) {
        (void)sizetype;
        (void)newwidth;
        (void)newheight;
        return 0;
    }
    virtual void activate() {}
    virtual void deactivate() {}
    virtual std::int32_t key(std::int32_t key, std::uint32_t keyflags) {
        (void)key;
        (void)keyflags;
        return 0;
    }

    // ---- properties ----
    const std::string& title() const { return m_title; }
    void set_title(std::string_view title);
    // Position (of the top-left corner: on the screen, for a child window in its parent's work
    // space) and size, in layout units.
    std::int32_t x() const { return m_x; }
    std::int32_t y() const { return m_y; }
    std::int32_t width() const { return m_width; }
    std::int32_t height() const { return m_height; }
    void set_x(std::int32_t x);
    void set_y(std::int32_t y);
    bool set_width(std::int32_t width);
    bool set_height(std::int32_t height);
    // Move: 1. set_size (the window's Resize): 1, or -1 for a negative size. A size change of an
    // open window raises its resize event.
    std::int32_t move(std::int32_t x, std::int32_t y);
    std::int32_t set_size(std::int32_t width, std::int32_t height);

    bool is_enabled() const { return m_enabled; }
    void set_enabled(bool enabled);
    std::int32_t back_color() const { return m_back_color; }
    void set_back_color(std::int32_t color);
    // The icon's name ("AppIcon!", "None!", or a file).
    const std::string& icon() const { return m_icon; }
    void set_icon(std::string_view icon);
    WindowType window_type() const { return m_type; }
    // The kind is fixed once the window has opened.
    bool set_window_type(WindowType type);
    WindowState window_state() const { return m_state; }
    bool set_window_state(WindowState state);
    bool has_title_bar() const { return m_title_bar; }
    void set_title_bar(bool on);
    // The control menu carries the close box; without it the person cannot close the window.
    bool has_control_menu() const { return m_control_menu; }
    void set_control_menu(bool on);
    bool has_min_box() const { return m_min_box; }
    void set_min_box(bool on);
    bool has_max_box() const { return m_max_box; }
    void set_max_box(bool on);
    bool is_resizable() const { return m_resizable; }
    void set_resizable(bool on);
    bool has_border() const { return m_border; }
    void set_border(bool on);
    // Opens centred on the screen.
    bool is_centered() const { return m_center; }
    void set_centered(bool on);

    // The client area in layout units: the window less its border, title bar and menu bar.
    std::int32_t workspace_width() const;
    std::int32_t workspace_height() const;
    // The client area's top-left corner relative to the window's own.
    std::int32_t workspace_x() const;
    std::int32_t workspace_y() const;
    // The client area's top-left corner on the screen, in layout units.
    std::int32_t screen_x() const;
    std::int32_t screen_y() const;
    // The pointer relative to the work space, in layout units.
    std::int32_t pointer_x() const;
    std::int32_t pointer_y() const;

    // ---- relations ----
    // The window named as parent at opening (or the active window then), null for a main window
    // opened without one.
    Window* parent_window() const;
    // The window's menu bar, or null. change_menu makes one of the named menu class: 1 or -1.
    Menu* menu() const;
    std::int32_t change_menu(std::string_view menu_class);
    // The window's controls (Control[]) in creation order: an ancestor's before a descendant's.
    std::vector<Control*> controls() const;

    // ---- life ----
    // Open from the start of its open event until it is closed.
    bool is_open() const { return m_stage == Stage::Open || m_stage == Stage::Closing; }
    bool is_closing() const { return m_stage == Stage::Closing; }
    // A modal window opened after this one is open: the person cannot reach this one.
    bool is_blocked() const;

    // ---- focus ----
    Control* focused() const;
    // The controls Tab reaches, in order: tab order above 0, visible and enabled, by tab order
    // (then creation order) within each holder; user objects and the selected page of a tab
    // stand in the sequence with their own controls.
    std::vector<Control*> tab_sequence() const;
    // Moves the focus (null: no control), running the old control's leaving work and losefocus,
    // then the new one's getfocus. False when a script of the old control moved it elsewhere or
    // closed the window.
    bool move_focus(Control* to);
    // The next (previous) control in tab order after `from` (the focused one when null).
    void focus_next(Control* from, bool backwards = false);

    // ---- what a person does (front end and test driver) ----
    // A key press with the modifiers held, routed as the header says. False when the window
    // takes no input now.
    bool user_key(Key key, Modifiers modifiers = {});
    // The close box: closes the window (closequery may refuse). False without a control menu.
    bool user_close();
    bool user_move(std::int32_t x, std::int32_t y);
    bool user_resize(std::int32_t width, std::int32_t height);
    // The person brings the window to the front.
    bool user_activate();

    static const PropertyTable& class_properties();
    const PropertyTable& properties() const override { return class_properties(); }

protected:
    void visibility_changed() override;

private:
    friend struct WindowLife;
    enum class Stage { Created, Open, Closing, Closed };

    void size_changed();
    std::int32_t border_pixels() const;
    std::int32_t top_pixels() const;

    std::string m_title;
    std::int32_t m_x{0};
    std::int32_t m_y{0};
    std::int32_t m_width{0};
    std::int32_t m_height{0};
    bool m_enabled{true};
    std::int32_t m_back_color{67108864};
    std::string m_icon;
    WindowType m_type{WindowType::Main};
    WindowState m_state{WindowState::Normal};
    bool m_title_bar{true};
    bool m_control_menu{true};
    bool m_min_box{true};
    bool m_max_box{true};
    bool m_resizable{true};
    bool m_border{true};
    bool m_center{false};

    Stage m_stage{Stage::Created};
    std::uint64_t m_open_serial{0};
    ObjectRef m_parent_window;
    ObjectRef m_menu;
    ObjectRef m_focus;
};

} // namespace rt
