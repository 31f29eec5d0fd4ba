#pragma once
// w_dw_replace: the locate dialog of a grid. Opened with the grid as its object parameter; the
// person picks a column by header text (the grid's current column at first, when it is listed)
// and types a text. 查找下一个 makes current, and scrolls to, the next row after the current one
// whose displayed value in that column contains the text, wrapping from the last row to the
// first; the dialog stays open for the next search. No data changes. A message says when no row
// holds the text. 关闭, Esc and the close box answer "".

#include "host/dialogs/grid_dialog_support.h"

#include <string_view>
#include <vector>

namespace rt {
class CommandButton;
class DataWindowControl;
class DropDownListBox;
class SingleLineEdit;
class StaticText;
} // namespace rt

namespace host {

// The next row after `after` (wrapping; `after` itself last) whose displayed value of `column`
// contains `text`, character by character; 0 when none.
long find_next_row(rt::DataWindowControl& grid, int column, std::string_view text, long after);

class w_dw_replace : public dialogs::GridDialog {
public:
    w_dw_replace();

    rt::StaticText* st_column;
    rt::DropDownListBox* ddlb_column;
    rt::StaticText* st_text;
    rt::SingleLineEdit* sle_text;
    rt::CommandButton* cb_find;
    rt::CommandButton* cb_close;

    void open() override;
    void close() override;
    void cb_find_clicked();
    void cb_close_clicked();

private:
    std::vector<dialogs::GridColumn> m_columns;
};

void register_w_dw_replace(rt::Library& library);

} // namespace host
