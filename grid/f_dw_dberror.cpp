// The messages a grid's database-error handling shows for the database errors it knows by
// number, with the selection, scroll and focus each of them leaves on the grid.

#include "grid/f_dw_dberror.h"

#include "runtime/object/message_box.h"

#include <string>

std::int32_t f_dw_dberror(std::int32_t al_sqldbcode, rt::dw::Engine& adw_dw, std::int32_t al_row,
                          const DbErrorView& view) {
    switch (al_sqldbcode) {
    case 2627:
        rt::message_box("警告!", "对不起，编码重复，请重新录入!", rt::Icon::StopSign);
        adw_dw.select_row(0, false);
        // An error that names no row (row 0) leaves no row selected: select_row(0) would mean
        // every row.
        if (al_row < 1)
            return 1;
        if (view.scroll_to_row)
            view.scroll_to_row(al_row);
        adw_dw.select_row(al_row, true);
        return 1;
    case 10005:
        rt::message_box("提示!", "数据库连接失败!");
        return 1;
    case 515:
        rt::message_box("提示:Primary!", "第 " + std::to_string(al_row) + " 行缺少编码!");
        if (view.set_focus)
            view.set_focus();
        adw_dw.set_row(al_row);
        return 1;
    case 10025:
        rt::message_box("提示!", "网络故障，请与数据库管理员联系!");
        return 1;
    case 547:
        rt::message_box("提示!", "此表中的数据已被用，不能被删除!");
        return 1;
    default:
        return 0;
    }
}
