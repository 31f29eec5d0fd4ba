#pragma once
// w_set_dwsort: the person's sort of a grid. Opened with the grid as its object parameter; it
// lists the grid's visible columns under their header texts in ddlb_column and the chosen sort
// columns in dw_sort, which starts with the grid's present criteria where they name columns
// (hidden ones included). 添加
// puts the chosen column with 升序 or 降序 at the end (a column already there only changes its
// order), 删除 takes dw_sort's current line away. 确定 sets the criteria ("cp A, js_date D") on
// the grid, sorts it and answers them as the string result; with no line it clears the criteria,
// keeps the order and answers "". 取消, Esc and the close box change nothing and answer "".

#include "host/dialogs/grid_dialog_support.h"

#include <string>
#include <vector>

namespace rt {
class CommandButton;
class DataWindowControl;
class DropDownListBox;
class RadioButton;
class StaticText;
} // namespace rt

namespace host {

class w_set_dwsort : public dialogs::GridDialog {
public:
    w_set_dwsort();

    rt::StaticText* st_column;
    rt::DropDownListBox* ddlb_column;
    rt::RadioButton* rb_asc;
    rt::RadioButton* rb_desc;
    rt::CommandButton* cb_add;
    rt::CommandButton* cb_delete;
    rt::DataWindowControl* dw_sort;
    rt::CommandButton* cb_ok;
    rt::CommandButton* cb_cancel;

    void open() override;
    void close() override;
    void cb_add_clicked();
    void cb_delete_clicked();
    void cb_ok_clicked();
    void cb_cancel_clicked();

    // The criteria of dw_sort's lines, "name A, name D".
    std::string sort_expression();

private:
    void add_line(const std::string& name, bool ascending);

    std::vector<std::string> m_names; // the grid's columns in display order, hidden ones too
    std::vector<std::string> m_headers;
    std::vector<std::size_t> m_choices; // ddlb_column's entries: the shown columns among them
};

void register_w_set_dwsort(rt::Library& library);

} // namespace host
