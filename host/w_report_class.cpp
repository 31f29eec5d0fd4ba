// The date-range report window: its period controls at their default places, the posted
// ue_open of its open, and the empty hooks its descendants fill.

#include "host/w_report_class.h"

#include "host/uo_comctl_datetime.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/static_text.h"

namespace host {

w_report_class::w_report_class() {
    set_size(4064, 2500);
    // One row under the toolbar strip.
    st_1 = &rt::add_control<rt::StaticText>(*this, "st_1");
    st_1->set_text("日期从:");
    st_1->set_alignment(rt::Alignment::Right);
    st_1->move(27, 140);
    st_1->resize(210, 64);
    uo_1 = &rt::add_control<uo_comctl_datetime>(*this, "uo_1");
    uo_1->move(247, 128);
    uo_1->set_tab_order(10);
    st_2 = &rt::add_control<rt::StaticText>(*this, "st_2");
    st_2->set_text("至:");
    st_2->set_alignment(rt::Alignment::Center);
    st_2->move(846, 140);
    st_2->resize(87, 64);
    uo_2 = &rt::add_control<uo_comctl_datetime>(*this, "uo_2");
    uo_2->move(942, 128);
    uo_2->set_tab_order(20);
    cb_1 = &rt::add_control<rt::CommandButton>(*this, "cb_1");
    cb_1->set_text("查询");
    cb_1->move(1554, 124);
    cb_1->resize(270, 96);
    cb_1->set_tab_order(30);
}

void w_report_class::open() {
    rt::post_event(*this, "ue_open");
}

std::int32_t w_report_class::resize(std::uint32_t sizetype, std::int16_t newwidth, std::int16_t newheight) {
    (void)sizetype;
    (void)newwidth;
    (void)newheight;
    return 0;
}

void register_report_class(rt::Library& library) {
    library.add_class<w_report_class>("w_report_class", "window")
        .event("dw_button.constructor", &w_report_class::dw_button_constructor)
        .event("cb_1.clicked", &w_report_class::cb_1_clicked)
        .event("ue_open", &w_report_class::ue_open)
        .event("ue_retrieve", &w_report_class::ue_retrieve)
        .event("ue_zbs", &w_report_class::ue_zbs)
        .event("ue_other", &w_report_class::ue_other);
}

} // namespace host
