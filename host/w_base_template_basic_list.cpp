// The list template: its toolbar and list at their default places, the toolbar's buttons, the
// Insert key of its add command, the row highlight of ib_rowmove, and the empty command scripts
// its descendant extends.

#include "host/w_base_template_basic_list.h"

#include "runtime/object/class_registry.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/windows.h"

namespace host {

// Builds a window with a button bar above a list and turns its buttons and keys into named events.
// The constructor makes both controls and keeps plain pointers to them; the bar's constructor
// script then fills the bar and names this window as the receiver of its events. Apart from
// closing, the commands carry no work of their own here, so a button press has an effect only
// where a descendant gives the event a body.
w_base_template_basic_list::w_base_template_basic_list() {
    set_size(5207, 2736);
    dw_toolbar = &rt::add_control<qmx_vo_toolbar>(*this, "dw_toolbar");
    dw_toolbar->move(0, 0);
    dw_toolbar->resize(5150, 180);
    dw_main = &rt::add_control<u_dw>(*this, "dw_main");
    dw_main->move(9, 188);
    dw_main->resize(5140, 2420);
    dw_main->set_tab_order(10);
}

// The order of the calls fixes the button numbers, and a descendant addresses buttons by number.
// The calls without arguments take none, so 查询 is 5 although it is the sixth call; a button added
// in the middle shifts all later numbers.
void w_base_template_basic_list::dw_toolbar_constructor() {
    dw_toolbar->of_add("pics\\wtb_new.bmp", "增加", "ue_add", "增加");
    dw_toolbar->of_add("pics\\wtb_other.bmp", "修改", "ue_modify", "修改");
    dw_toolbar->of_add("pics\\wtb_del.bmp", "删除", "ue_del", "删除");
    dw_toolbar->of_add("pics\\wtb_save.bmp", "保存", "ue_save", "保存");
    dw_toolbar->of_add();
    dw_toolbar->of_add("pics\\wtb_filter.bmp", "查询", "ue_filter", "查询");
    dw_toolbar->of_add("pics\\wtb_print.bmp", "打印", "ue_print", "打印");
    dw_toolbar->of_add("pics\\sms.bmp", "发送短信", "ue_sms", "发送短信");
    dw_toolbar->of_add();
    dw_toolbar->of_add("pics\\wtb_close.bmp", "关闭", "ue_close", "关闭");
    dw_toolbar->igo_event = ref();
}

std::int32_t w_base_template_basic_list::dw_main_rowfocuschanged(std::int32_t currentrow) {
    dw_main->rowfocuschanged(currentrow);
    // Row 0 means that the list has no current row; the selection is then left as it is.
    if (ib_rowmove && currentrow > 0) {
        // Row 0 addresses all rows here, so the old highlight goes before the new one is set and
        // two rows never stay selected.
        dw_main->select_row(0, false);
        dw_main->select_row(currentrow, true);
    }
    return 0;
}

void w_base_template_basic_list::ue_close() {
    rt::close(*this);
}

// Insert counts only without Shift or Ctrl. The event is raised by name, so a descendant's script
// for ue_add runs as it does from the toolbar.
std::int32_t w_base_template_basic_list::key(std::int32_t key, std::uint32_t keyflags) {
    if (key == rt::key_code(rt::Key::Insert) && keyflags == 0)
        rt::trigger_event(*this, "ue_add");
    return 0;
}

void register_base_template(rt::Library& library) {
    library.add_class<w_base_template_basic_list>("w_base_template_basic_list", "window")
        .event("dw_toolbar.constructor", &w_base_template_basic_list::dw_toolbar_constructor)
        .event("dw_main.rowfocuschanged", &w_base_template_basic_list::dw_main_rowfocuschanged)
        .event("ue_add", &w_base_template_basic_list::ue_add)
        .event("ue_modify", &w_base_template_basic_list::ue_modify)
        .event("ue_del", &w_base_template_basic_list::ue_del)
        .event("ue_insert", &w_base_template_basic_list::ue_insert)
        .event("ue_print", &w_base_template_basic_list::ue_print)
        .event("ue_save", &w_base_template_basic_list::ue_save)
        .event("ue_filter", &w_base_template_basic_list::ue_filter)
        .event("ue_sms", &w_base_template_basic_list::ue_sms)
        .event("ue_close", &w_base_template_basic_list::ue_close);
}

} // namespace host
