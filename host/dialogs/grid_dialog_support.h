#pragma once
// What the service dialogs on a grid share: their frame (a fixed response window, its buttons and
// lists), the grid they were opened with, the grid's columns as the person sees them (header
// texts, display order, visibility, type), the small lists they show (DataWindow controls over
// external-source definitions), and the record of what each dialog was given and did, which
// headless runs read.

#include "runtime/core/object_ref.h"
#include "runtime/dw/definition.h"
#include "runtime/ui/window.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {
class CommandButton;
class DataWindowControl;
} // namespace rt

namespace host::dialogs {

// One column of a grid as the person sees it.
struct GridColumn {
    int id{0};          // the column's number in the table
    std::string name;   // as the definition names it
    std::string header; // "<name>_t", else the header text over it or its label on a form, else the name
    bool visible{true}; // the column object is not hidden ("0")
    rt::dw::ColumnTypeKind kind{rt::dw::ColumnTypeKind::Char};
    bool looked_up{false}; // shows its values through a code table or a drop-down DataWindow
};

// The columns that have a column object in the detail band, in display order (left to right;
// definition order where two stand at the same place); only the visible ones when asked.
std::vector<GridColumn> grid_columns(rt::DataWindowControl& grid, bool visible_only);

// The header text of a detail-band object at `box` (a column or a computed field): the text of
// the grid's "<name>_t" object, else the header text standing over it, else (on a form) the label
// left of it on its line, else the name.
std::string header_text(const rt::dw::Definition& definition, std::string_view name, const rt::dw::Box& box);

bool is_numeric(rt::dw::ColumnTypeKind kind);

// The grid the dialog was opened with (the message object's object parameter), or null.
rt::DataWindowControl* grid_parameter();

// Reads a list's definition; a fault of ours when it does not parse.
rt::dw::Definition list_definition(std::string_view syntax);

// Makes `dialog` a service dialog: a response window of a fixed size, centred, with no maximize or
// minimize box.
void set_up_dialog(rt::Window& dialog, std::string_view title, int width, int height);

// A button of a dialog, 100 high.
rt::CommandButton& add_button(rt::Window& dialog, std::string_view name, std::string_view text, int x, int y,
                              int width, int tab);

// The buttons that answer a dialog, side by side at `y`: cb_ok with `ok_text`, the default button,
// and cb_cancel, the one Esc presses, at tab stops `tab` and `tab` + 10. For std::tie(cb_ok, cb_cancel).
std::pair<rt::CommandButton*, rt::CommandButton*> add_answer_buttons(rt::Window& dialog,
                                                                     std::string_view ok_text, int ok_x,
                                                                     int cancel_x, int y, int width, int tab);

// A list of a dialog: a DataWindow control with a border and a vertical scroll bar showing
// `columns_and_objects`, the table and objects of an external-source definition whose bands every
// dialog's list shares (a header line, a detail line, no summary or footer).
rt::DataWindowControl& add_list(rt::Window& dialog, std::string_view name, int x, int y, int width,
                                int height, int tab, std::string_view columns_and_objects,
                                std::string_view data_object);

// What a dialog did, for headless runs: one entry per way out or action.
struct GridDialogRecord {
    std::string dialog;  // the dialog's class name
    std::string grid;    // the name of the grid it was given ("" for none)
    std::string action;  // "ok", "cancel", "export", "found", "not found", ...
    std::string detail;  // the sort or filter expression, the file, the row, ...
};
std::vector<GridDialogRecord>& grid_dialog_records();
void record(const rt::Window& dialog, const rt::DataWindowControl* grid, std::string action, std::string detail = {});

// A dialog on the grid of its object parameter. It holds the grid by a checked reference (the grid
// can close while the dialog is open) and records what it was given and each way out.
class GridDialog : public rt::Window {
protected:
    // Takes the grid parameter and records "open", with `open_detail` of the grid when given; without
    // a grid the dialog closes answering `no_grid_answer` and this is null.
    rt::DataWindowControl* take_grid(std::string_view no_grid_answer,
                                     std::string (*open_detail)(rt::DataWindowControl&) = nullptr);
    // The grid the dialog was given, null once it has closed.
    rt::DataWindowControl* grid() const;

    // Records the action that answered the dialog: its close records no cancel.
    void record_answer(std::string action, std::string detail);
    // For close(): records "cancel" when nothing answered the dialog, and says whether it did.
    bool record_cancel();

private:
    rt::ObjectRef m_grid;
    bool m_answered{false};
};

} // namespace host::dialogs
