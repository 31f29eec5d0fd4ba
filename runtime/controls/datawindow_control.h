#pragma once
// The DataWindow control ("datawindow"): a control that shows one DataWindow engine. The engine
// is the model (definition, rows, buffers, statuses, current row and column, selection, the
// pending edit); the control keeps only what the person sees of it (the first row shown, the
// horizontal scroll, column widths a person dragged, redraw) and turns the engine's events and a
// person's input into the control's events, which run by name like every control event (the
// window's "dw_1.clicked" first).
//
// Events and their results (0 is the default of each):
//   clicked, doubleclicked, rbuttondown (xpos, ypos, row, dwo): row 0 and the header text as dwo
//     for a click on the header; clicked answering 1 keeps the current row and column where they
//     are. A click on a button object raises buttonclicked (row, 0, dwo) after clicked.
//   itemchanged (row, dwo, data): 0 accepts, 1 rejects (itemerror follows), 2 rejects silently.
//   itemerror (row, dwo, data): 0 the engine's message, 1 drops the value silently, 2 accepts it.
//   itemfocuschanged (row, dwo); rowfocuschanging (currentrow, newrow): 1 keeps the row;
//   rowfocuschanged (currentrow), whenever the current row changes.
//   retrievestart: 1 does not retrieve, 2 appends; retrieveend (rowcount); updatestart: 1 does
//   not update; updateend (inserted, updated, deleted).
//   dberror (sqldbcode, sqlerrtext, sqlsyntax, buffer, row): 1 suppresses the engine's own
//   message box.
// Notifications a class binds its user events to (Control::bind_notification):
//   EnterKey: the Enter key in the grid; 1 suppresses the grid's own Enter (accept the edit and
//     go to the next row).
//   DropDown: the person opens the drop-down of the current cell.
//   LButtonUp (xpos, ypos, row, dwo): the left button released over the grid, after the click's
//     own events (clicked, the move of the current row, buttonclicked; doubleclicked for the
//     second press of a double click). The result is not read.
//   MouseMove (xpos, ypos, row, dwo): the pointer moved over the grid. The result is not read.
//   Their arguments are as a click's: the pointer's place in the control, the row under it (0
//   outside the detail band) and the object under it.
//
// Input of a person (the front end and the test driver): a click or double click where the
// pointer is (Control::user_click), a right click, the pointer moving over the grid, typing into
// the current cell, keys in the grid, opening the current cell's drop-down, dragging over rows,
// dragging a column's width. The Ctrl and Shift keys held at a click are the input state's
// (KeyDown) while the click's events run.

#include "runtime/controls/datawindow_operations.h"
#include "runtime/controls/datawindow_view.h"
#include "runtime/controls/dw_object.h"
#include "runtime/paint/geometry.h"
#include "runtime/ui/control.h"
#include "runtime/ui/edit_control.h"
#include "runtime/ui/keys.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

class PrintJob;
class PrintSpooler;

class DataWindowControl : public Control, public DataWindowOperations {
public:
    DataWindowControl();
    ~DataWindowControl() override;

    dw::Engine& engine() { return m_engine; }
    const dw::Engine& engine() const { return m_engine; }
    dw::Engine* engine_or_null() const override { return &m_engine; }
    using DataWindowOperations::update;

    // ---- the DataWindow object ----
    // DataObject: a new definition, every row gone, the view back at its start. 1, or -1 when no
    // library holds an object of that name (nothing changes).
    int set_data_object(std::string_view name);
    // Describe and Modify of the definition, with the paths of the view besides:
    // DataWindow.FirstRowOnPage and LastRowOnPage (read), HorizontalScrollPosition,
    // HorizontalScrollPosition2, HorizontalScrollSplit and VerticalScrollPosition (read and
    // written), HorizontalScrollMaximum and VerticalScrollMaximum (read); "<object>.x" and
    // ".width" answer where a grid shows an object once a person has dragged a column's width.
    std::string describe(std::string_view paths) override;
    std::string modify(std::string_view commands) override;

    // ---- looks ----
    const std::string& title() const { return m_title; }
    void set_title(std::string_view title);
    bool has_vscroll_bar() const { return m_vscroll_bar; }
    void set_vscroll_bar(bool on);
    bool has_hscroll_bar() const { return m_hscroll_bar; }
    void set_hscroll_bar(bool on);
    bool has_hsplit_scroll() const { return m_hsplit_scroll; }
    void set_hsplit_scroll(bool on);
    bool has_live_scroll() const { return m_live_scroll; }
    void set_live_scroll(bool on);

