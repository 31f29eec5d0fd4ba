#pragma once
// The database-error messages of grids: the message for a database error a grid reported, and,
// for a duplicate key or a missing key, the grid pointed at the row in question.

#include "runtime/controls/datawindow_control.h"
#include "runtime/dw/engine.h"

#include <cstdint>
#include <functional>

// What the grid's view does besides its engine: take the focus, scroll to a row (the control's
// SetFocus and ScrollToRow). Either may be empty where there is no view.
struct DbErrorView {
    std::function<void()> set_focus;
    std::function<void(long row)> scroll_to_row;
};

// Shows the message for `al_sqldbcode` (duplicate key 2627, connection 10005, missing key 515,
// network 10025, referenced data 547) and answers 1; any other code shows nothing and answers 0.
// After the box: for 2627 `al_row` becomes the only selected row and is scrolled to (no row
// stays selected when the error names no row); for 515 the grid takes the focus and `al_row`
// becomes current.
std::int32_t f_dw_dberror(std::int32_t al_sqldbcode, rt::dw::Engine& adw_dw, std::int32_t al_row,
                          const DbErrorView& view = {});

// The same on a DataWindow control, with its focus and scroll.
inline std::int32_t f_dw_dberror(std::int32_t al_sqldbcode, rt::DataWindowControl& adw_dw, std::int32_t al_row) {
    return f_dw_dberror(al_sqldbcode, adw_dw.engine(), al_row,
                        DbErrorView{[&adw_dw] { adw_dw.set_focus(); }, [&adw_dw](long row) { adw_dw.scroll_to_row(row); }});
}
