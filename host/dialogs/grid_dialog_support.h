#pragma once
// What the service dialogs on a grid share: the grid they were opened with, the grid's columns as
// the person sees them (header texts, display order, visibility, type), the small lists they show
// (DataWindow controls over external-source definitions), and the record of what each dialog was
// given and did, which headless runs read.

#include "runtime/dw/definition.h"

#include <string>
#include <string_view>
#include <vector>

namespace rt {
class DataWindowControl;
class Window;
} // namespace rt

namespace host::dialogs {

// One column of a grid as the person sees it.
struct GridColumn {
    int id{0};          // the column's number in the table
    std::string name;   // as the definition names it
    std::string header; // the header text object "<name>_t", else the name
    bool visible{true}; // the column object is not hidden ("0")
    rt::dw::ColumnTypeKind kind{rt::dw::ColumnTypeKind::Char};
    bool looked_up{false}; // shows its values through a code table or a drop-down DataWindow
};

// The columns that have a column object in the detail band, in display order (left to right;
// definition order where two stand at the same place); only the visible ones when asked.
std::vector<GridColumn> grid_columns(rt::DataWindowControl& grid, bool visible_only);

// The header text of a column: the text of the grid's "<column>_t" object, else the column name.
std::string header_text(const rt::dw::Definition& definition, std::string_view column);

bool is_numeric(rt::dw::ColumnTypeKind kind);

// The grid the dialog was opened with (the message object's object parameter), or null.
rt::DataWindowControl* grid_parameter();

// Reads a list's definition; a fault of ours when it does not parse.
rt::dw::Definition list_definition(std::string_view syntax);

// What a dialog did, for headless runs: one entry per way out or action.
struct GridDialogRecord {
    std::string dialog;  // the dialog's class name
    std::string grid;    // the name of the grid it was given ("" for none)
    std::string action;  // "ok", "cancel", "export", "found", "not found", ...
    std::string detail;  // the sort or filter expression, the file, the row, ...
};
std::vector<GridDialogRecord>& grid_dialog_records();
void record(const rt::Window& dialog, const rt::DataWindowControl* grid, std::string action, std::string detail = {});

} // namespace host::dialogs
