#pragma once
// w_set_dwfilter: the person's filter of a grid. Opened with the grid as its object parameter;
// the person builds a condition of lines, each a column (by header text), an operator (= <> > >=
// < <= 包含 like), a value and, from the second line on, 并且 or 或者 joining it to the lines
// before. 添加 checks the value against the column's type and adds the line; 删除 takes the
// current line away, 清空 every line. The value never enters the expression as typed: a text is a
// quoted string constant, a number is read and written back as a number, a date or time goes
// through date(), datetime() or time() of its quoted text, and a column with a code table takes
// the data value of a display text typed. An empty value asks for an empty (or null) text, or a
// null of the other types, with = and <>.
//
// 确定 first adds the line being built when its value is not empty, then sets the filter on the
// grid (no line: no filter) and filters it, and answers "". The filter stays in force for the
// grid's later retrievals. 取消, Esc and the close box change nothing and answer "N".

#include "host/dialogs/grid_dialog_support.h"

#include <optional>
#include <string>
#include <vector>

namespace rt {
class CommandButton;
class DataWindowControl;
class DropDownListBox;
class RadioButton;
class SingleLineEdit;
class StaticText;
} // namespace rt

namespace host {

// The condition of one line on the grid's column, or nothing (with the reason, GBK) when the value
// does not fit the column's type. `op` is one of the dialog's operators.
struct FilterCondition {
    std::optional<std::string> expression;
    std::string error;
};
FilterCondition filter_condition(rt::DataWindowControl& grid, const dialogs::GridColumn& column, std::string_view op,
                                 std::string_view value);

class w_set_dwfilter : public dialogs::GridDialog {
public:
    w_set_dwfilter();

    rt::StaticText* st_column;
    rt::DropDownListBox* ddlb_column;
    rt::DropDownListBox* ddlb_operator;
    rt::SingleLineEdit* sle_value;
    rt::RadioButton* rb_and;
    rt::RadioButton* rb_or;
    rt::CommandButton* cb_add;
    rt::CommandButton* cb_delete;
    rt::CommandButton* cb_clear;
    rt::DataWindowControl* dw_conditions;
    rt::CommandButton* cb_ok;
    rt::CommandButton* cb_cancel;

    void open() override;
    void close() override;
    void cb_add_clicked();
    void cb_delete_clicked();
    void cb_clear_clicked();
    void cb_ok_clicked();
    void cb_cancel_clicked();

    // The filter of the lines of dw_conditions.
    std::string filter_expression();

private:
    // Adds the line being built: false (after a message) when it cannot be added.
    bool add_line();

    std::vector<dialogs::GridColumn> m_columns;
};

void register_w_set_dwfilter(rt::Library& library);

} // namespace host
