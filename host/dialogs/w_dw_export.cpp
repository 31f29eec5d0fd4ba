// The export dialog: the grid as shown, to CSV (UTF-8 with BOM or GBK) or to an Excel workbook.

#include "host/dialogs/w_dw_export.h"

#include "host/dialogs/grid_dialog_support.h"
#include "host/dialogs/save_file.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/core/convert.h"
#include "runtime/core/encoding.h"
#include "runtime/core/text.h"
#include "runtime/paint/units.h"
#include "runtime/dw/export.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/long_work.h"
#include "runtime/object/message_box.h"
#include "runtime/sys/files.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/radio_button.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <optional>
#include <tuple>

namespace host {
namespace {

// The format chosen last, kept beside the last folder.
constexpr std::string_view k_format = "LastExportFormat";

std::string csv_line(const std::vector<std::string>& fields) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The comma goes before each field but the first, so there is none at the end of the line.
        // Quoting is left to export_field.
        if (i > 0)
            out += ',';
        out += rt::dw::export_field(fields[i], rt::dw::ExportFormat::Csv);
    }
    return out + "\r\n";
}

std::string csv_text(const ExportTable& table) {
    std::string out = csv_line(table.headers);
    // Without columns, export_table still adds an empty vector for each grid row, and each would
    // become a blank line here.
    if (table.columns.empty())
        return out;
    for (const std::vector<std::string>& row : table.rows)
        out += csv_line(row);
    return out;
}

// What the workbook needs of one column: the cell format of its values.
struct SheetColumn {
    // Text also covers looked-up columns, whose shown text is exported instead of the stored code.
    // Computed has no fixed type: write_workbook decides cell by cell from the value.
    enum class Kind { Text, Number, Date, Computed } kind{Kind::Text};
    // Formats belong to the workbook, which frees them in workbook_close, so they must not be used
    // after that. Null means the default cell format.
    lxw_format* format{nullptr};
    lxw_format* date_format{nullptr}; // a computed field's dates
};

bool is_date_kind(rt::dw::ColumnTypeKind kind) {
    using K = rt::dw::ColumnTypeKind;
    return kind == K::Date || kind == K::DateTime || kind == K::Timestamp;
}

// A date or datetime the spreadsheet can hold (it counts days from 1900).
std::optional<lxw_datetime> sheet_datetime(const rt::Value& value) {
    rt::Date day;
    rt::Time time;
    if (value.type() == rt::ValueType::Date) {
        day = value.as<rt::Date>();
    } else if (value.type() == rt::ValueType::DateTime) {
        day = value.as<rt::DateTime>().date();
        time = value.as<rt::DateTime>().time();
    } else {
        return std::nullopt;
    }
    // Nothing is returned for a year outside 1900 to 9999, and the callers then write the date as
    // the text the grid shows.
    if (day.year() < 1900 || day.year() > 9999)
        return std::nullopt;
    return lxw_datetime{day.year(), day.month(), day.day(), time.hour(), time.minute(),
                        static_cast<double>(time.second())};
}

// The grid's width in its units as a spreadsheet column width (characters of the default font,
// about seven pixels each).
double sheet_width(int units) {
    const int pixels = rt::units_to_pixels(units, rt::Axis::Horizontal);
    // Five pixels are taken off as cell padding: 145 pixels give (145 - 5) / 7 = 20 characters.
    // The clamp keeps a column of width 0 readable at 4, and one of 705 pixels at 80 instead of
    // 100.
    return std::clamp((pixels - 5) / 7.0, 4.0, 80.0);
}

// The text a cell of the table's column `c` shows in `row`.
std::string cell_text(rt::DataWindowControl& grid, const ExportTable& table, std::size_t c, long row) {
    // The computed field must be tested first: its entry in table.columns is 0, a placeholder and
    // not a column id.
    if (const rt::dw::ComputeObject* compute = table.computes[c])
        return grid.engine().object_text(*compute, row);
    return grid.engine().display_text(row, table.columns[c]);
}

