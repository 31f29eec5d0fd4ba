// The date-range report window: its toolbar and period controls at their default places, the
// report grid bound at open, the posted ue_open, the layout of toolbar and grid on resize, the
// toolbar's print, export and close, and the empty hooks its descendants fill.

#include "host/w_report_class.h"

#include "host/structures.h"
#include "host/uo_comctl_datetime.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/object/message_box.h"
#include "runtime/object/runtime.h"
#include "runtime/sql/transaction.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/windows.h"

#include <algorithm>

namespace host {
namespace {

std::string global_text(std::string_view name) {
    if (!rt::globals().has(name))
        return std::string();
    const rt::Value& value = rt::globals().get(name);
    if (value.is_null() || value.type() != rt::ValueType::String)
        return std::string();
    return value.as<std::string>();
}

} // namespace

w_report_class::w_report_class() {
    set_size(4064, 2500);
    dw_button = &rt::add_control<datawin_toolbar>(*this, "dw_button");
    dw_button->move(27, 0);
    // One row under the 180-high toolbar strip, where the descendants' own query controls stand
    // (captions at y 280, pickers and the button at y 264).
    st_1 = &rt::add_control<rt::StaticText>(*this, "st_1");
    st_1->set_text("日期从:");
    st_1->set_alignment(rt::Alignment::Right);
    st_1->move(27, 280);
    st_1->resize(210, 76);
    uo_1 = &rt::add_control<uo_comctl_datetime>(*this, "uo_1");
    uo_1->move(247, 264);
    uo_1->set_tab_order(10);
    st_2 = &rt::add_control<rt::StaticText>(*this, "st_2");
    st_2->set_text("至:");
    st_2->set_alignment(rt::Alignment::Center);
    st_2->move(846, 280);
    st_2->resize(87, 76);
    uo_2 = &rt::add_control<uo_comctl_datetime>(*this, "uo_2");
    uo_2->move(942, 264);
    uo_2->set_tab_order(20);
    cb_1 = &rt::add_control<rt::CommandButton>(*this, "cb_1");
    cb_1->set_text("查询");
    cb_1->move(1554, 264);
    cb_1->resize(270, 96);
    cb_1->set_tab_order(30);
    // The list fills the window under the period row, 250 below the toolbar strip (the report
    // windows' resize keeps that distance).
    dw_report = &rt::add_control<u_dw>(*this, "dw_report");
    dw_report->move(27, 430);
    dw_report->resize(3990, 1940);
    dw_report->set_tab_order(40);
    // The captions stand in front of the pickers and the button: a descendant that places a
    // caption over a picker's end ("至:" of the tool purchase report) keeps it readable.
    st_1->bring_to_top();
    st_2->bring_to_top();
}

w_report_class::~w_report_class() = default;

void w_report_class::dw_button_constructor() {
    dw_button->of_add("pics\\wtb_print.bmp", "打印", "ue_print", "打印");
    dw_button->of_add("pics\\wtb_copyimport.bmp", "导出", "ue_daochu", "导出");
    dw_button->of_add();
    dw_button->of_add("pics\\sms.bmp", "发送短信", "ue_sms", "发送短信");
    dw_button->of_add();
    dw_button->of_add("pics\\wtb_close.bmp", "关闭", "ue_close", "关闭");
    dw_button->igo_event = ref();
}

void w_report_class::open() {
    dw_report->set_trans_object(rt::global_sqlca());
    rt::post_event(*this, "ue_open");
}

std::int32_t w_report_class::resize(std::uint32_t sizetype, std::int16_t newwidth, std::int16_t newheight) {
    (void)sizetype;
    dw_button->of_resize(std::max(0, newwidth - dw_button->x()), dw_button->height());
    dw_report->resize(std::max(0, newwidth - dw_report->x()), std::max(0, newheight - dw_report->y()));
    return 0;
}

void w_report_class::ue_print() {
    if (dw_report->row_count() <= 0) {
        rt::message_box("提示", "无打印数据");
        return;
    }
    if (!rt::has_window_class("w_printtool") || rt::libraries().find_class("str_printtool") == nullptr)
        return;
    auto request = rt::create_object_as<host::StrPrinttool>("str_printtool");
    request->str_dw = dw_report->ref();
    request->str_title_1 = global_text("is_报表标题");
    request->str_title_2 = title();
    request->str_title_3 = "todaypage";
    request->str_underline_1 = 0;
    request->str_underline_2 = 0;
    request->str_underline_3 = 0;
    request->str_align_3 = 3;
    const rt::ObjectRef parm = request->ref();
    m_print_requests.push_back(std::move(request));
    rt::open_with_parm("w_printtool", parm);
}

void w_report_class::ue_daochu() {
    if (rt::has_window_class("w_dw_export"))
        rt::open_with_parm("w_dw_export", dw_report->ref());
}

void w_report_class::ue_close() {
    rt::close(*this);
}

void register_report_class(rt::Library& library) {
    library.add_class<w_report_class>("w_report_class", "window")
        .event("dw_button.constructor", &w_report_class::dw_button_constructor)
        .event("cb_1.clicked", &w_report_class::cb_1_clicked)
        .event("ue_open", &w_report_class::ue_open)
        .event("ue_retrieve", &w_report_class::ue_retrieve)
        .event("ue_zbs", &w_report_class::ue_zbs)
        .event("ue_other", &w_report_class::ue_other)
        .event("ue_print", &w_report_class::ue_print)
        .event("ue_daochu", &w_report_class::ue_daochu)
        .event("ue_close", &w_report_class::ue_close);
}

} // namespace host
