// The sort dialog: columns by header text with their order, applied to the grid on 确定.

#include "host/dialogs/w_set_dwsort.h"

#include "host/dialogs/grid_dialog_support.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/core/format.h"
#include "runtime/core/text.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/message_box.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/drop_down_list_box.h"
#include "runtime/ui/radio_button.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/windows.h"

#include <sstream>
#include <tuple>

namespace host {
namespace {

// Only header and order_text have a column object and so are seen. name and dir travel unseen in
// each row, so sort_expression can build the criteria from the grid's own column names and A or D
// while the person reads header texts and 升序 or 降序.
const char* const k_sort_list = R"(table(column=(type=char(100) name=header dbname="header" )
 column=(type=char(8) name=order_text dbname="order_text" )
 column=(type=char(60) name=name dbname="name" )
 column=(type=char(1) name=dir dbname="dir" ) )
text(band=header alignment="2" text="排序字段" border="0" color="0" x="9" y="8" height="56" width="700" name=header_t )
text(band=header alignment="2" text="顺序" border="0" color="0" x="719" y="8" height="56" width="240" name=order_text_t )
column(band=detail id=1 alignment="0" tabsequence=0 border="0" color="0" x="9" y="4" height="60" width="700" name=header edit.displayonly=yes )
column(band=detail id=2 alignment="2" tabsequence=0 border="0" color="0" x="719" y="4" height="60" width="240" name=order_text edit.displayonly=yes )
)";

} // namespace

w_set_dwsort::w_set_dwsort() {
    dialogs::set_up_dialog(*this, "排序", 1900, 1400);
    st_column = &rt::add_control<rt::StaticText>(*this, "st_column");
    st_column->set_text("字段：");
    st_column->move(40, 60);
    st_column->resize(200, 64);
    ddlb_column = &rt::add_control<rt::DropDownListBox>(*this, "ddlb_column");
    ddlb_column->move(240, 46);
    ddlb_column->resize(700, 600);
    // The entries must keep the order open() adds them in, because cb_add_clicked turns an entry's
    // position into a column through m_choices. A sorted list would pair the positions with other
    // columns.
    ddlb_column->set_sorted(false);
    ddlb_column->set_vscroll(true);
    ddlb_column->set_tab_order(10);
    rb_asc = &rt::add_control<rt::RadioButton>(*this, "rb_asc");
    rb_asc->set_text("升序");
    rb_asc->move(980, 56);
    rb_asc->resize(240, 72);
    rb_asc->set_tab_order(20);
    rb_asc->set_checked(true);
    rb_desc = &rt::add_control<rt::RadioButton>(*this, "rb_desc");
    rb_desc->set_text("降序");
    rb_desc->move(1220, 56);
    rb_desc->resize(240, 72);
    rb_desc->set_tab_order(30);
    cb_add = &dialogs::add_button(*this, "cb_add", "添加", 1520, 40, 320, 40);
    dw_sort = &dialogs::add_list(*this, "dw_sort", 40, 180, 1420, 900, 50, k_sort_list, "d_set_dwsort_list");
    cb_delete = &dialogs::add_button(*this, "cb_delete", "删除", 1520, 180, 320, 60);
    std::tie(cb_ok, cb_cancel) = dialogs::add_answer_buttons(*this, "确定", 1100, 1500, 1140, 320, 70);
}

void w_set_dwsort::open() {
    rt::DataWindowControl* grid =
        take_grid("", [](rt::DataWindowControl& given) { return std::string(given.engine().sort_text()); });
    if (grid == nullptr)
        return;
    // Every column can stand in the present criteria; the person chooses among those shown.
    for (const dialogs::GridColumn& column : dialogs::grid_columns(*grid, false)) {
        // m_names and m_headers grow together, so one index serves both.
        m_names.push_back(column.name);
        m_headers.push_back(column.header);
        if (column.visible) {
            // Holds the index of the column just pushed. If the first column is hidden and the
            // second shown, the list's entry 1 is m_choices[0] = 1.
            m_choices.push_back(m_names.size() - 1);
            ddlb_column->add_item(std::string_view(column.header));
        }
    }
    if (!m_choices.empty())
        ddlb_column->select_item(1);
    // The present criteria, where each names a listed column ("cp A, js_date D").
    std::string criteria = grid->engine().sort_text();
    std::size_t start = 0;
    // Splits at commas. "cp A, js_date D" has 15 characters: the comma at 4 gives "cp A", then
    // start = 5 gives " js_date D" up to the end, and start = 16 stops the loop. Empty criteria
    // make one pass whose empty name is skipped.
    while (start <= criteria.size()) {
        std::size_t comma = criteria.find(',', start);
        if (comma == std::string::npos)
            comma = criteria.size();
        std::istringstream term(criteria.substr(start, comma - start));
        std::string name, order, rest;
        // Reading by words drops the blanks around a term. A third word in rest shows that the
        // term is more than a name and an order, so it gets no line.
        term >> name >> order >> rest;
        if (!name.empty() && rest.empty()) {
            const std::string dir = rt::upper(order);
            // A term without an order counts as ascending: "id D, bz" gives bz the order A.
            if (dir.empty() || dir == "A" || dir == "D")
                add_line(name, dir != "D");
        }
        start = comma + 1;
    }
    // The lines loaded from the present criteria are not to count as changes.
    dw_sort->reset_update();
}