// The value a computed field gives in `row`; null when it cannot be evaluated.
rt::Value compute_value(rt::DataWindowControl& grid, const rt::dw::ComputeObject& compute, long row) {
    // An expression that throws gives null instead of ending the export; write_workbook then turns
    // to the field's shown text for that cell.
    try {
        return grid.engine().evaluate(compute.expression, row);
    } catch (const std::exception&) {
        return rt::Value();
    }
}


// The workbook of the grid's rows (the table gives the columns), written beside `path` and put in
// place when complete.
ExportResult write_workbook(rt::DataWindowControl& grid, const ExportTable& table, const std::string& path,
                            rt::LongWork& work) {
    const std::filesystem::path target = rt::host_path(path);
    // Writing beside the target leaves an existing file as it was until put_in_place, so a cancel
    // or a failure does not cost the person the old file.
    const std::filesystem::path partial = rt::partial_path(target);
    lxw_workbook* workbook = workbook_new(partial.string().c_str());
    if (workbook == nullptr)
        return ExportResult::Failed;
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    // From here on failures are gathered in ok instead of returning at once, because the workbook
    // has to reach workbook_close to be freed. Each later step tests ok first and is skipped after
    // a failure.
    bool ok = sheet != nullptr;
    lxw_format* header = workbook_add_format(workbook);
    format_set_bold(header);
    std::vector<SheetColumn> columns(table.columns.size());
    for (std::size_t c = 0; ok && c < table.columns.size(); ++c) {
        SheetColumn& column = columns[c];
        // Passing Char with 0 decimals makes sheet_number_format give "" unless the field has a
        // usable format of its own; "General" and "yyyy-mm-dd" then stand in. Two formats are
        // prepared because the value's type is known only per row.
        if (table.computes[c] != nullptr) {
            // Typed by each row's value: a number or a date in the field's own format.
            const std::string own = sheet_number_format(rt::dw::ColumnTypeKind::Char, table.formats[c], 0);
            column.kind = SheetColumn::Kind::Computed;
            column.format = workbook_add_format(workbook);
            format_set_num_format(column.format, own.empty() ? "General" : own.c_str());
            column.date_format = workbook_add_format(workbook);
            format_set_num_format(column.date_format, own.empty() ? "yyyy-mm-dd" : own.c_str());
        } else if (!table.looked_up[c] && table.numeric[c])
            column.kind = SheetColumn::Kind::Number;
        else if (!table.looked_up[c] && is_date_kind(table.kinds[c]))
            column.kind = SheetColumn::Kind::Date;
        const std::string number_format = sheet_number_format(table.kinds[c], table.formats[c], table.decimals[c]);
        // A number column for which sheet_number_format gives "" keeps a null format and so shows
        // in the spreadsheet's default way.
        if (column.kind != SheetColumn::Kind::Text && !number_format.empty()) {
            column.format = workbook_add_format(workbook);
            format_set_num_format(column.format, number_format.c_str());
        } else if (column.kind == SheetColumn::Kind::Text) {
            // Codes and phone numbers stay text, leading zeros and all.
            column.format = workbook_add_format(workbook);
            // "@" is the spreadsheet's text format, so a code such as 007 also stays text when
            // someone edits the cell later.
            format_set_num_format(column.format, "@");
        }
        // The null format leaves the column itself unformatted; formats are given with each cell
        // instead.
        ok = worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                  sheet_width(table.widths[c]), nullptr) == LXW_NO_ERROR;
    }
    for (std::size_t c = 0; ok && c < table.headers.size(); ++c)
        ok = worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), rt::gbk_to_utf8(table.headers[c]).c_str(),
                                    header) == LXW_NO_ERROR;
    const long rows = grid.row_count();
    // r counts from 0, grid rows from 1, and sheet rows from 0 with the headers in row 0. So r + 1
    // serves as both: for r = 0, grid row 1 goes to sheet row 1, just under the headers.
    for (long r = 0; ok && r < rows; ++r) {
        // A cancel leaves ok true, which is why work.cancelled() is tested separately after the
        // workbook is closed.
        if (!work.step(r, rows))
            break;
        const auto sheet_row = static_cast<lxw_row_t>(r + 1);
        for (std::size_t c = 0; ok && c < table.columns.size(); ++c) {
            const auto sheet_col = static_cast<lxw_col_t>(c);
            const SheetColumn& column = columns[c];
            if (column.kind == SheetColumn::Kind::Computed) {
                const rt::Value value = compute_value(grid, *table.computes[c], r + 1);
                // Numbers are tried first, then dates. A value that is neither, such as a string
                // or a null, falls through to the shown text below.
                if (!value.is_null() && value.is_numeric()) {
                    ok = worksheet_write_number(sheet, sheet_row, sheet_col, rt::to_double(value), column.format) ==
                         LXW_NO_ERROR;
                    continue;
                }
                if (std::optional<lxw_datetime> when = sheet_datetime(value)) {
                    ok = worksheet_write_datetime(sheet, sheet_row, sheet_col, &*when, column.date_format) ==
                         LXW_NO_ERROR;
                    continue;
                }
            } else if (column.kind != SheetColumn::Kind::Text) {
                // The stored value is written, not the shown text, so that the spreadsheet can
                // calculate and sort with it; the cell's format takes care of the look. A null
                // leaves the cell blank.
                const rt::Value value = grid.item(r + 1, table.columns[c]);
                if (value.is_null())
                    continue;
                if (column.kind == SheetColumn::Kind::Number) {
                    ok = worksheet_write_number(sheet, sheet_row, sheet_col, rt::to_double(value), column.format) ==
                         LXW_NO_ERROR;
                    continue;
                }
                // A date the sheet cannot hold, such as one in 1899, falls through and is written
                // as text.
                if (std::optional<lxw_datetime> when = sheet_datetime(value)) {
                    ok = worksheet_write_datetime(sheet, sheet_row, sheet_col, &*when, column.format) == LXW_NO_ERROR;
                    continue;
                }
            }
            // Reached by text columns, by computed values that are neither number nor date, and by
            // dates out of range. Only text columns pass their format here, as the others' formats
            // are meant for numbers and dates. An empty text writes no cell.
            const std::string text = cell_text(grid, table, c, r + 1);
            if (!text.empty())
                ok = worksheet_write_string(sheet, sheet_row, sheet_col, rt::gbk_to_utf8(text).c_str(),
                                            column.kind == SheetColumn::Kind::Text ? column.format : nullptr) ==
                     LXW_NO_ERROR;
        }
    }
    // Without columns, size() - 1 would wrap around to a huge column number.
    if (ok && !table.columns.empty()) {
        // Row 1, column 0 is the first cell that scrolls, so the header row stays in view. The
        // filter covers row 0 to row `rows` inclusive: with 50 grid rows that is 0 to 50, headers
        // included.
        worksheet_freeze_panes(sheet, 1, 0);
        ok = worksheet_autofilter(sheet, 0, 0, static_cast<lxw_row_t>(rows),
                                  static_cast<lxw_col_t>(table.columns.size() - 1)) == LXW_NO_ERROR;
    }
    // The workbook is written (or fails to be) only when it is closed.
    const bool closed = workbook_close(workbook) == LXW_NO_ERROR;
    // Tested only after the close, since the close is what creates the file that may need
    // removing. A cancel takes precedence over a failure, so the person gets no error message for
    // stopping the work.
    if (work.cancelled() || !ok || !closed) {
        // With an error code, remove does not throw when the partial file was never created.
        std::error_code ec;
        std::filesystem::remove(partial, ec);
        return work.cancelled() ? ExportResult::Cancelled : ExportResult::Failed;
    }
    return rt::put_in_place(partial, target) ? ExportResult::Written : ExportResult::Failed;
}

} // namespace

