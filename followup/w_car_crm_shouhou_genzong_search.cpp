// The follow-up summary report: every completed follow-up of a period of follow-up dates with
// its 19 questionnaire answers, by follow-up person and plate.

#include "followup/windows.h"

#include "customer/list_window.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/object/message_box.h"
#include "runtime/ui/font.h"

namespace followup {

// Rearranges the controls that come from the ancestor and adds the person and plate fields. Where
// y() or height() is passed back in, the ancestor's value is kept and only the other one changes.
w_car_crm_shouhou_genzong_search::w_car_crm_shouhou_genzong_search() {
    set_title("客户售后跟踪汇总表");
    st_1->set_text("跟踪日期从:");
    st_1->move(96, st_1->y());
    st_1->resize(366, st_1->height());
    st_2->move(1070, 280);
    uo_1->move(457, 268);
    uo_1->resize(594, uo_1->height());
    uo_2->move(1184, 268);
    uo_2->resize(594, uo_2->height());
    cb_1->move(3662, 260);
    dw_report->set_data_object("dw_car_crm_shouhou_genzong_search");

    // A changed copy of the default font, given to the four controls added below; the default
    // itself stays as it was.
    rt::Font font = rt::default_control_font();
    font.face = "宋体";
    font.charset = 134;
    st_3 = &rt::add_control<rt::StaticText>(*this, "st_3");
    st_3->set_text("跟踪员");
    st_3->move(1906, 280);
    st_3->resize(238, 48);
    st_3->set_font(font);
    st_4 = &rt::add_control<rt::StaticText>(*this, "st_4");
    st_4->set_text("车牌");
    st_4->move(2702, 280);
    st_4->resize(238, 48);
    st_4->set_font(font);
    ddlb_1 = &rt::add_control<rt::DropDownListBox>(*this, "ddlb_1");
    ddlb_1->move(2176, 268);
    ddlb_1->resize(480, 300);
    // The person can be typed as well as picked. As the search wraps the text in wildcards, part
    // of a name is enough.
    ddlb_1->set_allow_edit(true);
    ddlb_1->set_vscroll(true);
    ddlb_1->set_font(font);
    sle_1 = &rt::add_control<rt::SingleLineEdit>(*this, "sle_1");
    sle_1->move(2994, 268);
    sle_1->resize(402, 84);
    sle_1->set_font(font);
}

// The ancestor's search runs first; the retrieve here then fills the report with the four
// arguments of this window, plate before person. The answer is 0 whether or not rows were found.
std::int32_t w_car_crm_shouhou_genzong_search::cb_1_clicked() {
    const std::int32_t ancestor = host::w_report_class::cb_1_clicked();
    (void)ancestor; // stored, never consulted
    const std::string gzr = query_pattern(ddlb_1->text());
    const std::string cp = query_pattern(sle_1->text());
    const customer::Period period = customer::picker_period(*uo_1, *uo_2);
    if (dw_report->retrieve({rt::Value(period.first), rt::Value(period.after_last), rt::Value(cp), rt::Value(gzr)}) <= 0)
        rt::message_box("提示信息", "该条件范围内无数据！");
    return 0;
}

// Offers the same staff names as the other two follow-up windows with this drop-down.
void w_car_crm_shouhou_genzong_search::ddlb_1_constructor() {
    staff_dropdown_fill(*ddlb_1);
}

} // namespace followup
