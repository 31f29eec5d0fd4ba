#pragma once
// The larger application's list template `w_base_template_basic_list`, ancestor of the
// assignment list. Its commands `ue_add`, `ue_modify`, `ue_del`, `ue_insert`, `ue_print`,
// `ue_save`, `ue_filter` and `ue_sms` do nothing of their own (no dialog, no row change: the
// template's `ue_del` deletes nothing, since the next save would write the deletion); descendants
// extend or replace them. The Insert key raises `ue_add`, so the hand import stays reachable
// while the toolbar's 增加 is hidden. `ib_rowmove` keeps the current row selected as the
// highlight when it moves, once the grid is there.
//
// The toolbar `dw_toolbar` and the list `dw_main` come with the grid classes; the toolbar's
// constructor script "dw_toolbar.constructor" is declared here already, for descendants to extend.

#include "runtime/ui/window.h"

#include <cstdint>

namespace host {

class w_base_template_basic_list : public rt::Window {
public:
    w_base_template_basic_list();

    bool ib_rowmove{false};

    // ---- events ----
    virtual void dw_toolbar_constructor() {}
    virtual void ue_add() {}
    virtual void ue_modify() {}
    virtual void ue_del() {}
    virtual void ue_insert() {}
    virtual void ue_print() {}
    // Writes nothing: 1.
    virtual std::int32_t ue_save() { return 1; }
    virtual void ue_filter() {}
    virtual void ue_sms() {}
    // Insert raises ue_add.
    std::int32_t key(std::int32_t key, std::uint32_t keyflags) override;
};

void register_base_template(rt::Library& library);

} // namespace host
