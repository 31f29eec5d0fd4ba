#pragma once
// w_set_dwcolumn: which columns a grid shows. Opened with the grid as its object parameter; dw_columns
// lists every column of the grid's detail band under its header text, in display order, with a
// check box that is ticked for the columns shown. 确定 shows the ticked columns and hides the
// others, each with its header text (only the columns whose state changed are touched, so a
// visibility expression of a column left ticked stays). 取消, Esc and the close box change nothing.

#include "host/dialogs/grid_dialog_support.h"

namespace rt {
class CommandButton;
class DataWindowControl;
} // namespace rt

namespace host {

class w_set_dwcolumn : public dialogs::GridDialog {
public:
    w_set_dwcolumn();

    rt::DataWindowControl* dw_columns;
    rt::CommandButton* cb_ok;
    rt::CommandButton* cb_cancel;

    void open() override;
    void close() override;
    void cb_ok_clicked();
    void cb_cancel_clicked();
};

void register_w_set_dwcolumn(rt::Library& library);

} // namespace host