// Gives a spreadsheet number format in UTF-8, or "" when the type needs none, which the caller
// must handle. The field's own format comes first: "#,##0.00" is passed on as it is. A bracketed
// format not named here, like an empty one, falls back to the type.
std::string sheet_number_format(rt::dw::ColumnTypeKind kind, const std::string& dw_format, int decimals) {
    using K = rt::dw::ColumnTypeKind;
    const std::string format = rt::trim(dw_format);
    const bool general = format.empty() || rt::lower(format) == "[general]";
    if (!general) {
        if (rt::lower(format) == "[shortdate]")
            return "yyyy-mm-dd";
        if (rt::lower(format) == "[time]")
            return "hh:mm:ss";
        // The grid's picture formats read the same in a spreadsheet (#,##0.00, yyyy-mm-dd, ...).
        if (format.front() != '[')
            return rt::gbk_to_utf8(format);
    }
    // A Decimal with 2 decimals gives "0.00", and one with 0 gives "0". Text and the remaining
    // number types give "".
    switch (kind) {
    case K::Date: return "yyyy-mm-dd";
    case K::DateTime:
    case K::Timestamp: return "yyyy-mm-dd hh:mm:ss";
    case K::Decimal: return decimals > 0 ? "0." + std::string(static_cast<std::size_t>(decimals), '0') : "0";
    default: return "";
    }
}

