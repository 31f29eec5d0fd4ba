#pragma once
// The larger application's list template `w_base_template_basic_list`, ancestor of the
// assignment list. Its commands `ue_add`, `ue_modify`, `ue_del`, `ue_insert`, `ue_print`,
// `ue_save`, `ue_filter` and `ue_sms` do nothing of their own (no dialog, no row change: the
// template's `ue_del` deletes nothing, since the next save would write the deletion); descendants
// extend or replace them. The Insert key raises `ue_add`, so the hand import stays reachable
// while the toolbar's 增加 is hidden. `ib_rowmove` keeps the current row selected as the
// highlight when it moves.
//
// The toolbar `dw_toolbar` stands at the top and the list `dw_main` (a u_dw that takes input
// and reports its own database errors) under it, both made before any control of a descendant.
// The toolbar's constructor script "dw_toolbar.constructor" adds the buttons 1 增加 (ue_add),
// 2 修改 (ue_modify), 3 删除 (ue_del), 4 保存 (ue_save), 5 查询 (ue_filter), 6 打印 (ue_print),
// 7 发送短信 (ue_sms) and 8 关闭 (ue_close: the window closes) and sets igo_event to the window;
// a descendant extends it (the template's part first) to hide or switch buttons.

#include "host/toolbar.h"
#include "host/u_dw.h"
#include "runtime/ui/window.h"

#include <cstdint>

namespace host {

class w_base_template_basic_list : public rt::Window {
public:
    w_base_template_basic_list();

    qmx_vo_toolbar* dw_toolbar;
    u_dw* dw_main;
    bool ib_rowmove{false};

    // ---- events ----
    // The toolbar's buttons, then its igo_event.
    virtual void dw_toolbar_constructor();
    // The grid's own script, then, with ib_rowmove, the new current row as the one selected row.
    virtual std::int32_t dw_main_rowfocuschanged(std::int32_t currentrow);
    virtual void ue_add() {}
    virtual void ue_modify() {}
    virtual void ue_del() {}
    virtual void ue_insert() {}
    virtual void ue_print() {}
    // Writes nothing: 1.
    virtual std::int32_t ue_save() { return 1; }
    virtual void ue_filter() {}
    virtual void ue_sms() {}
    virtual void ue_close();
    // Insert raises ue_add.
    std::int32_t key(std::int32_t key, std::uint32_t keyflags) override;
};

void register_base_template(rt::Library& library);

} // namespace host