// Serves both open() and cb_add_clicked. The name is matched without regard to case and stored in
// the grid's own spelling; a name the grid does not list is ignored.
void w_set_dwsort::add_line(const std::string& name, bool ascending) {
    std::size_t index = 0;
    while (index < m_names.size() && rt::lower(m_names[index]) != rt::lower(name))
        ++index;
    if (index == m_names.size())
        return;
    long row = 0;
    // A column has at most one line. A line found here keeps its place, and with it its rank in
    // the sort, and only its order is rewritten below.
    for (long r = 1; r <= dw_sort->row_count() && row == 0; ++r)
        if (rt::string_of(dw_sort->item(r, "name")) == m_names[index])
            row = r;
    if (row == 0) {
        // Row 0 means after the last row, so a new column ranks below those already chosen.
        row = dw_sort->insert_row(0);
        dw_sort->set_item(row, "header", rt::Value(m_headers[index]));
        dw_sort->set_item(row, "name", rt::Value(m_names[index]));
    }
    dw_sort->set_item(row, "order_text", rt::Value(ascending ? "升序" : "降序"));
    dw_sort->set_item(row, "dir", rt::Value(ascending ? "A" : "D"));
    dw_sort->scroll_to_row(row);
}

// The order of the lines is the order of precedence: zt with D above sl with A gives "zt D, sl A".
// No lines give "".
std::string w_set_dwsort::sort_expression() {
    std::string expression;
    for (long r = 1; r <= dw_sort->row_count(); ++r) {
        if (!expression.empty())
            expression += ", ";
        expression += rt::string_of(dw_sort->item(r, "name")) + " " + rt::string_of(dw_sort->item(r, "dir"));
    }
    return expression;
}

void w_set_dwsort::cb_add_clicked() {
    const std::int32_t index = ddlb_column->selected_index();
    // The list counts from 1; a smaller index means that nothing is selected.
    if (index < 1 || static_cast<std::size_t>(index) > m_choices.size())
        return;
    // Entry 2 reads m_choices[1], which in turn is the index into m_names, hidden columns
    // included.
    add_line(m_names[m_choices[static_cast<std::size_t>(index - 1)]], !rb_desc->is_checked());
}

void w_set_dwsort::cb_delete_clicked() {
    const long row = dw_sort->current_row();
    // With no current line there is nothing to take away.
    if (row >= 1)
        dw_sort->rows_discard(row, row, rt::dw::Buffer::Primary);
}

void w_set_dwsort::cb_ok_clicked() {
    rt::DataWindowControl* grid = this->grid();
    if (grid == nullptr) {
        rt::close_with_return(*this, "");
        return;
    }
    const std::string expression = sort_expression();
    // The criteria are set before anything is sorted or recorded. When the grid refuses them, the
    // dialog stays open with its lines so the person can change them.
    if (grid->set_sort(expression) != 1) {
        rt::message_box("排序", "排序条件无效：" + expression, rt::Icon::StopSign);
        return;
    }
    // Empty criteria have been cleared by set_sort already; skipping the sort leaves the rows
    // where they stand.
    if (!expression.empty())
        grid->sort();
    // Recorded before the window closes, since close() asks record_cancel() whether the dialog
    // ended without an answer.
    record_answer("ok", expression);
    rt::close_with_return(*this, expression);
}

void w_set_dwsort::cb_cancel_clicked() {
    rt::close_with_return(*this, "");
}

void w_set_dwsort::close() {
    // Reached on each way out. 取消, Esc and the close box record no answer beforehand, so they are
    // logged as a cancel here and the result is "".
    if (record_cancel())
        rt::set_close_result("");
}

// The part before the dot must equal the control name given in the constructor, so that a click
// finds its handler.
void register_w_set_dwsort(rt::Library& library) {
    library.add_class<w_set_dwsort>("w_set_dwsort", "window")
        .event("cb_add.clicked", &w_set_dwsort::cb_add_clicked)
        .event("cb_delete.clicked", &w_set_dwsort::cb_delete_clicked)
        .event("cb_ok.clicked", &w_set_dwsort::cb_ok_clicked)
        .event("cb_cancel.clicked", &w_set_dwsort::cb_cancel_clicked);
}

} // namespace host
