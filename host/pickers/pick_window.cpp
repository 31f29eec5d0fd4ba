// The pickers' frame: its list and buttons, the search, and the answer on every way out.

#include "host/pickers/pick_window.h"

#include "host/pickers/pick_support.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/object/message_box.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/single_line_edit.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/windows.h"

namespace host {

// Builds a modal window whose control events lead into two virtual steps, search and answer. A
// search clears the old filter, reads the rows again and applies the text of search_filter, while
// OK and a double click go to answer, which the derived picker supplies. close_answering sets
// m_answered before closing, and close calls answer_nothing only while that flag is still false. A
// derived picker has to call bind_list before its first search, because refresh retrieves through
// the data object and transaction set there.
PickWindow::PickWindow(std::string_view title, std::int32_t width, std::int32_t height) {
    set_window_type(rt::WindowType::Response);
    set_title(title);
    set_centered(true);
    set_max_box(false);
    set_min_box(false);
    set_size(width, height);

    const std::int32_t inner = workspace_width();
    const std::int32_t bottom = workspace_height();
    dw_1 = &rt::add_control<rt::DataWindowControl>(*this, "dw_1");
    dw_1->move(20, list_top);
    // Leaves a margin of 20 on each side and 150 below; the buttons start 120 above the bottom, so
    // a gap of 30 stays between them and the list.
    dw_1->resize(inner - 40, bottom - list_top - 150);
    dw_1->set_vscroll_bar(true);
    dw_1->set_hscroll_bar(true);
    dw_1->set_border(true);
    dw_1->set_tab_order(100);

    cb_search = &rt::add_control<rt::CommandButton>(*this, "cb_search");
    cb_search->set_text("查询");
    cb_search->resize(300, 96);
    cb_search->move(inner - 340, line_y(0) - 8);
    cb_search->set_default(true);
    // next_tab hands out 10, 20 and so on, so eight search controls (up to 80) fit before this
    // button; a ninth would share its 90.
    cb_search->set_tab_order(90);

    cb_ok = &rt::add_control<rt::CommandButton>(*this, "cb_ok");
    cb_ok->set_text("确定");
    cb_ok->resize(300, 96);
    cb_ok->move(inner - 680, bottom - 120);
    cb_ok->set_tab_order(110);

    cb_cancel = &rt::add_control<rt::CommandButton>(*this, "cb_cancel");
    cb_cancel->set_text("取消");
    cb_cancel->resize(300, 96);
    cb_cancel->move(inner - 340, bottom - 120);
    cb_cancel->set_cancel(true);
    cb_cancel->set_tab_order(120);
}

rt::StaticText& PickWindow::add_label(std::string_view name, std::string_view text, std::int32_t x,
                                      std::int32_t width, int line) {
    auto& label = rt::add_control<rt::StaticText>(*this, name);
    label.set_text(text);
    label.set_alignment(rt::Alignment::Right);
    // Centres the 64-high label on the 88-high text box of the same line: (88 - 64) / 2 = 12.
    label.move(x, line_y(line) + 12);
    label.resize(width, 64);
    return label;
}

rt::SingleLineEdit& PickWindow::add_search_field(std::string_view name, std::string_view label, std::int32_t x,
                                                 std::int32_t label_width, std::int32_t edit_width, int line) {
    add_label(std::string("st_") + std::string(name), label, x, label_width, line);
    auto& edit = rt::add_control<rt::SingleLineEdit>(*this, std::string("sle_") + std::string(name));
    edit.move(x + label_width + 10, line_y(line));
    edit.resize(edit_width, 88);
    edit.set_border(true);
    edit.set_tab_order(next_tab());
    return edit;
}

std::int16_t PickWindow::next_tab() {
    // Adds before returning, so the first control gets 10, not 0.
    m_next_tab = static_cast<std::int16_t>(m_next_tab + 10);
    return m_next_tab;
}

bool PickWindow::bind_list(std::string_view data_object) {
    if (dw_1->set_data_object(data_object) != 1) {
        rt::message_box("提示", "找不到数据窗口对象: " + std::string(data_object));
        return false;
    }
    dw_1->modify("DataWindow.ReadOnly=yes");
    dw_1->set_trans_object(pick::sqlca());
    return true;
}

void PickWindow::refresh() {
    dw_1->retrieve();
}

void PickWindow::search() {
    // Rows a filter gives back would not keep the list's order: each search reads the rows afresh
    // without a filter, then filters them.
    dw_1->set_filter("");
    refresh();
    pick::apply_filter(*dw_1, search_filter());
}

void PickWindow::close() {
    if (!m_answered)
        answer_nothing();
}

void PickWindow::answer_nothing() {
    rt::set_close_result(std::string_view());
}

void PickWindow::close_answering(std::string_view answer) {
    // Must come before the closing call: close reads the flag and would otherwise replace the
    // answer with nothing.
    m_answered = true;
    rt::close_with_return(*this, answer);
}

void PickWindow::cb_search_clicked() {
    search();
}

void PickWindow::cb_ok_clicked() {
    answer();
}

void PickWindow::cb_cancel_clicked() {
    // m_answered stays false here, so close sets the empty answer.
    rt::close(*this);
}

std::int32_t PickWindow::dw_1_doubleclicked(std::int32_t xpos, std::int32_t ypos, std::int32_t row,
                                            rt::DwObject* dwo) {
    (void)xpos;
    (void)ypos;
    (void)dwo;
    // Rows count from 1, so a double click that hits no row is ignored instead of answering the
    // current one.
    if (row > 0 && row <= dw_1->row_count())
        row_double_clicked(row);
    return 0;
}

void PickWindow::row_double_clicked(long row) {
    // The clicked row is made current first, so that an answer read from the current row is the
    // right one.
    dw_1->set_row(row);
    answer();
}

} // namespace host