std::string document_title(rt::DataWindowControl& grid) {
    // The trim serves the test alone: a title of blanks falls back to the data object's name,
    // while any other is returned untrimmed. proposed_file_name trims it again for the file name.
    if (rt::Window* window = grid.window(); window != nullptr && !rt::trim(window->title()).empty())
        return window->title();
    return grid.data_object();
}

namespace {

// A computed field of the rows that shows: a row number (getrow()) is none.
bool is_exported_compute(const rt::dw::Object& object) {
    // Only the literal value "0" counts as hidden.
    if (object.kind() != rt::dw::ObjectKind::Compute || object.band.kind != rt::dw::BandKind::Detail ||
        object.visible.value == "0")
        return false;
    // Blanks and case are dropped so that "GetRow( )" is recognized too. The whole expression must
    // match: "getrow() + 1" is still exported.
    std::string expression;
    for (const char c : static_cast<const rt::dw::ComputeObject&>(object).expression)
        if (c != ' ' && c != '\t')
            expression += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return expression != "getrow()";
}

} // namespace

ExportTable export_table(rt::DataWindowControl& grid, bool with_rows, rt::LongWork* work) {
    // All vectors but rows run in parallel, with one entry per exported field, so every branch
    // below must push to each of them. The entries in computes point into the grid's definition
    // and hold only while that definition does.
    ExportTable table;
    const rt::dw::Definition& definition = grid.engine().definition();
    // The columns and the computed fields as the grid shows them: left to right, and on a form
    // line by line (a field whose top is below the upper half of the line's first field starts
    // the next line).
    struct Placed {
        // Exactly one of column and compute is set. column points into the local `columns` vector,
        // which therefore must not change while `placed` is in use.
        const dialogs::GridColumn* column;
        const rt::dw::ComputeObject* compute;
        rt::dw::Box box;
        int line;
    };
    const std::vector<dialogs::GridColumn> columns = dialogs::grid_columns(grid, true);
    std::vector<Placed> placed;
    for (const dialogs::GridColumn& column : columns)
        placed.push_back({&column, nullptr, grid.display_box(*definition.column_object(column.id)), 0});
    for (const auto& object : definition.objects())
        if (is_exported_compute(*object))
            placed.push_back({nullptr, static_cast<const rt::dw::ComputeObject*>(object.get()),
                              grid.display_box(*object), 0});
    // The line scan below needs ascending tops. This sort and the one after it cannot be merged,
    // because "on the same line" depends on which field began the line, not on two fields alone.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.box.y < b.box.y; });
    int lines = -1;
    int line_top = 0;
    int line_height = 0;
    for (Placed& p : placed) {
        // If a line's first field has top 100 and height 80, the limit is 140: a top of 130 stays
        // on the line, and 140 starts the next. The limit stays with the first field, so a row of
        // slightly sinking fields does not drag it down.
        if (lines < 0 || p.box.y >= line_top + line_height / 2) {
            ++lines;
            line_top = p.box.y;
            line_height = p.box.height;
        }
        p.line = lines;
    }
    // Being stable, the sort leaves fields with the same line and x in their former order, with
    // columns ahead of computed fields of equal top.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.line != b.line ? a.line < b.line : a.box.x < b.box.x;
    });
    for (const Placed& p : placed) {
        if (p.compute != nullptr) {
            table.headers.push_back(dialogs::header_text(definition, p.compute->name, p.compute->box));
            // False even if the field yields numbers, as its type is not known here. Column 0 and
            // the kind Char are placeholders too; cell_text and write_workbook look at computes
            // before using them.
            table.numeric.push_back(false);
            table.columns.push_back(0);
            table.computes.push_back(p.compute);
            table.kinds.push_back(rt::dw::ColumnTypeKind::Char);
            table.looked_up.push_back(false);
            table.formats.push_back(p.compute->format.value_or(std::string()));
            table.widths.push_back(p.compute->box.width);
            table.decimals.push_back(0);
            continue;
        }
        const dialogs::GridColumn& column = *p.column;
        table.headers.push_back(column.header);
        // A looked-up column is not numeric even when its code is a number, because the export
        // shows the looked-up text.
        table.numeric.push_back(dialogs::is_numeric(column.kind) && !column.looked_up);
        table.columns.push_back(column.id);
        table.computes.push_back(nullptr);
        table.kinds.push_back(column.kind);
        table.looked_up.push_back(column.looked_up);
        const rt::dw::ColumnObject* object = definition.column_object(column.id);
        table.formats.push_back(object != nullptr && object->format ? *object->format : std::string());
        table.widths.push_back(object != nullptr ? object->box.width : 0);
        // Column ids start at 1 and the table's columns at 0, hence the - 1; at() throws for an id
        // outside the table.
        const rt::dw::TableColumn& declared = definition.table().columns.at(static_cast<std::size_t>(column.id - 1));
        table.decimals.push_back(declared.type.kind == rt::dw::ColumnTypeKind::Decimal ? declared.type.size : 0);
    }
    const long rows = with_rows ? grid.row_count() : 0;
    for (long row = 1; row <= rows; ++row) {
        // A cancel leaves the table with just the rows done so far, so the caller has to check the
        // work before using it, as write_export does.
        if (work != nullptr && !work->step(row - 1, rows))
            break;
        std::vector<std::string> line;
        for (std::size_t c = 0; c < table.columns.size(); ++c)
            line.push_back(cell_text(grid, table, c, row));
        table.rows.push_back(std::move(line));
    }
    return table;
}

