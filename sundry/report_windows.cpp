// The sundry-fee report and the tool purchase and tool issue reports: periods picked with the two
// date pickers of the report window, read-only lists with their totals.

#include "sundry/windows.h"

#include "host/global_functions.h"
#include "runtime/controls/datawindow_child.h"
#include "runtime/core/convert.h"
#include "runtime/core/date_functions.h"
#include "runtime/core/format.h"
#include "runtime/dw/syntax_lexer.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/object/runtime.h"
#include "runtime/sql/transaction.h"
#include "runtime/ui/window.h"

namespace sundry {
namespace {

constexpr std::int32_t k_window_text = 33554432;

rt::Line* rule(rt::Window& window, const char* name, std::int32_t y) {
    rt::Line& line = rt::add_control<rt::Line>(window, name);
    line.set_begin_x(0);
    line.set_begin_y(y);
    line.set_end_x(3611);
    line.set_end_y(y);
    line.set_line_thickness(4);
    line.set_line_color(k_window_text);
    return &line;
}

// The query of the sundry-fee and tool issue reports: the first day of the period and the day
// after its last day, as the report's two retrieval arguments.
void period_retrieve(host::w_report_class& window) {
    const rt::Date first = rt::to_date(host::gf_getdate(*window.uo_1));
    const rt::Date after_last = rt::relative_date(rt::to_date(host::gf_getdate(*window.uo_2)), 1);
    window.dw_report->retrieve({rt::Value(first), rt::Value(after_last)});
}

} // namespace

// ---- the sundry-fee report ----

w_repair_other_free_search_report::w_repair_other_free_search_report()
    : is_filter2(" ( VQ_kvrp_wtd_repair_main.yw_code  not in  (SELECT VQ_kvrp_wtd_repair_main.yw_code  FROM "
                 "VQ_kvrp_wtd_repair_main  WHERE ( VQ_kvrp_wtd_repair_main.zt is null or VQ_kvrp_wtd_repair_main.zt <> '是' ) "
                 "and (VQ_kvrp_wtd_repair_main.djzt = '完工已结算') ))") {
    set_title("其它费用");
    set_x(823);
    set_y(364);
    set_width(4101);
    set_height(2612);
    dw_button->move(18, 20);
    dw_button->resize(4014, 180);
    st_1->set_text("开单日期从:");
    st_1->move(791, 280);
    st_1->resize(315, 76);
    uo_1->move(1106, 264);
    uo_1->resize(507, 100);
    st_2->move(1655, 288);
    st_2->resize(105, 76);
    uo_2->move(1769, 264);
    uo_2->resize(507, 100);
    cb_1->move(2459, 264);
    cb_1->resize(279, 104);
    dw_report->move(0, 508);
    dw_report->resize(3950, 1592);
    dw_report->set_data_object("dw_repair_other_free_qitafeiyong");
    ln_1 = rule(*this, "ln_1", 156);
    ln_2 = rule(*this, "ln_2", 152);
}

void w_repair_other_free_search_report::open() {
    dw_report->set_trans_object(rt::global_sqlca());
    rt::post_event(*this, "ue_open");
}

std::int32_t w_repair_other_free_search_report::cb_1_clicked() {
    period_retrieve(*this);
    return 0;
}

void w_repair_other_free_search_report::ue_retrieve() {
    // Every order from the start of 2000 to the end of the picked last day.
    const rt::Date after_last = rt::relative_date(rt::to_date(host::gf_getdate(*uo_2)), 1);
    dw_report->retrieve({rt::Value(rt::to_date(rt::Value("2000-01-01"))), rt::Value(after_last)});
}

void w_repair_other_free_search_report::wf_dataobject() {
    const rt::Value code = rt::globals().get("g_ry_code");
    const std::string text = code.is_null() ? std::string() : rt::string_of(code);
    const char first = text.empty() ? '\0' : text.front();
    if (!code.is_null() && (first == 'A' || first == 'a'))
        dw_report->modify("DataWindow.Table.Select=" + rt::dw::quote_value(is_select + " and " + is_filter2 + " and (1 = 1) "));
    else
        dw_report->modify("DataWindow.Table.Select=" + rt::dw::quote_value(is_select));
}

// ---- the tool purchase report ----

w_repair_tool_lingyong_login_report::w_repair_tool_lingyong_login_report() {
    set_title("工具附料进货报表");
    set_x(823);
    set_y(364);
    set_width(4101);
    set_height(2612);
    dw_button->move(18, 20);
    dw_button->resize(4014, 180);
    st_1->set_text("开单日期从:");
    st_1->move(791, 284);
    st_1->resize(315, 76);
    uo_1->move(1147, 272);
    uo_1->resize(640, 100);
    st_2->move(2491, 296);
    st_2->resize(105, 76);
    uo_2->move(1888, 272);
    uo_2->resize(645, 100);
    cb_1->move(2560, 264);
    cb_1->resize(279, 104);
    dw_report->move(18, 436);
    dw_report->resize(3950, 1712);
    dw_report->set_data_object("dw_repair_tool_buy_login_huizong_report");
    ln_1 = rule(*this, "ln_1", 164);
    ln_2 = rule(*this, "ln_2", 160);
}

std::int32_t w_repair_tool_lingyong_login_report::cb_1_clicked() {
    const rt::Value from = host::gf_getdate(*uo_1);
    const rt::Value to = host::gf_getdate(*uo_2);
    // The picker texts are "yyyy-mm-dd", which stands unquoted as a date in the filter.
    const std::string filter = "(VQ_kvrp_qipei_JH_Stock_main_zd_date >= " + rt::string_of(from) +
                               ") and (VQ_kvrp_qipei_JH_Stock_main_zd_date <= " + rt::string_of(to) + ")";
    dw_report->set_filter(filter);
    dw_report->retrieve();
    return 0;
}

// ---- the tool issue report ----

w_repair_tool_lingyong_mingxi_report::w_repair_tool_lingyong_mingxi_report() {
    set_title("工具附料领用报表");
    set_x(823);
    set_y(364);
    set_width(4101);
    set_height(2060);
    dw_button->move(18, 20);
    dw_button->resize(4014, 180);
    st_1->set_text("开单日期从:");
    st_1->move(517, 280);
    st_1->resize(315, 76);
    uo_1->move(837, 264);
    uo_1->resize(581, 100);
    st_2->move(1440, 288);
    st_2->resize(105, 76);
    uo_2->move(1536, 264);
    uo_2->resize(599, 100);
    cb_1->move(2181, 264);
    cb_1->resize(279, 104);
    cb_1->set_tab_order(20);
    dw_report->move(18, 436);
    dw_report->resize(3950, 1628);
    dw_report->set_data_object("dw_repair_tool_recive_huizong_report");
    ln_1 = rule(*this, "ln_1", 164);
    ln_2 = rule(*this, "ln_2", 160);
}

void w_repair_tool_lingyong_mingxi_report::open() {
    host::w_report_class::open();
    // The recipient list of the column "aaa", where the report has that column; this layout shows
    // its recipient as a plain column, so there is nothing to fill.
    rt::DataWindowChild recipients;
    if (dw_report->get_child("aaa", recipients) == 1) {
        recipients.set_trans_object(rt::global_sqlca());
        recipients.retrieve();
    }
}

std::int32_t w_repair_tool_lingyong_mingxi_report::cb_1_clicked() {
    period_retrieve(*this);
    return 0;
}

} // namespace sundry
