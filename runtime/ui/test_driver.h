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
//     driver.click_object(*win.dw_1, "cp", 3, {.shift = true});  // a grid's cell
//     driver.type_cell(*win.dw_1, "TS001");
//     driver.press_in(*win.dw_1, rt::Key::Tab);

#include "runtime/core/date_time.h"
#include "runtime/object/headless_front_end.h"
#include "runtime/paint/geometry.h"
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
    // Pastes `text` over the edit's content (a text over its limit is refused with a message).
    void paste(EditControl& edit, std::string_view text);
    void spin(EditMask& mask, int steps);
    void pick(DropDownListBox& list, std::int32_t index);
    void pick(DropDownListBox& list, std::string_view entry);
    void pick(DatePicker& picker, std::optional<Date> date);
    void select_tab(Tab& tab, std::int16_t index);
    // A menu bar item chosen.
    void choose(Menu& item);
    // The window's close box.
    void close_box(Window& window);

    // ---- grids and graphs ----
    // These take the DataWindow control (Grid) and the graph control (Graph) of runtime/controls,
    // which are made over this toolkit; the functions are templates so that the toolkit does not
    // depend on them.
    //
    // A click on an object a grid shows: a cell (the column's name and its row), a header text
    // ("cp_t", row 0), a button ("b_1" and its row). The pointer goes to the middle of the object
    // as the grid shows it, then the click with the modifiers held. DriverError when the grid does
    // not show that object there.
    template <class Grid>
    void click_object(Grid& grid, std::string_view object, std::int32_t row, Modifiers modifiers = {}) {
        point_at_object(grid, object, row, "click");
        click(grid, modifiers);
    }
    template <class Grid> void double_click_object(Grid& grid, std::string_view object, std::int32_t row) {
        point_at_object(grid, object, row, "double click");
        double_click(grid);
    }
    // A press of the right button on the object: rbuttondown.
    template <class Grid> void right_click_object(Grid& grid, std::string_view object, std::int32_t row) {
        point_at_object(grid, object, row, "right click");
        check_reachable(grid, "right click");
        deliver("rbuttondown", [&] { grid.user_right_click(); });
    }
    // Types over the grid's current cell; the edit is accepted when the person moves on or leaves.
    // DriverError when the cell takes no typing (no current cell, display only, protected,
    // read-only).
    template <class Grid> void type_cell(Grid& grid, std::string_view text) {
        check_reachable(grid, "type");
        if (!grid.can_type())
            throw DriverError("type: the current cell of " + name_of(grid) + " takes no typing");
        deliver("type", [&] { grid.user_type(text); });
    }
    // Pastes over the grid's current cell: as type_cell, but a text over the column's limit is
    // refused with a message and the cell keeps its text.
    template <class Grid> void paste_cell(Grid& grid, std::string_view text) {
        check_reachable(grid, "paste");
        if (!grid.can_type())
            throw DriverError("paste: the current cell of " + name_of(grid) + " takes no typing");
        deliver("paste", [&] { grid.user_paste(text); });
    }
    // A key pressed in the grid, which must have the focus: Tab moves between its columns, Enter
    // takes the grid's Enter handling, other keys the window's routing.
    template <class Grid> void press_in(Grid& grid, Key key, Modifiers modifiers = {}) {
        check_reachable(grid, "press");
        if (!grid.has_focus())
            throw DriverError("press: " + name_of(grid) + " does not have the focus");
        deliver("key", [&] { grid.user_key(key, modifiers); });
    }
    // Opens the drop-down of the grid's current cell. DriverError when the cell has none.
    template <class Grid> void drop_down(Grid& grid) {
        check_reachable(grid, "drop down");
        if (!grid.has_drop_down())
            throw DriverError("drop down: the current cell of " + name_of(grid) + " has no drop-down");
        deliver("dropdown", [&] { grid.user_drop_down(); });
    }
    // Drags the mouse over rows first..last of the grid.
    template <class Grid> void drag_rows(Grid& grid, long first, long last) {
        check_reachable(grid, "drag");
        deliver("drag", [&] { grid.user_drag_select(first, last); });
    }
    // Drags a grid column's right edge until the column is `width` wide.
    template <class Grid> void resize_column(Grid& grid, std::string_view column, int width) {
        check_reachable(grid, "resize column");
        bool done = false;
        deliver("resize", [&] { done = grid.user_resize_column(column, width); });
        if (!done)
            throw DriverError("resize column: " + name_of(grid) + " has no grid column " + text_of(column));
    }
    // A click on a data point of a graph. DriverError when the graph does not draw it.
    template <class Graph> void click_data_point(Graph& graph, int series, int point, Modifiers modifiers = {}) {
        std::optional<Point> spot = graph.data_point_spot(series, point);
        if (!spot)
            throw DriverError("click: " + name_of(graph) + " draws no data point " + std::to_string(series) + "/" +
                              std::to_string(point));
        point_at(graph, static_cast<std::int32_t>(spot->x), static_cast<std::int32_t>(spot->y));
        click(graph, modifiers);
    }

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
    // Names and texts for the driver's errors (UTF-8).
    static std::string name_of(const Object& object);
    static std::string text_of(std::string_view gbk);
    template <class Grid>
    void point_at_object(Grid& grid, std::string_view object, std::int32_t row, std::string_view action) {
        std::optional<Rect> box = grid.object_rect(object, row);
        if (!box)
            throw DriverError(std::string(action) + ": " + name_of(grid) + " does not show " + text_of(object) +
                              " in row " + std::to_string(row));
        point_at(grid, static_cast<std::int32_t>(box->x + box->width / 2),
                 static_cast<std::int32_t>(box->y + box->height / 2));
    }
};

} // namespace rt
