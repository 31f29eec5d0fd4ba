// The visible-columns dialog: a check box per column, applied with Modify on 确定.

#include "host/dialogs/w_set_dwcolumn.h"

#include "host/dialogs/grid_dialog_support.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/core/format.h"
#include "runtime/object/class_registry.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/windows.h"

#include <tuple>

namespace host {
namespace {

// Only shown and header have a visible column in the detail band. The fields name and was_shown
// are carried as data for cb_ok_clicked: the first addresses the grid's column, the second tells
// whether the tick was changed. The check box stores 1 or 0, the same numbers open() writes.
const char* const k_columns_list = R"(table(column=(type=long name=shown dbname="shown" initial="1" )
 column=(type=char(100) name=header dbname="header" )
 column=(type=char(60) name=name dbname="name" )
 column=(type=long name=was_shown dbname="was_shown" ) )
text(band=header alignment="2" text="显示" border="0" color="0" x="9" y="8" height="56" width="160" name=shown_t )
text(band=header alignment="2" text="字段" border="0" color="0" x="179" y="8" height="56" width="900" name=header_t )
column(band=detail id=1 alignment="2" tabsequence=10 border="0" color="0" x="9" y="4" height="60" width="160" name=shown checkbox.text="" checkbox.on="1" checkbox.off="0" )
column(band=detail id=2 alignment="0" tabsequence=0 border="0" color="0" x="179" y="4" height="60" width="900" name=header edit.displayonly=yes )
)";

} // namespace

w_set_dwcolumn::w_set_dwcolumn() {
    dialogs::set_up_dialog(*this, "显示字段", 1300, 1500);
    dw_columns = &dialogs::add_list(*this, "dw_columns", 40, 40, 1180, 1140, 10, k_columns_list,
                                    "d_set_dwcolumn_list");
    // The helper returns both buttons together, and tie spreads them over the two members.
    std::tie(cb_ok, cb_cancel) = dialogs::add_answer_buttons(*this, "确定", 460, 860, 1240, 360, 20);
}

void w_set_dwcolumn::open() {
    rt::DataWindowControl* grid = take_grid("");
    if (grid == nullptr)
        return;
    // Hidden columns are asked for as well, otherwise a column once hidden could not be ticked
    // again.
    for (const dialogs::GridColumn& column : dialogs::grid_columns(*grid, false)) {
        const long row = dw_columns->insert_row(0);
        const std::int32_t shown = column.visible ? 1 : 0;
        dw_columns->set_item(row, "shown", rt::Value(shown));
        // Keeps the state at opening beside the editable one; the person can't change it, as it
        // isn't displayed.
        dw_columns->set_item(row, "was_shown", rt::Value(shown));
        dw_columns->set_item(row, "header", rt::Value(column.header));
        dw_columns->set_item(row, "name", rt::Value(column.name));
    }
    // Clears the change flags set by filling the list, so its rows don't count as edited.
    dw_columns->reset_update();
    if (dw_columns->row_count() > 0)
        dw_columns->scroll_to_row(1);
}

// Turns the ticks into one command string for the grid. The ticks live only in dw_columns until
// this point, so leaving the dialog any other way changes nothing in the grid.
void w_set_dwcolumn::cb_ok_clicked() {
    rt::DataWindowControl* grid = this->grid();
    if (grid == nullptr) {
        rt::close_with_return(*this, "");
        return;
    }
    // Takes over an edit still in progress; without it the last tick could be missing from the
    // items read below.
    dw_columns->accept_text();
    std::string commands;
    std::string hidden;
    for (long r = 1; r <= dw_columns->row_count(); ++r) {
        const std::string name = rt::string_of(dw_columns->item(r, "name"));
        const rt::Value shown_value = dw_columns->item(r, "shown");
        // A null tick counts as not shown.
        const bool shown = !shown_value.is_null() && rt::string_of(shown_value) == "1";
        // Stands before the check for unchanged rows, so the recorded list names each hidden
        // column, including those hidden before the dialog opened.
        if (!shown)
            hidden += (hidden.empty() ? "" : ",") + name;
        // Rows whose tick is as it was at opening add no command.
        if (shown == (rt::string_of(dw_columns->item(r, "was_shown")) == "1"))
            continue;
        const std::string flag = shown ? "1" : "0";
        // Unticking a column named cp adds "cp.visible=0 " and, if its heading exists,
        // "cp_t.visible=0 ". The space at the end separates the commands.
        commands += name + ".visible=" + flag + " ";
        // The heading is a separate object named after the column with _t added. The grid is asked
        // first, so modify isn't sent a command for a heading that isn't there.
        if (grid->describe(name + "_t.type") == "text")
            commands += name + "_t.visible=" + flag + " ";
    }
    // The changes go to the grid in a single call, and no call is made when nothing changed.
    if (!commands.empty())
        grid->modify(commands);
    // The answer is recorded before the window closes, because close() calls record_cancel on the
    // way out.
    record_answer("ok", hidden);
    rt::close_with_return(*this, "");
}

void w_set_dwcolumn::cb_cancel_clicked() {
    rt::close_with_return(*this, "");
}

void w_set_dwcolumn::close() {
    record_cancel();
}

void register_w_set_dwcolumn(rt::Library& library) {
    library.add_class<w_set_dwcolumn>("w_set_dwcolumn", "window")
        .event("cb_ok.clicked", &w_set_dwcolumn::cb_ok_clicked)
        .event("cb_cancel.clicked", &w_set_dwcolumn::cb_cancel_clicked);
}

} // namespace host
