// The locate dialog: the next row whose shown value holds the text, wrapping at the end.

#include "host/dialogs/w_dw_replace.h"

#include "runtime/controls/datawindow_control.h"
#include "runtime/core/text.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/message_box.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/drop_down_list_box.h"
#include "runtime/ui/single_line_edit.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/windows.h"

namespace host {
namespace {

// Whether `text` holds `pattern` starting at a character of its own (never inside a double-byte
// character).
bool contains(std::string_view text, std::string_view pattern) {
    // An empty pattern counts as held by any text. The dialog doesn't reach this case, because
    // cb_find_clicked refuses an empty text first; a direct caller of find_next_row gets the next
    // row whatever it shows.
    if (pattern.empty())
        return true;
    // The step is a whole character, so i never rests on the second byte of a double-byte one:
    // searching "A" passes over 丄 although its second byte is "A". The bound is written as a sum
    // because the sizes are unsigned, and text.size() - pattern.size() would wrap round when the
    // pattern is the longer one.
    for (std::size_t i = 0; i + pattern.size() <= text.size(); i += rt::gbk::char_length_at(text, i))
        if (text.compare(i, pattern.size(), pattern) == 0)
            return true;
    return false;
}

rt::StaticText& label(rt::Window& window, const char* name, const char* text, int y) {
    auto& st = rt::add_control<rt::StaticText>(window, name);
    st.set_text(text);
    st.move(40, y);
    st.resize(280, 64);
    st.set_alignment(rt::Alignment::Right);
    return st;
}

} // namespace

// Makes at most one lap over the rows and compares the engine's display text, not the stored item,
// so a column with a code table is searched by the text the person sees.
long find_next_row(rt::DataWindowControl& grid, int column, std::string_view text, long after) {
    const long rows = grid.row_count();
    if (rows < 1)
        return 0;
    // A start outside 0..rows is taken as 0, which makes row 1 the first one tried.
    if (after < 0 || after > rows)
        after = 0;
    for (long k = 1; k <= rows; ++k) {
        // Rows count from 1, so the remainder is taken on a 0-based number and 1 is added back.
        // With 4 rows and after = 2, k = 1..4 gives 3, 4, 1, 2: the start row comes last.
        const long row = (after + k - 1) % rows + 1;
        if (contains(grid.engine().display_text(row, column), text))
            return row;
    }
    return 0;
}

w_dw_replace::w_dw_replace() {
    dialogs::set_up_dialog(*this, "定位", 1700, 560);
    st_column = &label(*this, "st_column", "查找字段：", 60);
    ddlb_column = &rt::add_control<rt::DropDownListBox>(*this, "ddlb_column");
    ddlb_column->move(340, 46);
    ddlb_column->resize(800, 600);
    // The list must keep the order in which open() adds the entries, because cb_find_clicked uses
    // the selected position to index m_columns.
    ddlb_column->set_sorted(false);
    ddlb_column->set_vscroll(true);
    ddlb_column->set_tab_order(10);
    st_text = &label(*this, "st_text", "查找内容：", 180);
    sle_text = &rt::add_control<rt::SingleLineEdit>(*this, "sle_text");
    sle_text->move(340, 166);
    sle_text->resize(800, 88);
    sle_text->set_border(true);
    sle_text->set_tab_order(20);
    cb_find = &dialogs::add_button(*this, "cb_find", "查找下一个", 1200, 40, 420, 30);
    cb_find->set_default(true);
    cb_close = &dialogs::add_button(*this, "cb_close", "关闭", 1200, 160, 420, 40);
    cb_close->set_cancel(true);
}

// Without a grid the column list stays empty, and cb_find_clicked then answers each click with its
// first message.
void w_dw_replace::open() {
    rt::DataWindowControl* grid = take_grid("");
    if (grid == nullptr)
        return;
    m_columns = dialogs::grid_columns(*grid, true);
    // A 1-based list position: 0 when there are no columns, otherwise the first entry unless the
    // loop meets the grid's current column.
    std::int32_t chosen = m_columns.empty() ? 0 : 1;
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        ddlb_column->add_item(std::string_view(m_columns[i].header));
        if (m_columns[i].id == grid->current_column())
            chosen = static_cast<std::int32_t>(i + 1);
    }
    if (chosen > 0)
        ddlb_column->select_item(chosen);
}

void w_dw_replace::cb_find_clicked() {
    rt::DataWindowControl* grid = this->grid();
    const std::int32_t index = ddlb_column->selected_index();
    // Besides asking for a choice, this check guards what follows: the grid is dereferenced and
    // index - 1 must lie inside m_columns.
    if (grid == nullptr || index < 1 || static_cast<std::size_t>(index) > m_columns.size()) {
        rt::message_box("定位", "请选择查找字段", rt::Icon::Exclamation);
        return;
    }
    const std::string text = sle_text->text();
    if (text.empty()) {
        rt::message_box("定位", "请输入查找内容", rt::Icon::Exclamation);
        return;
    }
    const dialogs::GridColumn& column = m_columns[static_cast<std::size_t>(index - 1)];
    // The search starts from the grid's current row, which the previous hit moved, so repeated
    // clicks walk through the matches. If the current row is the only match, it is found again.
    const long row = find_next_row(*grid, column.id, text, grid->current_row());
    // Row numbers start at 1, so 0 can only mean that no row matched; the grid's current row and
    // column are left alone.
    if (row == 0) {
        dialogs::record(*this, grid, "not found", text);
        rt::message_box("定位", "没有找到“" + text + "”");
        return;
    }
    grid->scroll_to_row(row);
    grid->set_column(column.id);
    dialogs::record(*this, grid, "found", std::to_string(row));
}

void w_dw_replace::cb_close_clicked() {
    rt::close_with_return(*this, "");
}

// The closing is recorded here rather than in cb_close_clicked, which only sets the answer and
// closes the window.
void w_dw_replace::close() {
    dialogs::record(*this, grid(), "close");
}

void register_w_dw_replace(rt::Library& library) {
    // The part of each event name before the dot is the control name given in the constructor, so
    // the two have to be changed together.
    library.add_class<w_dw_replace>("w_dw_replace", "window")
        .event("cb_find.clicked", &w_dw_replace::cb_find_clicked)
        .event("cb_close.clicked", &w_dw_replace::cb_close_clicked);
}

} // namespace host
