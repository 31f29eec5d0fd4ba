// The customers awaiting an appointment: a period of appointment dates, a document-number and a
// plate text, and the list's toolbar behaviours.

#include "customer/list_window.h"
#include "customer/windows.h"

#include "host/toolbar.h"

#include <array>

namespace customer {
namespace {

// Lists customers for a period of dates combined with a document number and a plate. The
// constructor builds the query line and the grid, the toolbar event hands over this button table,
// and open() binds the grid without retrieving. Only the query button retrieves; the toolbar's
// search entry opens the filter dialog on the rows already there. The other toolbar events pass
// the same grid to the shared list functions. The table is static, so the span made from it stays
// valid after the call.
const std::array<ToolbarEntry, 10>& search_buttons() {
    static const std::array<ToolbarEntry, 10> buttons{{
        {"pics\\wtb_copyimport.bmp", "查询", "ue_search", "查询"},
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

// Gives each caption the same height, row and right alignment, so the text ends next to the field
// that follows it.
rt::StaticText* caption(rt::Window& window, const char* name, const char* text, std::int32_t x, std::int32_t width) {
    rt::StaticText& st = rt::add_control<rt::StaticText>(window, name);
    st.set_text(text);
    st.set_alignment(rt::Alignment::Right);
    st.move(x, query_line::text_y);
    st.resize(width, 64);
    return &st;
}

} // namespace

w_repair_car_yuyue_search_report::w_repair_car_yuyue_search_report() {
    set_title("查询待预约客户");
    gb_1 = &rt::add_control<rt::GroupBox>(*this, "gb_1");
    gb_1->move(27, query_line::frame_y);
    gb_1->resize(3909, query_line::frame_height);
    st_1 = caption(*this, "st_1", "预约日期", 50, 240);
    // The line is placed by hand from left to right: number caption 1560 to 1690 and edit 1700 to
    // 2150, plate caption 2180 to 2310 and edit 2320 to 2770, button from 2820 to 3090. The tab
    // orders 10 to 60 follow the same direction and finish in the grid.
    uo_1 = &rt::add_control<host::uo_comctl_datetime>(*this, "uo_1");
    uo_1->move(300, query_line::edit_y);
    uo_1->set_tab_order(10);
    st_4 = caption(*this, "st_4", "到", 890, 80);
    uo_2 = &rt::add_control<host::uo_comctl_datetime>(*this, "uo_2");
    uo_2->move(970, query_line::edit_y);
    uo_2->set_tab_order(20);
    st_2 = caption(*this, "st_2", "单号", 1560, 130);
    sle_1 = &rt::add_control<rt::SingleLineEdit>(*this, "sle_1");
    sle_1->move(1700, query_line::edit_y);
    sle_1->resize(450, 84);
    sle_1->set_tab_order(30);
    st_3 = caption(*this, "st_3", "车牌", 2180, 130);
    sle_2 = &rt::add_control<rt::SingleLineEdit>(*this, "sle_2");
    sle_2->move(2320, query_line::edit_y);
    sle_2->resize(450, 84);
    sle_2->set_tab_order(40);
    cb_1 = &rt::add_control<rt::CommandButton>(*this, "cb_1");
    cb_1->set_text("检索");
    cb_1->move(2820, query_line::button_y);
    cb_1->resize(270, 96);
    cb_1->set_tab_order(50);
    dw_1 = &rt::add_control<rt::DataWindowControl>(*this, "dw_1");
    dw_1->move(27, query_line::grid_y);
    dw_1->resize(3909, 1940);
    dw_1->set_vscroll_bar(true);
    dw_1->set_hscroll_bar(true);
    dw_1->set_tab_order(60);
    dw_1->set_data_object("dw_repair_search_yuyue");
}

void w_repair_car_yuyue_search_report::open() {
    host::w_public_window_new::open();
    list_open(*dw_1);
}

// The ancestor's resize comes first, or it could undo the size set here. A height of 2000 with the
// toolbar at 0 and 180 high makes the grid 1570 high; a height of 400 would give -30 and is held
// at 0.
std::int32_t w_repair_car_yuyue_search_report::resize(std::uint32_t sizetype, std::int16_t newwidth,
                                                      std::int16_t newheight) {
    host::w_public_window_new::resize(sizetype, newwidth, newheight);
    report_window_resize(*this, *dw_button, *dw_1, rt::Value(newwidth), rt::Value(newheight));
    return 0;
}

void w_repair_car_yuyue_search_report::dw_button_constructor() {
    host::w_public_window_new::dw_button_constructor();
    toolbar_setup(*dw_button, search_buttons(), *this);
}

void w_repair_car_yuyue_search_report::cb_1_clicked() {
    // Unlike the vehicle archive, this search matches inside the value: " 88 " becomes "%88%",
    // while an empty field gives a single "%".
    const std::string number = trimmed_contains_pattern(sle_1->text());
    const std::string plate = trimmed_contains_pattern(sle_2->text());
    // With pickers at 5 and 7 May the bounds are 5 May and 8 May; the second is the day after the
    // period, not its last day.
    const Period period = picker_period(*uo_1, *uo_2);
    // Relies on open() having bound the grid. The arguments go by position, and the row count is
    // not examined, so an empty result shows no message.
    dw_1->retrieve({rt::Value(period.first), rt::Value(period.after_last), rt::Value(number), rt::Value(plate)});
}

// Narrows the rows in the grid through the filter dialog; it does not read the query line or the
// database.
void w_repair_car_yuyue_search_report::ue_search() {
    list_filter(*dw_1, *this);
}

void w_repair_car_yuyue_search_report::ue_daochu() {
    list_export(*dw_1, *this);
}

void w_repair_car_yuyue_search_report::ue_sort() {
    list_sort_dialog(*dw_1, *this);
}

void w_repair_car_yuyue_search_report::ue_find() {
    host::w_public_window_new::ue_find();
    list_locate(*dw_1, *this);
}

void w_repair_car_yuyue_search_report::ue_statistic() {
    list_statistic(*dw_1, *this);
}

// Counts the primary buffer, so rows hidden by the filter dialog are left out of the total.
void w_repair_car_yuyue_search_report::ue_totalcount() {
    list_row_total(*dw_1);
}

// The shared print function expects the ancestor's script to have run already; it also handles the
// empty list, so no row check is needed here.
void w_repair_car_yuyue_search_report::ue_print() {
    host::w_public_window_new::ue_print();
    list_print_preview(*dw_1, *this);
}

// Closing is the last step, after the ancestor's script, which still needs the open window.
void w_repair_car_yuyue_search_report::ue_close() {
    host::w_public_window_new::ue_close();
    close_window(*this);
}

} // namespace customer
