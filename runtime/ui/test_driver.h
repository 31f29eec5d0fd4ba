#pragma once
// The test driver: a person at the headless front end. Each action goes through the same calls a
// front end makes (the controls' and windows' user_* functions), inside one turn of the event
// loop, so it raises exactly the events the person's action raises, a run-time error shows the
// system-error box, and events posted meanwhile run before the action returns.
//
// The driver fails loudly (DriverError) when the test asks for something a person cannot do:
// clicking a hidden or disabled control, typing into a control behind a modal window, choosing a
// separator. Message boxes, modal windows, pop-up menus and the choosers are answered from the
// headless front end's scripts, which the driver fills in.
//
//     rt::TestDriver driver;
//     driver.on_modal<w_pick>("w_pick", [&](w_pick& w) { driver.click(*w.cb_ok); });
//     driver.type(*win.sle_1, "TS001");
//     driver.press(rt::Key::Enter);
//     driver.click(*win.cb_find, {.ctrl = true});

#include "runtime/core/date_time.h"
#include "runtime/object/headless_front_end.h"
#include "runtime/ui/keys.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

class Control;
class DatePicker;
class DropDownListBox;
class EditControl;
class EditMask;
class GraphicObject;
class Menu;
class Tab;
class Window;

// A test asked for something a person cannot do. Like a gap in a front-end script, it goes through
// the event loop to the test.
class DriverError : public FrontEndScriptError {
public:
    using FrontEndScriptError::FrontEndScriptError;
};

class TestDriver {
public:
    // Works on the current runtime, whose front end must be the headless one; installs the
    // window toolkit when it is not there yet.
    TestDriver();

    // The current runtime's headless front end.
    HeadlessFrontEnd& front_end() const;

    // ---- windows ----
    // The open window of that class (its global reference); DriverError when none is open.
    Window& window(std::string_view window_class);
    template <class W> W& window_as(std::string_view window_class) {
        W* w = dynamic_cast<W*>(&window(window_class));
        if (w == nullptr)
            throw DriverError("the open window is not of the expected C++ type");
        return *w;
    }
    // The window that has the focus now; DriverError when none.
    Window& active_window();
    // Opens a window as a menu command would (inside a turn of the loop).
    void open(std::string_view window_class);

    // ---- pointer and keys ----
    // Puts the pointer at x, y of a window's work space or of a control.
    void point_at(const Window& window, std::int32_t x, std::int32_t y);
    void point_at(const Control& control, std::int32_t x, std::int32_t y);

    // A key press in the active window (or the one given), with the modifiers held.
    void press(Key key, Modifiers modifiers = {});
    void press(Window& window, Key key, Modifiers modifiers = {});

    // ---- controls ----
    void click(Control& control, Modifiers modifiers = {});
    // The pointer at x, y of the control, then the click.
    void click_at(Control& control, std::int32_t x, std::int32_t y, Modifiers modifiers = {});
    // A double click: the first click, then the double click.
    void double_click(Control& control, Modifiers modifiers = {});
    void double_click_at(Control& control, std::int32_t x, std::int32_t y);
    // Focus by mouse (clicking into the control).
    void focus(Control& control);
    // Types `text` over the edit's content (the focus comes there first). The change is
    // committed (modified) when the focus leaves or Enter is pressed.
    void type(EditControl& edit, std::string_view text);
    void spin(EditMask& mask, int steps);
    void pick(DropDownListBox& list, std::int32_t index);
    void pick(DropDownListBox& list, std::string_view entry);
    void pick(DatePicker& picker, std::optional<Date> date);
    void select_tab(Tab& tab, std::int16_t index);
    // A menu bar item chosen.
    void choose(Menu& item);
    // The window's close box.
    void close_box(Window& window);

    // ---- what the front end answers ----
    void answer(int button) { front_end().answer(button); }
    void answer(ScriptedAnswer answer) { front_end().answer(std::move(answer)); }
    // What the person does with the next modal window of that class; the script must close it.
    void on_modal(std::string_view window_class, std::function<void(Window&)> script);
    template <class W> void on_modal(std::string_view window_class, std::function<void(W&)> script) {
        on_modal(window_class, [script = std::move(script)](Window& w) {
            W* typed = dynamic_cast<W*>(&w);
            if (typed == nullptr)
                throw DriverError("the modal window is not of the expected C++ type");
            script(*typed);
        });
    }
    void choose_popup(std::string item_name) { front_end().choose_popup(std::move(item_name)); }
    void dismiss_popup() { front_end().dismiss_popup(); }
    void answer_color(std::int32_t color) { front_end().answer_color(color); }
    void cancel_color() { front_end().cancel_color(); }

private:
    // One turn of the loop for a person's action.
    void deliver(std::string_view what, const std::function<void()>& action);
    void check_reachable(const Control& control, std::string_view action) const;
    void check_reachable(const Window& window, std::string_view action) const;
};

} // namespace rt
