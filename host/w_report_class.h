#pragma once
// The larger application's date-range report window `w_report_class`, ancestor of the reminder,
// summary and report windows. It holds the toolbar `dw_button` at the top, the period captions
// `st_1` ("日期从:") and `st_2` ("至:"), the date pickers `uo_1` and `uo_2` (first and last day,
// both starting at today), the query button `cb_1` ("查询") and the report grid `dw_report` (a
// u_dw, which reports its own database errors), all made before any control of a descendant.
// Descendants change, move or hide them; the window never touches the place or visibility of the
// captions, pickers and button again.
//
// The toolbar is complete here: 打印 (ue_print: the list print of dw_report, "无打印数据" when it
// has no rows), 导出 (ue_daochu: the export dialog on dw_report), 发送短信 (the descendant's
// ue_sms; nothing where the descendant declares none) and 关闭 (ue_close: the window closes). A
// dialog class the library list does not hold is left out silently.
//
// Its open binds dw_report to sqlca and raises `ue_open` once, posted, so it runs after the
// descendant's open; a descendant that replaces open binds and posts itself. The query button's
// script, `ue_open`, `ue_retrieve`, `ue_zbs` and `ue_other` do nothing here: descendants fill or
// extend them, and the button's result is never consulted. Resize lays out the toolbar and
// dw_report only: each keeps its place, the toolbar reaches the right edge of the work space and
// the grid its right and bottom edges.

#include "host/toolbar.h"
#include "host/u_dw.h"
#include "host/uo_comctl_datetime.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/window.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace host {

class w_report_class : public rt::Window {
public:
    w_report_class();
    ~w_report_class() override;

    datawin_toolbar* dw_button;
    rt::StaticText* st_1;
    uo_comctl_datetime* uo_1;
    rt::StaticText* st_2;
    uo_comctl_datetime* uo_2;
    rt::CommandButton* cb_1;
    u_dw* dw_report;

    // ---- events, extended or replaced by descendants ----
    void open() override;
    std::int32_t resize(std::uint32_t sizetype, std::int16_t newwidth, std::int16_t newheight) override;
    // The toolbar's buttons, then its igo_event.
    virtual void dw_button_constructor();
    virtual std::int32_t cb_1_clicked() { return 0; }
    virtual void ue_open() {}
    virtual void ue_retrieve() {}
    virtual void ue_zbs() {}
    virtual void ue_other() {}
    // The toolbar's commands.
    virtual void ue_print();
    virtual void ue_daochu();
    virtual void ue_close();

private:
    // The requests of the list prints, kept while a print window may read them.
    std::vector<std::unique_ptr<rt::Object>> m_print_requests;
};

void register_report_class(rt::Library& library);

} // namespace host