    // ---- scrolling ----
    // The first row shown at the top (0 without rows) and the last row shown, at least in part.
    long first_row_on_page() const;
    long last_row_on_page();
    // ScrollToRow: the row (0 or less: the first; past the end: the last) becomes the current row
    // and is shown. 1; also without rows, where nothing happens.
    int scroll_to_row(long row);
    // ScrollNextPage / ScrollPriorPage / ScrollNextRow / ScrollPriorRow: the rows shown move by a
    // view's worth of rows (or one row), the row then at the top becomes current. Answers the row at
    // the top, or -1 without rows.
    long scroll_next_page();
    long scroll_prior_page();
    long scroll_next_row();
    long scroll_prior_row();
    int horizontal_scroll_position() const { return m_hscroll; }
    // A negative position is refused.
    bool set_horizontal_scroll_position(int position);
    // Where the second pane of a split grid begins (0: not split) and its own scroll.
    int horizontal_scroll_split() const { return m_hsplit; }
    bool set_horizontal_scroll_split(int position);
    int horizontal_scroll_position2() const { return m_hscroll2; }
    bool set_horizontal_scroll_position2(int position);
    // The widest scroll: the right edge of the widest band object less the control's width.
    int horizontal_scroll_maximum() const;
    // The right edge of the rightmost object shown (layout units).
    int content_width() const;
    // What the control shows now.
    ViewLayout view_layout();

    // ---- redraw ----
    // SetRedraw: while off, the front end is not told of changes; switching it on tells it once. 1.
    int set_redraw(bool on);
    bool is_redraw_on() const { return m_redraw; }

    // ---- objects as shown ----
    // The object's box in the definition moved and sized as the view shows it (the horizontal
    // scroll not taken off): a grid's columns dragged wider push those to their right along.
    dw::Box display_box(const dw::Object& object) const;
    // Where `object` is shown for `row` (row 0 for an object outside the detail band), in the
    // control's coordinates; nothing when it is not in view.
    std::optional<Rect> object_rect(std::string_view object, long row);
    // GetObjectAtPointer's answer for a point of the control: the object shown there and its row
    // (0 in the header, footer and summary).
    std::optional<PointerTarget> object_at(std::int32_t x, std::int32_t y) const override;

    // ---- printing ----
    // Print into an open job: every page of the rows, laid out for the job's paper. The number of
    // pages printed.
    long print(PrintJob& job);
    // Print: opens a job named after the print document name, prints and closes it. 1, or -1 when
    // no job could be opened.
    int print(PrintSpooler& spooler);
    // The same through the process's print spooler, so the job reaches the front end.
    int print();

    // ---- events (no behaviour of their own; see the header comment) ----
    using Control::clicked;
    using Control::doubleclicked;
    virtual std::int32_t clicked(std::int32_t xpos, std::int32_t ypos, std::int32_t row, DwObject* dwo);
    virtual std::int32_t doubleclicked(std::int32_t xpos, std::int32_t ypos, std::int32_t row, DwObject* dwo);
    virtual std::int32_t rbuttondown(std::int32_t xpos, std::int32_t ypos, std::int32_t row, DwObject* dwo);
    virtual std::int32_t buttonclicked(std::int32_t row, std::int32_t actionreturncode, DwObject* dwo);
    virtual std::int32_t itemchanged(std::int32_t row, DwObject* dwo, std::string data);
    virtual std::int32_t itemerror(std::int32_t row, DwObject* dwo, std::string data);
    virtual std::int32_t itemfocuschanged(std::int32_t row, DwObject* dwo);
    virtual std::int32_t rowfocuschanging(std::int32_t currentrow, std::int32_t newrow);
    virtual std::int32_t rowfocuschanged(std::int32_t currentrow);
    virtual std::int32_t retrievestart();
    virtual std::int32_t retrieveend(std::int32_t rowcount);
    virtual std::int32_t updatestart();
    virtual std::int32_t updateend(std::int32_t rowsinserted, std::int32_t rowsupdated, std::int32_t rowsdeleted);
    virtual std::int32_t dberror(std::int32_t sqldbcode, std::string sqlerrtext, std::string sqlsyntax,
                                 std::int32_t buffer, std::int32_t row);

