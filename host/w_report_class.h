#pragma once
// The larger application's date-range report window `w_report_class`, ancestor of the reminder,
// summary and report windows. It holds the period captions `st_1` ("日期从:") and `st_2` ("至:"),
// the date pickers `uo_1` and `uo_2` (first and last day, both starting at today) and the query
// button `cb_1` ("查询"), created before any control of a descendant. Descendants change, move
// or hide them; the window never touches their place or visibility again.
//
// Its open raises `ue_open` once, posted, so it runs after the descendant's open; a descendant
// that replaces open posts it itself. The query button's script, `ue_open`, `ue_retrieve`,
// `ue_zbs` and `ue_other` do nothing here: descendants fill or extend them, and the button's
// result is never consulted. The toolbar `dw_button` and the report grid `dw_report`, with their
// layout on resize and the grid's binding to sqlca, come with the grid classes.

#include "host/uo_comctl_datetime.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/window.h"

#include <cstdint>

namespace host {

class w_report_class : public rt::Window {
public:
    w_report_class();

    rt::StaticText* st_1;
    uo_comctl_datetime* uo_1;
    rt::StaticText* st_2;
    uo_comctl_datetime* uo_2;
    rt::CommandButton* cb_1;

    // ---- events, extended or replaced by descendants ----
    void open() override;
    std::int32_t resize(std::uint32_t sizetype, std::int16_t newwidth, std::int16_t newheight) override;
    virtual void dw_button_constructor() {}
    virtual std::int32_t cb_1_clicked() { return 0; }
    virtual void ue_open() {}
    virtual void ue_retrieve() {}
    virtual void ue_zbs() {}
    virtual void ue_other() {}
};

void register_report_class(rt::Library& library);

} // namespace host