ExportResult write_export(rt::DataWindowControl& grid, ExportKind kind, const std::string& path) {
    rt::LongWork work("正在导出", "行");
    // The workbook needs the columns alone: write_workbook reads the typed values from the grid
    // itself and steps through `work` as it goes. For CSV the texts are collected here first, and
    // that is where the steps are counted.
    if (kind == ExportKind::Xlsx)
        return write_workbook(grid, export_table(grid, false), path, work);
    const ExportTable table = export_table(grid, true, &work);
    // Nothing has been written to the path yet, so a cancel leaves an existing file untouched.
    if (work.cancelled())
        return ExportResult::Cancelled;
    const std::string text = csv_text(table);
    // The table's texts are GBK already, so the GBK file takes them unchanged. The UTF-8 file
    // starts with the byte order mark by which spreadsheets recognize the encoding.
    const bool written = rt::write_whole_file(
        rt::host_path(path), kind == ExportKind::CsvUtf8 ? "\xEF\xBB\xBF" + rt::gbk_to_utf8(text) : text);
    return written ? ExportResult::Written : ExportResult::Failed;
}

w_dw_export::w_dw_export() {
    dialogs::set_up_dialog(*this, "导出", 1500, 760);
    st_format = &rt::add_control<rt::StaticText>(*this, "st_format");
    st_format->set_text("导出格式：");
    st_format->move(60, 50);
    st_format->resize(600, 64);
    const char* names[] = {"rb_csv_utf8", "rb_csv_gbk", "rb_xlsx"};
    const char* texts[] = {"CSV 文件（UTF-8）", "CSV 文件（GBK）", "Excel 工作簿（xlsx）"};
    // The three arrays go together by index. This one holds the addresses of the members, so that
    // the loop can set them; the buttons stand at y 140, 240 and 340 with tab orders 10, 20 and
    // 30.
    rt::RadioButton** buttons[] = {&rb_csv_utf8, &rb_csv_gbk, &rb_xlsx};
    for (int i = 0; i < 3; ++i) {
        *buttons[i] = &rt::add_control<rt::RadioButton>(*this, names[i]);
        (*buttons[i])->set_text(texts[i]);
        (*buttons[i])->move(120, 140 + 100 * i);
        (*buttons[i])->resize(900, 72);
        (*buttons[i])->set_tab_order(static_cast<std::int16_t>(10 * (i + 1)));
    }
    std::tie(cb_ok, cb_cancel) = dialogs::add_answer_buttons(*this, "导出", 640, 1040, 500, 360, 40);
}

