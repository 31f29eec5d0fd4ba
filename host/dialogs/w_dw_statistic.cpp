// The statistics dialog: the row count of the grid and the figures of its numeric columns.

#include "host/dialogs/w_dw_statistic.h"

#include "host/dialogs/grid_dialog_support.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/core/convert.h"
#include "runtime/object/class_registry.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/drop_down_list_box.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/windows.h"

#include <string>

namespace host {
namespace {

// Every numeric column of the grid, one row each.
const char* const k_all_list = R"(table(column=(type=char(100) name=header dbname="header" )
 column=(type=long name=cnt dbname="cnt" )
 column=(type=char(40) name=total dbname="total" )
 column=(type=char(40) name=average dbname="average" )
 column=(type=char(40) name=minimum dbname="minimum" )
 column=(type=char(40) name=maximum dbname="maximum" ) )
text(band=header alignment="2" text="字段" border="0" color="0" x="9" y="8" height="56" width="420" name=header_t )
text(band=header alignment="2" text="个数" border="0" color="0" x="439" y="8" height="56" width="200" name=cnt_t )
text(band=header alignment="2" text="合计" border="0" color="0" x="649" y="8" height="56" width="340" name=total_t )
text(band=header alignment="2" text="平均" border="0" color="0" x="999" y="8" height="56" width="340" name=average_t )
text(band=header alignment="2" text="最小" border="0" color="0" x="1349" y="8" height="56" width="300" name=minimum_t )
text(band=header alignment="2" text="最大" border="0" color="0" x="1659" y="8" height="56" width="300" name=maximum_t )
column(band=detail id=1 alignment="0" tabsequence=0 border="0" color="0" x="9" y="4" height="60" width="420" name=header edit.displayonly=yes )
column(band=detail id=2 alignment="1" tabsequence=0 border="0" color="0" x="439" y="4" height="60" width="200" name=cnt edit.displayonly=yes )
column(band=detail id=3 alignment="1" tabsequence=0 border="0" color="0" x="649" y="4" height="60" width="340" name=total edit.displayonly=yes )
column(band=detail id=4 alignment="1" tabsequence=0 border="0" color="0" x="999" y="4" height="60" width="340" name=average edit.displayonly=yes )
column(band=detail id=5 alignment="1" tabsequence=0 border="0" color="0" x="1349" y="4" height="60" width="300" name=minimum edit.displayonly=yes )
column(band=detail id=6 alignment="1" tabsequence=0 border="0" color="0" x="1659" y="4" height="60" width="300" name=maximum edit.displayonly=yes )
)";

// An average keeps four places; the other figures are exact.
constexpr int k_average_places = 4;

// A missing figure becomes an empty text, so a column without values shows a blank and not a 0
// that could be taken for a real result.
std::string text_of(const std::optional<rt::Decimal>& value) {
    return value ? value->to_string() : std::string();
}

rt::StaticText& label(rt::Window& window, const char* name, const char* text, int x, int y, int width) {
    auto& st = rt::add_control<rt::StaticText>(window, name);
    st.set_text(text);
    st.move(x, y);
    st.resize(width, 64);
    return st;
}

} // namespace

// One pass over rows 1 to row_count, calculated in Decimal throughout so that no binary rounding
// creeps in. The column has to be numeric, since each non-null value goes through to_dec; open()
// selects the columns accordingly. Values 3, null and 2 give count 2, sum 5, average 2.5, minimum
// 2 and maximum 3.
ColumnFigures column_figures(rt::DataWindowControl& grid, int column) {
    ColumnFigures figures;
    const long rows = grid.row_count();
    for (long row = 1; row <= rows; ++row) {
        const rt::Value value = grid.item(row, column);
        // A null is left out altogether: counting it as 0 would lower the average and could become
        // the minimum.
        if (value.is_null())
            continue;
        const rt::Decimal number = rt::to_dec(value);
        ++figures.count;
        figures.sum = figures.sum + number;
        // The first value fills both empty optionals. Starting them at 0 instead would give a
        // column of negative values a maximum of 0.
        if (!figures.minimum || number < *figures.minimum)
            figures.minimum = number;
        if (!figures.maximum || number > *figures.maximum)
            figures.maximum = number;
    }
    // The check prevents a division by zero and leaves the average empty when there are no values.
    // Rounding comes last, on the quotient alone: 1 / 3 gives 0.3333. Normalizing keeps 5 / 2 as
    // 2.5 without trailing zeros.
    if (figures.count > 0)
        figures.average = (figures.sum / rt::Decimal(figures.count)).round(k_average_places).normalized();
    return figures;
}

