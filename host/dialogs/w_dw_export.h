#pragma once
// w_dw_export: writes a grid to a file as the person sees it. Opened with the grid as its object
// parameter; the person picks a format (CSV in UTF-8 with a byte-order mark, CSV in GBK, or an
// Excel workbook) and presses 导出, which asks for the file through the front end's file chooser.
// Written are the visible columns and computed fields of the rows in display order (a row number
// is none: the spreadsheet numbers its rows), their header texts as the first line, then
// every row of the primary buffer in its current filter and order with the texts the cells show
// (display formats, code-table texts). In CSV a field with a comma, quote or line break is
// quoted and its quotes doubled; in the workbook a numeric column's cells are numbers, all others
// text. A message then names the file written; a file that cannot be written is reported as a
// failure and the dialog stays open. A cancelled file chooser writes nothing; an export the person
// cancels while it runs writes nothing either, and the dialog stays open. 取消, Esc and the
// close box answer "".

#include "host/dialogs/grid_dialog_support.h"
#include "runtime/dw/definition.h"

#include <string>
#include <vector>

namespace rt {
class CommandButton;
class DataWindowControl;
class LongWork;
class RadioButton;
class StaticText;
} // namespace rt

namespace host {

enum class ExportKind { CsvUtf8, CsvGbk, Xlsx };

// The grid as shown: the header texts, then (when asked) one line of display texts per primary
// row; and for each column what a spreadsheet needs to show it alike: whether it holds numbers or
// dates (a column shown through a code table is text), its display format and its width. A
// computed field is numeric or a date by the value it gives in each row.
struct ExportTable {
    std::vector<std::string> headers;
    std::vector<bool> numeric;
    std::vector<int> columns; // the column's number; 0 for a computed field
    std::vector<const rt::dw::ComputeObject*> computes; // the computed field, or null for a column
    std::vector<rt::dw::ColumnTypeKind> kinds;
    std::vector<bool> looked_up;
    std::vector<std::string> formats; // the column's display format, "" for none
    std::vector<int> decimals;        // the declared places of a decimal column
    std::vector<int> widths;          // in the grid's units
    std::vector<std::vector<std::string>> rows;
};

// The spreadsheet number format that shows a column as the grid does: its own display format
// (UTF-8), else yyyy-mm-dd for dates, yyyy-mm-dd hh:mm:ss for datetimes, the declared places for
// decimals (0.00 for money); "" for the spreadsheet's general format.
std::string sheet_number_format(rt::dw::ColumnTypeKind kind, const std::string& dw_format, int decimals);
// The rows are counted as long work's progress when `work` is given; a cancel ends the rows there.
ExportTable export_table(rt::DataWindowControl& grid, bool with_rows = true, rt::LongWork* work = nullptr);

// The title a file of the grid is named after: its window's title, else its DataWindow object.
std::string document_title(rt::DataWindowControl& grid);

// Writes the grid to `path` (GBK, as the application writes paths), as long work the person may
// cancel. The file is written beside its place and put there only when complete: a failure or a
// cancel leaves no file (and a file already there as it was).
enum class ExportResult { Written, Failed, Cancelled };
ExportResult write_export(rt::DataWindowControl& grid, ExportKind kind, const std::string& path);

class w_dw_export : public dialogs::GridDialog {
public:
    w_dw_export();

    rt::StaticText* st_format;
    rt::RadioButton* rb_csv_utf8;
    rt::RadioButton* rb_csv_gbk;
    rt::RadioButton* rb_xlsx;
    rt::CommandButton* cb_ok;
    rt::CommandButton* cb_cancel;

    void open() override;
    void close() override;
    void cb_ok_clicked();
    void cb_cancel_clicked();
};

void register_w_dw_export(rt::Library& library);

} // namespace host
