// The editable list base window: its two controls, the delete and close questions, the one
// database-error message and the save its close question relies on.

#include "shell/w_fb.h"

#include "host/unsaved_edits.h"
#include "runtime/core/convert.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/object/message_box.h"
#include "runtime/sql/transaction.h"
#include "runtime/ui/input_state.h"
#include "runtime/ui/windows.h"

namespace shell {
namespace {

// Whether the list's DataWindow object names a table its changes are written to.
bool can_write(host::u_dw& list) {
    const std::string table = list.describe("DataWindow.Table.UpdateTable");
    return !table.empty() && table != "?" && table != "!";
}

} // namespace

// Builds the window's toolbar and grid and runs the list's cycle of load, edit, save and close.
// Edits and deletions gather in the grid's buffers until `ue_save` writes and commits them in one
// transaction; `ue_aftersave` then queues a fresh retrieve. The steps call one another as events
// by name, so a descendant's handler takes part without changes here.
w_fb::w_fb() {
    set_size(3785, 1616);
    set_title_bar(true);
    set_control_menu(true);
    set_min_box(true);
    set_max_box(true);
    set_resizable(true);
    dw_button = &rt::add_control<host::qmx_vo_toolbar>(*this, "dw_button");
    dw_button->move(0, 4);
    dw_button->resize(3547, 180);
    dw_1 = &rt::add_control<host::u_dw>(*this, "dw_1");
    dw_1->move(0, 220);
    dw_1->resize(3621, 1764);
    dw_1->set_hscroll_bar(true);
    dw_1->set_vscroll_bar(true);
    dw_1->set_hsplit_scroll(true);
    // The window shows its own box for a database error; the grid stays silent.
    dw_1->ib_holder_reports_dberror = true;
}

void w_fb::open() {
    rt::set_pointer(rt::Pointer::HourGlass);
    dw_1->set_trans_object(rt::global_sqlca());
    // Posted, not triggered, so `ue_open` runs after this event has ended, with the grid already
    // bound to its transaction.
    rt::post_event(*this, "ue_open");
}

std::int16_t w_fb::ue_beforesave() {
    return 1;
}

void w_fb::ue_aftersave() {
    rt::post_event(*this, "ue_retrieve");
}

void w_fb::ue_delete() {
    const long rows = dw_1->row_count();
    const long row = dw_1->current_row();
    if (row < 1 || row > rows)
        return;
    // A list that writes nowhere would only hide the row until the next retrieve.
    if (!can_write(*dw_1)) {
        rt::message_box("删除确认...", "此列表只供查看，不能删除!", rt::Icon::Information, rt::Buttons::OK);
        return;
    }
    if (rt::message_box("删除确认...", "真的要删除这一行吗?", rt::Icon::Question, rt::Buttons::YesNo) == 1)
        dw_1->delete_row(row);
}

void w_fb::ue_retrieve() {
    dw_1->retrieve();
}

void w_fb::ue_close() {
    rt::close(*this);
}

std::int32_t w_fb::ue_save() {
    if (dw_1->accept_text() != 1)
        return -1;
    if (dw_1->modified_count() + dw_1->deleted_count() < 1)
        return 0;
    // Changes to a list that writes nowhere cannot be saved: saying so keeps them from looking
    // saved.
    if (!can_write(*dw_1)) {
        rt::message_box("关闭", "此列表只供查看，所做的改变不能保存!", rt::Icon::StopSign, rt::Buttons::OK);
        return -1;
    }
    if (rt::to_long(rt::trigger_event(*this, "ue_beforesave")) != 1)
        return -1;
    rt::Transaction* sqlca = rt::global_sqlca();
    if (sqlca == nullptr)
        return -1;
    if (dw_1->update() != 1) {
        sqlca->rollback();
        return -1;
    }
    if (sqlca->commit() != 0) {
        rt::message_box("关闭", sqlca->sql_err_text(), rt::Icon::StopSign);
        sqlca->rollback();
        return -1;
    }
    rt::trigger_event(*this, "ue_aftersave");
    return 1;
}

std::int32_t w_fb::closequery() {
    dw_1->accept_text();
    if (dw_1->modified_count() + dw_1->deleted_count() < 1)
        return 0;
    const bool go = host::may_drop_edits("关闭", [this] {
        const rt::Value saved = rt::trigger_event(*this, "ue_save");
        // A save that failed keeps the window open with its changes.
        return saved.is_null() || rt::to_long(saved) >= 0;
    });
    return go ? 0 : 1;
}

void w_fb::dw_button_constructor() {
    dw_button->constructor();
    dw_button->of_setbkbmp("resvqpic\\toolbar.bmp");
}

std::int32_t w_fb::dw_1_retrieveend(std::int32_t rowcount) {
    dw_1->retrieveend(rowcount);
    // Posted so that the row-change handler runs once the retrieve has finished.
    rt::post_event(*dw_1, "pfc_rowchanged");
    return 0;
}

std::int32_t w_fb::dw_1_dberror(std::int32_t sqldbcode, std::string sqlerrtext, std::string sqlsyntax,
                                std::int32_t buffer, std::int32_t row) {
    // Both strings are moved from here and must not be read afterwards.
    dw_1->dberror(sqldbcode, std::move(sqlerrtext), std::move(sqlsyntax), buffer, row);
    rt::message_box("数据库锁定", "请点击'刷新'按钮或退出本窗口重新进入!");
    // 1 tells the grid not to show its own error message.
    return 1;
}

// Names with a control's prefix route that control's event to a method of the window.
void register_w_fb(rt::Library& library) {
    library.add_class<w_fb>("w_fb", "window")
        .event("ue_beforesave", &w_fb::ue_beforesave)
        .event("ue_sort", &w_fb::ue_sort)
        .event("ue_aftersave", &w_fb::ue_aftersave)
        .event("ue_sh", &w_fb::ue_sh)
        .event("ue_di", &w_fb::ue_di)
        .event("ue_cha", &w_fb::ue_cha)
        .event("ue_print", &w_fb::ue_print)
        .event("ue_insert", &w_fb::ue_insert)
        .event("ue_open", &w_fb::ue_open)
        .event("ue_delete", &w_fb::ue_delete)
        .event("ue_retrieve", &w_fb::ue_retrieve)
        .event("ue_close", &w_fb::ue_close)
        .event("ue_find", &w_fb::ue_find)
        .event("ue_save", &w_fb::ue_save)
        .event("dw_button.constructor", &w_fb::dw_button_constructor)
        .event("dw_1.retrieveend", &w_fb::dw_1_retrieveend)
        .event("dw_1.pfc_rowchanged", &w_fb::dw_1_pfc_rowchanged)
        .event("dw_1.dberror", &w_fb::dw_1_dberror);
}

} // namespace shell
