// The follow-up list: the assigned follow-up rows of a settlement period by plate, person and
// status, the entry dialog for the current row, the graph wizard and the list-window toolbar.

#include "followup/windows.h"

#include "customer/list_window.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/core/convert.h"
#include "runtime/core/text.h"
#include "runtime/object/message_box.h"
#include "runtime/ui/windows.h"

#include <array>

namespace followup {
namespace {

using customer::separator;
using customer::ToolbarEntry;

// The table is built once, on the first call, and shared afterwards. The third text of an entry is
// the name of the event its button raises, so it has to agree with a handler of the window. The
// size 17 counts ten buttons and seven separators: an entry too many does not compile, but one too
// few leaves an empty entry at the end, so the number must change along with the list.
const std::array<ToolbarEntry, 17>& list_buttons() {
    static const std::array<ToolbarEntry, 17> buttons{{
        {"pics\\wtb_add.bmp", "图形分析", "ue_graph", "图形分析"},
        separator(),
        {"pics\\wtb_undo.bmp", "定位", "ue_find", "提示文字：定位"},
        {"pics\\wtb_clear.bmp", "统计", "ue_statistic", "提示文字：统计"},
        {"pics\\wtb_clear.bmp", "合计", "ue_totalCount", "提示文字：统计"},
        separator(),
        {"pics\\wtb_copyimport.bmp", "导出", "ue_daochu", "导出"},
        separator(),
        {"pics\\wtb_filter.bmp", "排序", "ue_sort", "排序"},
        separator(),
        {"pics\\wtb_search.bmp", "查询", "ue_filter", "查询"},
        separator(),
        {"pics\\wtb_print.bmp", "打印单据", "ue_print", "打印单据"},
        separator(),
        {"pics\\sms.bmp", "发送短信", "ue_sms", "发送短信"},
        separator(),
        {"pics\\wtb_close.bmp", "关闭", "ue_close", "关闭"},
    }};
    return buttons;
}

} // namespace

w_car_crm_khcar_genzong_main::w_car_crm_khcar_genzong_main() {
    set_title("跟踪信息");
    set_size(4946, 2492);
    set_resizable(false);
    set_max_box(false);
    dw_button->resize(4873, dw_button->height());
    dw_1 = &rt::add_control<host::u_dw>(*this, "dw_1");
    dw_1->move(9, 412);
    dw_1->resize(4869, 1936);
    dw_1->set_hscroll_bar(true);
    dw_1->set_vscroll_bar(true);
    dw_1->set_data_object("dw_car_crm_shouhou_genzong_main");
    const auto text = [&](const char* name, const char* caption, std::int32_t x, std::int32_t y, std::int32_t width) {
        rt::StaticText& st = rt::add_control<rt::StaticText>(*this, name);
        st.set_text(caption);
        st.move(x, y);
        st.resize(width, 72);
        return &st;
    };
    st_1 = text("st_1", "结算日期", 59, 272, 283);
    st_2 = text("st_2", "至", 937, 272, 105);
    st_3 = text("st_3", "车牌", 1664, 272, 283);
    st_4 = text("st_4", "跟踪员", 2459, 272, 283);
    st_5 = text("st_5", "跟踪状态", 3173, 260, 283);
    sle_1 = &rt::add_control<rt::SingleLineEdit>(*this, "sle_1");
    sle_1->move(1966, 256);
    sle_1->resize(494, 104);
    ddlb_1 = &rt::add_control<rt::DropDownListBox>(*this, "ddlb_1");
    ddlb_1->move(2725, 256);
    ddlb_1->resize(411, 376);
    ddlb_1->set_vscroll(true);
    ddlb_2 = &rt::add_control<rt::DropDownListBox>(*this, "ddlb_2");
    ddlb_2->move(3465, 256);
    ddlb_2->resize(411, 376);
    ddlb_2->set_vscroll(true);
    ddlb_2->add_item("未跟踪");
    ddlb_2->add_item("已跟踪");
    uo_1 = &rt::add_control<host::uo_comctl_datetime>(*this, "uo_1");
    uo_1->move(352, 256);
    uo_1->resize(590, 88);
    uo_2 = &rt::add_control<host::uo_comctl_datetime>(*this, "uo_2");
    uo_2->move(1047, 256);
    uo_2->resize(590, 88);
    cb_1 = &rt::add_control<rt::CommandButton>(*this, "cb_1");
    cb_1->set_text("检索");
    cb_1->move(4005, 252);
    cb_1->resize(242, 92);
    cb_2 = &rt::add_control<rt::CommandButton>(*this, "cb_2");
    cb_2->set_text("跟踪信息录入");
    cb_2->move(4357, 252);
    cb_2->resize(375, 92);
    gb_1 = &rt::add_control<rt::GroupBox>(*this, "gb_1");
    gb_1->move(0, 184);
    gb_1->resize(4882, 212);
    // Tab goes through the conditions left to right, the buttons, then the list.
    std::int16_t order = 10;
    for (rt::Control* c : std::initializer_list<rt::Control*>{uo_1, uo_2, sle_1, ddlb_1, ddlb_2, cb_1, cb_2, dw_1}) {
        c->set_tab_order(order);
        order = static_cast<std::int16_t>(order + 10);
    }
}

// The list gets its transaction but no rows: it is filled when the user presses the search button.
void w_car_crm_khcar_genzong_main::open() {
    host::w_public_window::open();
    dw_1->set_trans_object(&customer::sqlca());
}

// The ancestor prepares the toolbar before the buttons of this window are put on it.
void w_car_crm_khcar_genzong_main::dw_button_constructor() {
    host::w_public_window::dw_button_constructor();
    customer::toolbar_setup(*dw_button, list_buttons(), *this);
}

void w_car_crm_khcar_genzong_main::ddlb_1_constructor() {
    staff_dropdown_fill(*ddlb_1);
}

// Turns the chosen status into a search pattern. "已跟踪" becomes "%已跟踪%", and an empty choice
// becomes "%%", which puts no limit on the status text.
std::string w_car_crm_khcar_genzong_main::status_pattern(std::string_view status) {
    // "未跟踪" stands for the rows not followed up yet: the assignment marks them "未回访", and no
    // part of the system writes "未跟踪" itself.
    if (rt::trim(status) == "未跟踪")
        return "%未回访%";
    return query_pattern(status);
}

// Collects the period and three patterns and retrieves the list. The values are passed by
// position, plate before person before status, and must keep the order the data object expects;
// swapped patterns would raise no type error, since all three are texts. A result of 0 or below,
// so also a failed retrieve, shows the same message.
void w_car_crm_khcar_genzong_main::cb_1_clicked() {
    const std::string cp = query_pattern(sle_1->text());
    const std::string gzr = query_pattern(ddlb_1->text());
    const std::string zt = status_pattern(ddlb_2->text());
    const customer::Period period = customer::picker_period(*uo_1, *uo_2);
    if (dw_1->retrieve({rt::Value(period.first), rt::Value(period.after_last), rt::Value(cp), rt::Value(gzr),
                        rt::Value(zt)}) <= 0)
        rt::message_box("提示信息", "该条件范围内无数据！");
}

// Opens the entry dialog for the current row. An empty list, no current row, or a null or empty
// order number ends the call silently; only a missing person is reported.
void w_car_crm_khcar_genzong_main::cb_2_clicked() {
    if (dw_1->row_count() < 1)
        return;
    const long row = dw_1->current_row();
    if (row < 1)
        return;
    const rt::Value code = dw_1->item_string(row, "by_2");
    // The null test comes before as_string, so the conversion is reached only for a cell that
    // holds a value.
    const std::string ls_ywcode = code.is_null() ? std::string() : code.as_string();
    if (ls_ywcode.empty())
        return;
    // The person is required here but not handed over: the dialog receives the order number alone
    // and reads everything else from the database.
    if (rt::trim(ddlb_1->text()).empty()) {
        rt::message_box("提示", "请选择跟踪人员！");
        return;
    }
    rt::open_with_parm("w_car_crm_khcar_genzong_detail", ls_ywcode, this);
}

// Passes the list object itself as the parameter, not a text, so the graph window can work on the
// rows retrieved here.
void w_car_crm_khcar_genzong_main::ue_graph() {
    rt::open_with_parm("w_report_graph", dw_1->ref(), this);
}

// The ancestor's handler runs first and the locate dialog follows. Printing and closing keep the
// same order.
void w_car_crm_khcar_genzong_main::ue_find() {
    host::w_public_window::ue_find();
    customer::list_locate(*dw_1, *this);
}

void w_car_crm_khcar_genzong_main::ue_statistic() {
    customer::list_statistic(*dw_1, *this);
}

void w_car_crm_khcar_genzong_main::ue_totalcount() {
    customer::list_row_total(*dw_1);
}

void w_car_crm_khcar_genzong_main::ue_daochu() {
    customer::list_export(*dw_1, *this);
}

void w_car_crm_khcar_genzong_main::ue_sort() {
    customer::list_sort_dialog(*dw_1, *this);
}

void w_car_crm_khcar_genzong_main::ue_filter() {
    customer::list_filter(*dw_1, *this);
}

void w_car_crm_khcar_genzong_main::ue_print() {
    host::w_public_window::ue_print();
    customer::list_print_preview(*dw_1, *this);
}

// The second argument names the list column that the message sending works with; the assignment
// list passes the same one.
void w_car_crm_khcar_genzong_main::ue_sms() {
    customer::sms_send_list(*dw_1, "czdh");
}

// Closing is the last step, so nothing after it touches a window that is going away.
void w_car_crm_khcar_genzong_main::ue_close() {
    host::w_public_window::ue_close();
    customer::close_window(*this);
}

} // namespace followup
