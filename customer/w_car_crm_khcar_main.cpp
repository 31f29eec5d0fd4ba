// The customer vehicle archive: plate and owner search over the customer vehicle table, with the
// repair orders of the current vehicle underneath.

#include "customer/list_window.h"
#include "customer/windows.h"

#include "host/toolbar.h"
#include "runtime/core/format.h"
#include "runtime/core/text.h"
#include "runtime/object/message_box.h"

#include <array>

namespace customer {
namespace {

// Shows two linked lists: the vehicles found by plate and owner in dw_1, and the repair orders of
// the current one in dw_2. The search button clears the lower list and retrieves the upper; a
// change of the current row then retrieves the lower by customer_id. Both are bound to the
// transaction in open(), which must come before either retrieve. The toolbar events act on the
// upper list only and hand the work to the shared list functions.
constexpr std::int32_t k_red = 255;

// The table is static, so the span handed to the toolbar set-up refers to storage that outlives
// the call. The order of entries is the order of the buttons.
const std::array<ToolbarEntry, 11>& archive_buttons() {
    static const std::array<ToolbarEntry, 11> buttons{{
        separator(),
        {"pics\\wtb_undo.bmp", "定位", "ue_find", "提示文字：定位"},
        {"pics\\wtb_clear.bmp", "统计", "ue_statistic", "提示文字：统计"},
        {"pics\\wtb_clear.bmp", "合计", "ue_totalCount", "提示文字：统计"},
        separator(),
        {"pics\\wtb_copyimport.bmp", "导出", "ue_daochu", "导出"},
        separator(),
        {"pics\\wtb_filter.bmp", "排序", "ue_sort", "排序"},
        {"pics\\sms.bmp", "发送短信", "ue_sms", "发送短信"},
        separator(),
        {"pics\\wtb_close.bmp", "关闭", "ue_close", "关闭"},
    }};
    return buttons;
}

} // namespace

w_car_crm_khcar_main::w_car_crm_khcar_main() {
    set_title("客户维修档案管理");
    gb_2 = &rt::add_control<rt::GroupBox>(*this, "gb_2");
    gb_2->move(27, query_line::frame_y);
    gb_2->resize(3909, query_line::frame_height);
    st_1 = &rt::add_control<rt::StaticText>(*this, "st_1");
    st_1->set_text("车牌：");
    st_1->set_alignment(rt::Alignment::Right);
    st_1->move(73, query_line::text_y);
    st_1->resize(180, 64);
    sle_1 = &rt::add_control<rt::SingleLineEdit>(*this, "sle_1");
    sle_1->move(261, query_line::edit_y);
    sle_1->resize(480, 84);
    sle_1->set_tab_order(10);
    st_2 = &rt::add_control<rt::StaticText>(*this, "st_2");
    st_2->set_text("车主：");
    st_2->set_alignment(rt::Alignment::Right);
    st_2->move(777, query_line::text_y);
    st_2->resize(180, 64);
    sle_2 = &rt::add_control<rt::SingleLineEdit>(*this, "sle_2");
    sle_2->move(965, query_line::edit_y);
    sle_2->resize(480, 84);
    sle_2->set_tab_order(20);
    cb_1 = &rt::add_control<rt::CommandButton>(*this, "cb_1");
    cb_1->set_text("检索");
    cb_1->move(1500, query_line::button_y);
    cb_1->resize(270, 96);
    cb_1->set_tab_order(30);
    dw_1 = &rt::add_control<rt::DataWindowControl>(*this, "dw_1");
    // The parts are stacked by fixed numbers: the query frame ends at 196 + 160 = 356, this list
    // runs from 372 to 1388, and the history frame from 1400 to 2380 holds dw_2 from 1470 to 2360.
    // Changing one height means moving everything below it.
    dw_1->move(27, 372);
    dw_1->resize(3909, 1016);
    dw_1->set_vscroll_bar(true);
    dw_1->set_hscroll_bar(true);
    dw_1->set_tab_order(40);
    dw_1->set_data_object("dw_car_crm_khcar_main");
    gb_1 = &rt::add_control<rt::GroupBox>(*this, "gb_1");
    gb_1->set_text("客户维修历史");
    // Colours hold red in the lowest byte, so 255 is pure red.
    gb_1->set_text_color(k_red);
    gb_1->move(27, 1400);
    gb_1->resize(3909, 980);
    dw_2 = &rt::add_control<host::u_dw>(*this, "dw_2");
    dw_2->move(50, 1470);
    dw_2->resize(3860, 890);
    dw_2->set_vscroll_bar(true);
    dw_2->set_hscroll_bar(true);
    dw_2->set_tab_order(50);
    dw_2->set_data_object("dw_car_crm_khcar_detail");
}

// Binds only; the lists stay empty until the first search.
void w_car_crm_khcar_main::open() {
    host::w_public_window::open();
    dw_1->set_trans_object(&sqlca());
    dw_2->set_trans_object(&sqlca());
}

void w_car_crm_khcar_main::dw_button_constructor() {
    host::w_public_window::dw_button_constructor();
    toolbar_setup(*dw_button, archive_buttons(), *this);
}

void w_car_crm_khcar_main::cb_1_clicked() {
    // No wildcards are added, so the user decides: "A12" stays "A12", "A12%" keeps its own
    // wildcard, and an empty field gives "%".
    const std::string plate = trimmed_exact_pattern(sle_1->text());
    const std::string owner = trimmed_exact_pattern(sle_2->text());
    // Cleared before the search, so that orders of the previous vehicle do not stay when nothing
    // is found. It must not move below the retrieve, whose row-focus change can already have
    // filled this list.
    dw_2->reset();
    // A negative result, which reports a failed retrieve, brings up the same message as an empty
    // one.
    if (dw_1->retrieve({rt::Value(plate), rt::Value(owner)}) <= 0)
        rt::message_box("提示信息", "该条件范围内无数据！");
}

// The row is read from the list itself rather than from the argument, after a pending edit has
// been accepted.
std::int32_t w_car_crm_khcar_main::dw_1_rowfocuschanged(std::int32_t currentrow) {
    (void)currentrow;
    dw_1->accept_text();
    const long row = dw_1->current_row();
    // Without a current row there is no customer_id to read, so the lower list is left as it is.
    if (row <= 0)
        return 0;
    dw_2->retrieve({dw_1->item_string(row, "customer_id")});
    return 0;
}

void w_car_crm_khcar_main::ue_find() {
    host::w_public_window::ue_find();
    list_locate(*dw_1, *this);
}

void w_car_crm_khcar_main::ue_statistic() {
    list_statistic(*dw_1, *this);
}

void w_car_crm_khcar_main::ue_totalcount() {
    list_row_total(*dw_1);
}

void w_car_crm_khcar_main::ue_daochu() {
    list_export(*dw_1, *this);
}

void w_car_crm_khcar_main::ue_sort() {
    list_sort_dialog(*dw_1, *this);
}

// The result can be ignored, because the hand-off shows its own messages.
void w_car_crm_khcar_main::ue_sms() {
    sms_send_list(*dw_1, "mobile");
}

// The ancestor's script goes first, while the window is still open; nothing should be done with
// the window after close_window.
void w_car_crm_khcar_main::ue_close() {
    host::w_public_window::ue_close();
    close_window(*this);
}

} // namespace customer