    // ---- what a person does (front end and test driver) ----
    // A press of the right button where the pointer is: rbuttondown. The current row stays.
    bool user_right_click();
    // The pointer has moved to where the input state now has it (the front end or the driver put
    // it there): the user event bound to the mouse-move notification runs. False when the grid
    // takes no input now.
    bool user_mouse_move();
    // The current cell takes typing: a current row and column, the column editable (tab order,
    // not protected, not display only) and the DataWindow not read-only.
    bool can_type();
    // Types `text` over the current cell's content (the focus comes here first); the edit is
    // accepted when the person moves on (another cell, Tab, Enter) or leaves the grid. A column's
    // limit stops the typing, never inside a double-byte character, with a beep. False when the
    // cell takes no typing.
    bool user_type(std::string_view text);
    // The space bar on the focused grid: a current check box cell changes its state at once, as a
    // click on it does. False when the current cell is no check box that takes input.
    bool user_toggle_check();
    // The person pastes `text` into the current cell: as typing, but a text over the column's limit
    // is refused with a message and the cell keeps its text (false).
    bool user_paste(std::string_view text);
    // A key pressed while the grid has the focus, through the window's routing: Tab and
    // Shift+Tab move between the editable columns (handles_key / own_key, after the user event
    // bound to the key-down notification), and past the last cell (before the first) on to the
    // window's next (previous) control; Enter reaches the grid's Enter handling (key_enter).
    bool user_key(Key key, Modifiers modifiers = {});
    bool handles_key(Key key, Modifiers modifiers) const override;
    void own_key(Key key, Modifiers modifiers) override;
    // The current cell opens a drop-down: a drop-down list or DataWindow, or a drop-down calendar.
    bool has_drop_down();
    // The person opens the current cell's drop-down: the user event bound to the drop-down
    // notification runs. False when the cell has none.
    bool user_drop_down();
    // The person drags over rows first..last: with the engine's own mouse selection on
    // (DataWindow.Selected.Mouse), those rows become the selected ones. False when it is off.
    bool user_drag_select(long first, long last);
    // The person drags a grid column's right edge: the column (and its header text) shown
    // `width` wide. False outside grid style or for an object that is no column.
    bool user_resize_column(std::string_view column, int width);
    // The person moves the vertical scroll bar: `row` shown at the top. The current row stays.
    bool user_scroll(long row);

    bool takes_focus() const override { return true; }
    // Tab: the pending edit accepted, the next editable column current (the next row's first at the
    // end of a row); the last column of the last row keeps the cell where it is.
    void send_tab() override;

    static const PropertyTable& class_properties();
    const PropertyTable& properties() const override { return class_properties(); }

protected:
    void click_action() override;
    void double_click_action() override;
    void leaving_focus() override;
    bool key_enter() override;

private:
    class Adapter;
    friend class Adapter;

    bool take_input(std::string_view text, InputKind kind);

    // What lies under a point: the row of the band there and the object (null for none).
    struct Hit {
        long row = 0;
        const dw::Object* object = nullptr;
        bool in_band = false;
    };
    Hit hit_at(int x, int y) const;
    // The dwo of an event: the object, or the DataWindow itself.
    std::unique_ptr<DwObject> make_dwo(const dw::Object* object) const;
    std::unique_ptr<DwObject> column_dwo(int column) const;
    // Raises a mouse event (clicked, doubleclicked, rbuttondown) for the pointer's place.
    long raise_mouse_event(std::string_view event, const Hit& hit);
    // Triggers the user event bound to a pointer notification (LButtonUp, MouseMove) with the
    // pointer's place, when one is bound.
    void raise_pointer_notification(Notification notification);
    // The press of a left click: clicked, the current row and column moved unless clicked
    // answered 1, then buttonclicked on a button.
    void press_action();
    std::int32_t result_of(const Value& result) const;
    // Accepts the pending edit before the cursor moves: false when the cursor stays in the cell
    // (the edit is refused, and neither itemchanged 2 nor itemerror 3 let the focus move on).
    bool accept_for_move();
    // Moves on within the grid (Tab, Shift+Tab).
    struct Cell {
        long row;
        int column;
    };
    // Where Tab (backwards: Shift+Tab) pressed in `from` goes inside the grid: the next
    // (previous) editable column, the next row's first (the row before's last); none past the
    // last cell, before the first, or without a row or an editable column.
    std::optional<Cell> tab_target(Cell from, bool backwards) const;
    // A check box cell to its other state, accepted at once.
    void toggle_check(long row, const dw::ColumnObject& column);
    enum class TabMove { Moved, Stayed, PastTheEnd };
    // The edit accepted, then on to the cell after the one the Tab was pressed in, among the rows
    // as the accept left them (an itemchanged script that adds a blank last line has the Tab go
    // on into it rather than out of the grid); where such a script put the cursor, it stays.
    TabMove tab_within(bool backwards);
    // Brings the current row into view after it moved.
    void show_row(long row);
    void clamp_first_row();
    void reset_view();
    void view_changed(std::string_view what);
    bool is_view_path(std::string_view lower_path) const;
    std::string describe_view(std::string_view lower_path, bool& answered);
    std::string set_view_path(std::string_view lower_path, std::string_view value);

    mutable dw::Engine m_engine;
    std::unique_ptr<Adapter> m_adapter;

    std::string m_title;
    bool m_vscroll_bar{false};
    bool m_hscroll_bar{false};
    bool m_hsplit_scroll{false};
    bool m_live_scroll{false};

    long m_first_row{1};
    int m_hscroll{0};
    int m_hscroll2{0};
    int m_hsplit{0};
    std::map<std::string, int> m_widths; // column object (lower-case name) -> width a person dragged
    bool m_redraw{true};
    bool m_changed_while_off{false};
    bool m_refusal_lets_focus_move{false}; // what the last refused edit's events answered
};

} // namespace rt
