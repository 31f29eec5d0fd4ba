// The complaint search: the complaints of a period by receptionist and complainant, the way into
// the handling entry (audited complaints) and the viewing window (any complaint), and the list's
// toolbar behaviours.

#include "complaint/handling/complaint_card.h"
#include "complaint/handling/windows.h"

#include "customer/list_window.h"
#include "host/toolbar.h"
#include "host/u_command.h"
#include "runtime/core/convert.h"
#include "runtime/core/decimal.h"
#include "runtime/core/format.h"
#include "runtime/core/text.h"
#include "runtime/object/message.h"
#include "runtime/object/message_box.h"
#include "runtime/sql/embedded.h"
#include "runtime/sql/transaction.h"
#include "runtime/ui/windows.h"

#include <array>

namespace handling {
namespace {

using customer::separator;
using customer::ToolbarEntry;

// The third text of an entry is the event the button raises on the window. The array size is part
// of the type, so adding a button means raising 11 here and in the return type. The static array
// outlives the call, so the returned reference stays valid.
const std::array<ToolbarEntry, 11>& search_buttons() {
    static const std::array<ToolbarEntry, 11> buttons{{
        {"pics\\wtb_search.bmp", "查询", "ue_search", "查询"},
        {"pics\\wtb_imge.bmp", "处理投诉", "ue_chulitoushu", "处理投诉"},
        separator(),
        {"pics\\wtb_copyimport.bmp", "导出", "ue_daochu", "导出"},
        {"pics\\wtb_filter.bmp", "排序", "ue_sort", "排序"},
        {"pics\\wtb_undo.bmp", "定位", "ue_find", "提示文字：定位"},
        {"pics\\wtb_clear.bmp", "统计", "ue_statistic", "提示文字：统计"},
        {"pics\\wtb_clear.bmp", "合计", "ue_totalCount", "提示文字：统计"},
        separator(),
        {"pics\\wtb_print.bmp", "自定义打印", "ue_print", "自定义打印"},
        {"pics\\wtb_close.bmp", "关闭", "ue_close", "关闭"},
    }};
    return buttons;
}

// Works on a copy of the control's font, so attributes not set here keep the control's own values;
// the caller has to set the result back.
rt::Font query_font(rt::Font font) {
    font.face = "宋体";
    font.size = -9;
    font.weight = 400;
    font.charset = 134;
    return font;
}

// Text is right-aligned so that it ends close to the field it describes: st_1 starts at 46 and is
// 402 wide, ending at 448, just before uo_1 at 462.
rt::StaticText* label(rt::Window& window, const char* name, const char* text, std::int32_t x, std::int32_t y,
                      std::int32_t width) {
    rt::StaticText& st = rt::add_control<rt::StaticText>(window, name);
    st.set_text(text);
    st.set_alignment(rt::Alignment::Right);
    st.move(x, y);
    st.resize(width, 48);
    st.set_font(query_font(st.font()));
    return &st;
}

// An empty (trimmed) text matches every name; any other matches where it stands anywhere.
std::string contains_pattern(std::string_view text) {
    // Trimming comes first, so stray blanks do not become part of the pattern: " abc " gives
    // "%abc%".
    const std::string t = rt::trim(text);
    return t.empty() ? std::string("%%") : "%" + t + "%";
}

// Shared gate for the two ways of opening a complaint from the list. After true, the current row
// is at least 1 and the callers read their columns from it without a further check; after false,
// the user has already been told.
bool accept_and_check_row(rt::DataWindowControl& list) {
    list.accept_text();
    if (list.current_row() < 1) {
        rt::message_box("提示", "系统没有数据不能修改");
        return false;
    }
    return true;
}

} // namespace

// Builds the query bar and the list below it. The drop-down allows typing, so a receptionist can
// be given as a fragment as well as picked.
w_car_crm_shouhou_toushu_search_new::w_car_crm_shouhou_toushu_search_new() {
    set_title("客户投诉处理及分析");
    set_size(4997, 2300);
    dw_1 = &rt::add_control<rt::DataWindowControl>(*this, "dw_1");
    dw_1->move(9, 436);
    dw_1->resize(4585, 1512);
    dw_1->set_tab_order(20);
    dw_1->set_hscroll_bar(true);
    dw_1->set_vscroll_bar(true);
    dw_1->set_live_scroll(true);
    dw_1->set_border_style(5);
    dw_1->set_data_object("dw_car_crm_shouhou_tousu_search");
    uo_1 = &rt::add_control<host::uo_comctl_datetime>(*this, "uo_1");
    uo_1->move(462, 260);
    uo_1->resize(626, uo_1->height());
    uo_1->set_tab_order(20);
    uo_2 = &rt::add_control<host::uo_comctl_datetime>(*this, "uo_2");
    uo_2->move(1312, 260);
    uo_2->resize(626, uo_2->height());
    uo_2->set_tab_order(30);
    st_4 = label(*this, "st_4", "到", 1115, 276, 165);
    st_5 = label(*this, "st_5", "接待人员", 2002, 284, 238);
    ddlb_1 = &rt::add_control<rt::DropDownListBox>(*this, "ddlb_1");
    ddlb_1->move(2272, 272);
    ddlb_1->resize(480, 300);
    ddlb_1->set_tab_order(30);
    ddlb_1->set_allow_edit(true);
    ddlb_1->set_vscroll(true);
    ddlb_1->set_border_style(5);
    ddlb_1->set_font(query_font(ddlb_1->font()));
    st_6 = label(*this, "st_6", "投诉人", 2798, 284, 238);
    sle_1 = &rt::add_control<rt::SingleLineEdit>(*this, "sle_1");
    sle_1->move(3090, 272);
    sle_1->resize(402, 84);
    sle_1->set_tab_order(40);
    sle_1->set_border_style(5);
    sle_1->set_font(query_font(sle_1->font()));
    st_1 = label(*this, "st_1", "投诉日期从:", 46, 284, 402);
    cb_1 = &rt::add_control<host::u_command>(*this, "cb_1");
    cb_1->set_text("查询");
    cb_1->move(3557, 260);
    cb_1->set_tab_order(50);
}

// Connects the list to the transaction, which has to happen before the first retrieve. No rows are
// fetched here; that is left to cb_1.
void w_car_crm_shouhou_toushu_search_new::open() {
    host::w_public_window_new::open();
    dw_1->set_trans_object(&sqlca());
}

std::int32_t w_car_crm_shouhou_toushu_search_new::resize(std::uint32_t sizetype, std::int16_t newwidth,
                                                        std::int16_t newheight) {
    host::w_public_window_new::resize(sizetype, newwidth, newheight);
    customer::report_window_resize(*this, *dw_button, *dw_1, rt::Value(newwidth), rt::Value(newheight));
    return 0;
}

// The ancestor's part of the toolbar runs first, then this window's buttons are set up on it.
void w_car_crm_shouhou_toushu_search_new::dw_button_constructor() {
    host::w_public_window_new::dw_button_constructor();
    customer::toolbar_setup(*dw_button, search_buttons(), *this);
}

void w_car_crm_shouhou_toushu_search_new::ddlb_1_constructor() {
    // For whole numbers the two conditions keep tybz 0 and below: 0 stays, 1 and 2 drop out. A
    // null tybz drops out as well, since comparing it is never true in SQL. Names occurring
    // several times are listed once.
    customer::ddlb_fill_from_cursor(*ddlb_1, "select distinct jcr from BA_kvrp_receive_psn_info WHERE "
                                             "BA_kvrp_receive_psn_info.tybz < 2 and BA_kvrp_receive_psn_info.tybz <> 1");
}

// Turns the query bar into one retrieve. Both names become contains-patterns, so a field left
// empty does not narrow the result.
void w_car_crm_shouhou_toushu_search_new::cb_1_clicked() {
    cb_1->clicked();
    const std::string receptionist = contains_pattern(ddlb_1->text());
    const std::string complainant = contains_pattern(sle_1->text());
    const customer::Period period = customer::picker_period(*uo_1, *uo_2);
    // Arguments are matched by position, so this order (two period bounds, receptionist,
    // complainant) must agree with the one the data object declares.
    dw_1->retrieve({rt::Value(period.first), rt::Value(period.after_last), rt::Value(receptionist),
                    rt::Value(complainant)});
}

// Opens the viewing window on the list's current row; the row argument is only passed on to the
// control's own handler. Unlike ue_chulitoushu, there is no test of sh, so an unaudited complaint
// can be viewed.
std::int32_t w_car_crm_shouhou_toushu_search_new::dw_1_doubleclicked(std::int32_t xpos, std::int32_t ypos,
                                                                    std::int32_t row, rt::DwObject* dwo) {
    dw_1->doubleclicked(xpos, ypos, row, dwo);
    if (!accept_and_check_row(*dw_1))
        return 0;
    const rt::Value number = dw_1->item_string(dw_1->current_row(), "yw_code");
    const std::string code = number.is_null() ? std::string() : rt::string_of(number);
    // The window being opened reads its complaint number from this message in its open, so it is
    // set before the call. A null number travels as an empty string, which that open answers with
    // a new blank card instead of a retrieve.
    rt::message()->set_string_parm(code);
    rt::open_with_parm("w_car_crm_shouhou_khts_toushu_view", rt::OpenParm(code));
    return 0;
}

// Opens the handling entry for the current row, after a check on its audit flag. The list is not
// retrieved again here, so what is saved there shows up with the next query.
void w_car_crm_shouhou_toushu_search_new::ue_chulitoushu() {
    if (!accept_and_check_row(*dw_1))
        return;
    const long row = dw_1->current_row();
    const rt::Value sh = dw_1->item_decimal(row, "sh");
    // Exactly zero counts as not audited and stops here. A null sh is not compared and goes on to
    // the entry window.
    if (!sh.is_null() && sh.as<rt::Decimal>() == rt::Decimal()) {
        rt::message_box("温馨提示", "该条记录没有审核，请先审核后在处理单据");
        return;
    }
    const rt::Value number = dw_1->item_string(row, "yw_code");
    const std::string code = number.is_null() ? std::string() : rt::string_of(number);
    rt::message()->set_string_parm(code);
    rt::open_with_parm("w_car_crm_shouhou_khts_toushu_edit", rt::OpenParm(code));
}

// Carries the same label as cb_1 but works differently: it hands the list to list_filter, whereas
// cb_1 retrieves with the values of the query bar.
void w_car_crm_shouhou_toushu_search_new::ue_search() {
    customer::list_filter(*dw_1, *this);
}

void w_car_crm_shouhou_toushu_search_new::ue_daochu() {
    customer::list_export(*dw_1, *this);
}

void w_car_crm_shouhou_toushu_search_new::ue_sort() {
    customer::list_sort_dialog(*dw_1, *this);
}

// The ancestor's handling comes first, as in ue_print and ue_close; the search, export, sort and
// statistic events go straight to the list helpers.
void w_car_crm_shouhou_toushu_search_new::ue_find() {
    host::w_public_window_new::ue_find();
    customer::list_locate(*dw_1, *this);
}

void w_car_crm_shouhou_toushu_search_new::ue_statistic() {
    customer::list_statistic(*dw_1, *this);
}

// Needs just the list, where the other list helpers here also take the window.
void w_car_crm_shouhou_toushu_search_new::ue_totalcount() {
    customer::list_row_total(*dw_1);
}

void w_car_crm_shouhou_toushu_search_new::ue_print() {
    host::w_public_window_new::ue_print();
    customer::list_print_preview(*dw_1, *this);
}

void w_car_crm_shouhou_toushu_search_new::ue_close() {
    host::w_public_window_new::ue_close();
    // Closing comes last, after the ancestor's part, so no later step works on a window that is
    // being closed.
    customer::close_window(*this);
}

} // namespace handling