// Builds the controls only. The labels created with an empty text get theirs from open() and
// show_column(), once the grid is known.
w_dw_statistic::w_dw_statistic() {
    dialogs::set_up_dialog(*this, "统计", 2100, 1500);
    st_rows = &label(*this, "st_rows", "", 40, 40, 1900);
    st_column = &label(*this, "st_column", "统计字段：", 40, 150, 300);
    st_column->set_alignment(rt::Alignment::Right);
    ddlb_column = &rt::add_control<rt::DropDownListBox>(*this, "ddlb_column");
    ddlb_column->move(360, 136);
    ddlb_column->resize(700, 500);
    // Sorting would break the link between list and m_columns, where entry n of the list belongs
    // to m_columns[n - 1].
    ddlb_column->set_sorted(false);
    ddlb_column->set_vscroll(true);
    ddlb_column->set_tab_order(10);
    st_count = &label(*this, "st_count", "", 40, 250, 900);
    st_sum = &label(*this, "st_sum", "", 40, 320, 900);
    st_average = &label(*this, "st_average", "", 40, 390, 900);
    st_minimum = &label(*this, "st_minimum", "", 1000, 250, 900);
    st_maximum = &label(*this, "st_maximum", "", 1000, 320, 900);
    dw_all = &dialogs::add_list(*this, "dw_all", 40, 480, 2000, 720, 20, k_all_list, "d_dw_statistic_all");
    cb_close = &dialogs::add_button(*this, "cb_close", "关闭", 1680, 1240, 360, 30);
    // The one button is both default and cancel, so Enter and Esc both close the dialog.
    cb_close->set_default(true);
    cb_close->set_cancel(true);
}

// Fills the dialog in one go: the row count, then a list entry and a dw_all row for each column
// that qualifies, and last the labels for the first of them.
void w_dw_statistic::open() {
    rt::DataWindowControl* grid = take_grid("");
    if (grid == nullptr)
        return;
    st_rows->set_text("记录总数：" + std::to_string(grid->row_count()) + " 条");
    for (const dialogs::GridColumn& column : dialogs::grid_columns(*grid, true)) {
        // A looked-up column holds codes behind the texts it shows, and a sum or average of codes
        // would mean nothing.
        if (!dialogs::is_numeric(column.kind) || column.looked_up)
            continue;
        // The id and the list entry are added together, which keeps their positions in step for
        // show_column.
        m_columns.push_back(column.id);
        ddlb_column->add_item(std::string_view(column.header));
        const ColumnFigures figures = column_figures(*grid, column.id);
        // Row 0 asks for the new row at the end, so dw_all follows the same order as the drop-down
        // list.
        const long row = dw_all->insert_row(0);
        dw_all->set_item(row, "header", rt::Value(column.header));
        dw_all->set_item(row, "cnt", rt::Value(static_cast<std::int32_t>(figures.count)));
        // The list declares the figures as char columns, so they are stored as the decimal's own
        // text and keep all their digits.
        dw_all->set_item(row, "total", rt::Value(figures.sum.to_string()));
        dw_all->set_item(row, "average", rt::Value(text_of(figures.average)));
        dw_all->set_item(row, "minimum", rt::Value(text_of(figures.minimum)));
        dw_all->set_item(row, "maximum", rt::Value(text_of(figures.maximum)));
    }
    // Clears the change flags left by the inserts and set_item calls, so the filled list doesn't
    // count as edited.
    dw_all->reset_update();
    // With no column to figure, the count label carries the notice, the other figure labels stay
    // blank and the drop-down list is disabled.
    if (m_columns.empty()) {
        ddlb_column->set_enabled(false);
        st_count->set_text("没有可统计的数值字段");
        return;
    }
    // The figures are shown by a direct call, so the first display doesn't depend on select_item
    // raising selectionchanged. Entry 1 of the list is index 0 here.
    ddlb_column->select_item(1);
    show_column(0);
}

// Works the figures out again from the grid rather than reading them back from dw_all. A missing
// grid or an index past the end leaves the labels as they are.
void w_dw_statistic::show_column(std::size_t index) {
    rt::DataWindowControl* grid = this->grid();
    if (grid == nullptr || index >= m_columns.size())
        return;
    const ColumnFigures figures = column_figures(*grid, m_columns[index]);
    st_count->set_text("个数：" + std::to_string(figures.count));
    st_sum->set_text("合计：" + figures.sum.to_string());
    st_average->set_text("平均：" + text_of(figures.average));
    st_minimum->set_text("最小：" + text_of(figures.minimum));
    st_maximum->set_text("最大：" + text_of(figures.maximum));
}

void w_dw_statistic::ddlb_column_selectionchanged(std::int16_t index) {
    // The event counts entries from 1 while show_column counts from 0. A number below 1 is stopped
    // before the subtraction, since a negative result would turn into a huge size_t.
    if (index >= 1)
        show_column(static_cast<std::size_t>(index - 1));
}

void w_dw_statistic::cb_close_clicked() {
    rt::close_with_return(*this, "");
}

// Only the closing is recorded; the dialog makes no change to the grid that would need an entry.
void w_dw_statistic::close() {
    dialogs::record(*this, grid(), "close");
}

// The control names before the dots must match those given in the constructor.
void register_w_dw_statistic(rt::Library& library) {
    library.add_class<w_dw_statistic>("w_dw_statistic", "window")
        .event("ddlb_column.selectionchanged", &w_dw_statistic::ddlb_column_selectionchanged)
        .event("cb_close.clicked", &w_dw_statistic::cb_close_clicked);
}

} // namespace host
