#pragma once
// `w_fb`, the editable list base window: a toolbar strip `dw_button` and one grid `dw_1`, bound to
// sqlca when the window opens. It retrieves on request (`ue_retrieve`), asks before deleting the
// current row (`ue_delete`), asks whether to save before it closes with changes (`closequery`),
// turns every database error of the grid into one fixed message, and offers empty hooks that
// descendants fill (`ue_sort`, `ue_sh`, `ue_di`, `ue_cha`, `ue_print`, `ue_insert`, `ue_open`,
// `ue_find`).
//
// Saving: the close question's Yes triggers `ue_save`. The base saves `dw_1` itself (accept the
// edit, `ue_beforesave` must answer 1, update, COMMIT, then `ue_aftersave`), so that Yes never
// throws the changes away; a descendant may replace it. The window closes after Yes only when the
// save did not fail (an answer of 0 or more); after a failure it stays open with every change.
// A list whose DataWindow object names no update table writes nowhere: `ue_delete` says that it
// only shows its rows and deletes nothing, and `ue_save` refuses changes made to it by code, so
// that nothing is reported as saved that was not.

#include "host/toolbar.h"
#include "host/u_dw.h"
#include "runtime/ui/window.h"

#include <cstdint>

namespace shell {

class w_fb : public rt::Window {
public:
    w_fb();

    host::qmx_vo_toolbar* dw_button;
    host::u_dw* dw_1;
    std::int16_t ii_window{0};

    // ---- window events ----
    void open() override;
    std::int32_t closequery() override;

    // ---- user events ----
    virtual std::int16_t ue_beforesave();
    virtual void ue_sort() {}
    virtual void ue_aftersave();
    virtual void ue_sh() {}
    virtual void ue_di() {}
    virtual void ue_cha() {}
    virtual void ue_print() {}
    virtual void ue_insert() {}
    virtual void ue_open() {}
    virtual void ue_delete();
    virtual void ue_retrieve();
    virtual void ue_close();
    virtual void ue_find() {}
    // 1 saved, 0 nothing to save, -1 refused or failed (the grid has shown the database's error).
    virtual std::int32_t ue_save();

    // ---- control events ----
    virtual void dw_button_constructor();
    virtual std::int32_t dw_1_retrieveend(std::int32_t rowcount);
    virtual void dw_1_pfc_rowchanged() {}
    virtual std::int32_t dw_1_dberror(std::int32_t sqldbcode, std::string sqlerrtext, std::string sqlsyntax,
                                      std::int32_t buffer, std::int32_t row);
};

void register_w_fb(rt::Library& library);

} // namespace shell