// The kept format is compared with the strings cb_ok_clicked stores, so both places must change
// together. A missing or unknown value checks the UTF-8 button, so one is checked from the start.
void w_dw_export::open() {
    take_grid("");
    // The format chosen last, as the folder is (UTF-8 CSV the first time).
    const std::string kept = kept_save_choice(k_format);
    (kept == "xlsx" ? rb_xlsx : kept == "csv-gbk" ? rb_csv_gbk : rb_csv_utf8)->set_checked(true);
}

void w_dw_export::cb_ok_clicked() {
    rt::DataWindowControl* grid = this->grid();
    if (grid == nullptr)
        return;
    const ExportKind kind = rb_xlsx->is_checked()      ? ExportKind::Xlsx
                            : rb_csv_gbk->is_checked() ? ExportKind::CsvGbk
                                                       : ExportKind::CsvUtf8;
    const bool xlsx = kind == ExportKind::Xlsx;
    const std::optional<std::string> chosen =
        ask_save_path("导出", document_title(*grid), xlsx ? "xlsx" : "csv",
                      xlsx ? "Excel 工作簿 (*.xlsx),*.xlsx" : "CSV 文件 (*.csv),*.csv");
    // The dialog stays open here, and likewise after a cancelled or failed export, so the person
    // can pick another file or format. Only a finished export or the cancel button's handler
    // closes it.
    if (!chosen) {
        dialogs::record(*this, grid, "no file");
        return;
    }
    const std::string& path = *chosen;
    // Stored before the export runs, so the choice is remembered even if the write fails or is
    // cancelled.
    keep_save_choice(k_format, xlsx ? "xlsx" : kind == ExportKind::CsvGbk ? "csv-gbk" : "csv-utf8");
    const ExportResult result = write_export(*grid, kind, path);
    // No message is shown, since the person stopped the work; the outcome is just recorded.
    if (result == ExportResult::Cancelled) {
        dialogs::record(*this, grid, "cancelled", path);
        return;
    }
    if (result == ExportResult::Failed) {
        dialogs::record(*this, grid, "failed", path);
        tell_file_not_written("导出", "导出", path);
        return;
    }
    // Recorded ahead of the closing call, because close() calls record_cancel().
    record_answer("export", path);
    tell_file_written("导出", "导出", path);
    rt::close_with_return(*this, "");
}

// Returns the same "" as a finished export, so the opener cannot tell from the answer whether a
// file was written.
void w_dw_export::cb_cancel_clicked() {
    rt::close_with_return(*this, "");
}

// cb_cancel_clicked records nothing itself; the cancel is recorded here.
void w_dw_export::close() {
    record_cancel();
}

void register_w_dw_export(rt::Library& library) {
    // The event names join a control's name and its event, so a renamed button needs a change here
    // as well.
    library.add_class<w_dw_export>("w_dw_export", "window")
        .event("cb_ok.clicked", &w_dw_export::cb_ok_clicked)
        .event("cb_cancel.clicked", &w_dw_export::cb_cancel_clicked);
}

} // namespace host
