#pragma once
// The larger application's sheet ancestors `w_public_window` (the complaint and follow-up
// windows) and `w_public_window_new` (the search windows). Descendants extend their events by
// calling the ancestor's method first; every script here finishes without a visible effect: no
// dialog, no message, no change of rows, no close. `ue_close` in particular leaves the closing to
// the descendant, and closing the window asks nothing.
//
// The toolbar strip `dw_button` (a `datawin_toolbar`) stands at the top, made before any control
// of a descendant, and holds no button of its own: its constructor script "dw_button.constructor"
// runs as the strip is constructed, so a descendant's extension (the ancestor's part first) adds
// its buttons, numbered from its first one, and then sets the strip's igo_event to the window.

#include "host/toolbar.h"
#include "runtime/ui/window.h"

#include <cstdint>

namespace host {

class w_public_window : public rt::Window {
public:
    w_public_window();

    datawin_toolbar* dw_button;

    // ---- events, extended by descendants ----
    void open() override;
    virtual void dw_button_constructor() {}
    virtual void ue_insert() {}
    virtual void ue_delete() {}
    // Writes nothing: 1.
    virtual std::int32_t ue_save(std::int16_t abswitch);
    virtual void ue_print() {}
    virtual void ue_find() {}
    virtual void ue_close() {}

    // ---- window functions ----
    // Whether the operator may audit here: 1 (go on) when the operator logged in has the audit
    // right; otherwise "无审核权限" is shown and the answer is 0. Never null.
    virtual std::int16_t wf_check_check_right();
};

class w_public_window_new : public rt::Window {
public:
    w_public_window_new();

    datawin_toolbar* dw_button;

    // ---- events, extended by descendants ----
    void open() override;
    // Lays out nothing of the descendant's; the descendant places the toolbar and its list.
    std::int32_t resize(std::uint32_t sizetype, std::int16_t newwidth, std::int16_t newheight) override;
    virtual void dw_button_constructor() {}
    virtual void ue_print() {}
    virtual void ue_find() {}
    virtual void ue_close() {}
};

void register_public_windows(rt::Library& library);

} // namespace host
