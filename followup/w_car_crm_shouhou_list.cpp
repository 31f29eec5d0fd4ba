// The after-sales assignment list: the unassigned follow-up rows of a settlement period, ticked
// and assigned to one follow-up person in one save; one repair order imported by hand as a new
// follow-up row. Also the staff drop-down and the query pattern every follow-up window uses.

#include "followup/windows.h"

#include "customer/list_window.h"
#include "host/global_functions.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/core/clock.h"
#include "runtime/core/convert.h"
#include "runtime/core/format.h"
#include "runtime/core/text.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/object/globals.h"
#include "runtime/object/message.h"
#include "runtime/object/message_box.h"
#include "runtime/object/object.h"
#include "runtime/object/runtime.h"
#include "runtime/sql/embedded.h"
#include "runtime/sql/transaction.h"
#include "runtime/ui/windows.h"

#include <algorithm>
#include <string>
#include <vector>

namespace followup {
namespace {

constexpr const char* k_notice = "提示";

// The restricted users do not see the rows of settled orders not marked "是". Order numbers that
// are null are left out of the subquery: one of them would make NOT IN hide every row.
constexpr const char* k_restriction =
    " ( VQ_kvrp_repair_shouhou_service.by_2  not in  (SELECT VQ_kvrp_wtd_repair_main.yw_code  FROM "
    "VQ_kvrp_wtd_repair_main  WHERE ( VQ_kvrp_wtd_repair_main.zt is null or VQ_kvrp_wtd_repair_main.zt <> '是' ) "
    "and (VQ_kvrp_wtd_repair_main.djzt = '完工已结算') and (VQ_kvrp_wtd_repair_main.yw_code is not null) ))";

// A text as the value of a Modify assignment in double quotes.
std::string quoted_for_modify(std::string_view text) {
    // Inside a quoted Modify value the tilde is the escape character, so a tilde or a double quote
    // gets one in front. The text a"b comes out as "a~"b"; without this the first inner quote
    // would end the value and cut the statement short.
    std::string out = "\"";
    for (char c : text) {
        if (c == '~' || c == '"')
            out += '~';
        out += c;
    }
    return out + "\"";
}

// Replaces the whole select statement of the list, so callers must pass a complete one and not
// just a condition.
void set_select(rt::DataWindowControl& list, const std::string& select) {
    list.modify("DataWindow.Table.Select=" + quoted_for_modify(select));
}

std::string text_of(const rt::Value& v) {
    return v.is_null() ? std::string() : rt::string_of(v);
}

} // namespace

// The two conditions together keep a tybz of 0 and drop 1 and 2. A null is dropped as well,
// because a comparison with null is never true in SQL.
void staff_dropdown_fill(rt::DropDownListBox& list) {
    customer::ddlb_fill_from_cursor(list, "select distinct jcr from BA_kvrp_receive_psn_info WHERE "
                                          "BA_kvrp_receive_psn_info.tybz < 2 and BA_kvrp_receive_psn_info.tybz <> 1");
}

// Blanks at both ends are removed before the wildcards are added: " A12 " becomes "%A12%", and a
// text of blanks only becomes "%%". A % or _ typed by the user is not escaped and keeps its
// wildcard meaning.
std::string query_pattern(std::string_view text) {
    const std::string s = rt::trim(text);
    return s.empty() ? std::string("%%") : "%" + s + "%";
}

w_car_crm_shouhou_list::w_car_crm_shouhou_list() : is_filter(k_restriction) {
    set_title("售后服务");
    set_size(5207, 2736);
    set_resizable(true);
    set_control_menu(true);
    dw_toolbar->resize(5065, dw_toolbar->height());
    dw_main->move(37, 464);
    dw_main->resize(5042, 2080);
    dw_main->set_hscroll_bar(true);
    dw_main->set_vscroll_bar(true);
    dw_main->set_data_object("dw_car_crm_shouhou_list");

    const auto text = [&](const char* name, const char* caption, std::int32_t x, std::int32_t width, bool right) {
        rt::StaticText& st = rt::add_control<rt::StaticText>(*this, name);
        st.set_text(caption);
        st.move(x, 308);
        st.resize(width, 64);
        if (right)
            st.set_alignment(rt::Alignment::Right);
        return &st;
    };
    st_1 = text("st_1", "出厂日期", 41, 329, true);
    uo_1 = &rt::add_control<host::uo_comctl_datetime>(*this, "uo_1");
    uo_1->move(380, 300);
    uo_1->resize(585, 84);
    uo_1->set_tab_order(20);
    st_6 = text("st_6", "至:", 975, 105, false);
    st_6->set_enabled(false);
    uo_2 = &rt::add_control<host::uo_comctl_datetime>(*this, "uo_2");
    uo_2->move(1085, 300);
    uo_2->resize(585, 84);
    uo_2->set_tab_order(30);
    st_2 = text("st_2", "车牌号", 1680, 274, true);
    sle_1 = &rt::add_control<rt::SingleLineEdit>(*this, "sle_1");
    sle_1->move(1964, 300);
    sle_1->resize(448, 84);
    sle_1->set_tab_order(40);
    st_3 = text("st_3", "车主", 2422, 274, true);
    sle_2 = &rt::add_control<rt::SingleLineEdit>(*this, "sle_2");
    sle_2->move(2706, 300);
    sle_2->resize(448, 84);
    sle_2->set_tab_order(50);
    cb_1 = &rt::add_control<rt::CommandButton>(*this, "cb_1");
    cb_1->set_text("检索");
    cb_1->move(3170, 300);
    cb_1->resize(288, 92);
    cb_1->set_tab_order(30);
    cbx_1 = &rt::add_control<rt::CheckBox>(*this, "cbx_1");
    cbx_1->set_text("全选");
    cbx_1->move(3475, 308);
    cbx_1->resize(251, 72);
    // Tab reaches the box right after 检索 beside it.
    cbx_1->set_tab_order(35);
    st_4 = text("st_4", "被选择项目全部分配给", 3736, 558, false);
    st_5 = text("st_5", "跟踪员", 4300, 215, false);
    ddlb_1 = &rt::add_control<rt::DropDownListBox>(*this, "ddlb_1");
    ddlb_1->move(4525, 300);
    ddlb_1->resize(411, 376);
    ddlb_1->set_vscroll(true);
    ddlb_1->set_tab_order(20);
    gb_1 = &rt::add_control<rt::GroupBox>(*this, "gb_1");
    gb_1->set_text("温馨提示：勾选对应的维修单号信息，再分配对应的跟踪人员可直接绑定跟踪信息，方便跟踪员及时追踪客户维修后情况");
    gb_1->set_text_color(255);
    gb_1->move(32, 216);
    gb_1->resize(5056, 232);
    istr_select = rt::create_object_as<host::StrSelect>("str_select");
}

// A user is restricted when the user code begins with A or a: "a01" is, "B01" is not. A missing,
// null or empty code counts as not restricted. The test for empty has to stay in front of code[0].
bool w_car_crm_shouhou_list::restricted_user() {
    if (!rt::globals().has("g_ry_code"))
        return false;
    const std::string code = text_of(rt::globals().get("g_ry_code"));
    return !code.empty() && (code[0] == 'A' || code[0] == 'a');
}

// Shared by the opening, the search button and the reload after a save, so all three use the
// period shown in the pickers. Plate and owner must come in as finished patterns, since they are
// passed on unchanged.
long w_car_crm_shouhou_list::retrieve_period(const std::string& plate, const std::string& owner) {
    const customer::Period period = customer::picker_period(*uo_1, *uo_2);
    return dw_main->retrieve(
        {rt::Value(period.first), rt::Value(period.after_last), rt::Value(plate), rt::Value(owner)});
}

void w_car_crm_shouhou_list::open() {
    // The statement is saved before the restriction is added. wf_dataobject builds on this saved
    // text, so saving it later would put the restriction in twice.
    is_select = dw_main->describe("DataWindow.Table.Select");
    // The condition is joined on with "and", which requires that the statement of the data object
    // ends in a WHERE clause.
    if (restricted_user())
        set_select(*dw_main, dw_main->describe("DataWindow.Table.Select") + " and " + is_filter + " and (1 = 1) ");
    dw_main->set_trans_object(&customer::sqlca());
    // The first retrieve limits neither plate nor owner. Without rows, or after a failure, toolbar
    // items 2 and 3 are disabled; otherwise the first row becomes current and is highlighted.
    if (retrieve_period("%", "%") < 1) {
        dw_toolbar->of_setenabled(2, false);
        dw_toolbar->of_setenabled(3, false);
    } else {
        dw_main->set_row(1);
        dw_main->select_row(1, true);
    }
    ib_rowmove = true;
}

void w_car_crm_shouhou_list::ue_zbs() {
    wf_dataobject();
}

// Sets the statement anew from the saved one, not from what the list holds now, so repeated calls
// do not pile up conditions and any added in between are dropped. The rows on the screen stay
// until the next retrieve.
void w_car_crm_shouhou_list::wf_dataobject() {
    if (restricted_user())
        set_select(*dw_main, is_select + " and " + is_filter + " and (1 = 1) ");
    else
        set_select(*dw_main, is_select);
}

// Empty fields turn into patterns without a limit, so a search with nothing typed brings the whole
// period.
void w_car_crm_shouhou_list::cb_1_clicked() {
    if (retrieve_period(query_pattern(sle_1->text()), query_pattern(sle_2->text())) <= 0)
        rt::message_box("提示信息", "该条件范围内无数据！");
}

void w_car_crm_shouhou_list::ddlb_1_constructor() {
    staff_dropdown_fill(*ddlb_1);
}

// Sets the tick in the list only. Nothing is stored by this; ue_save later takes the rows whose xz
// is 1. Row numbers start at 1.
void w_car_crm_shouhou_list::cbx_1_clicked() {
    const long rows = dw_main->row_count();
    for (long row = 1; row <= rows; ++row)
        dw_main->set_item(row, "xz", rt::Value(std::int32_t{1}));
}

// Assigns the ticked rows to the chosen person and stores them. The answer is 1 after a successful
// commit and -1 in every other case: no person chosen, the question declined, or the save failed.
std::int32_t w_car_crm_shouhou_list::ue_save() {
    const std::string name = rt::trim(ddlb_1->text());
    const long rows = dw_main->row_count();
    if (name.empty()) {
        rt::message_box(k_notice, "请分配跟踪员");
        return -1;
    }
    // The last argument makes the second button the default, so pressing Enter alone does not
    // assign anything.
    if (rt::message_box(k_notice, "你确定要分配给" + name + "负责跟踪吗？", rt::Icon::Question, rt::Buttons::YesNo, 2) != 1)
        return -1;
    // What the ticked rows held before the assignment, given back when the save fails.
    struct Before {
        long row;
        rt::Value by_1;
        rt::Value sm;
    };
    std::vector<Before> before;
    for (long row = 1; row <= rows; ++row) {
        // A tick that was never set may be null, so this is tested before the number is read; null
        // and any value other than 1 leave the row alone.
        const rt::Value tick = dw_main->item_number(row, "xz");
        if (!tick.is_null() && rt::to_long(tick) == 1) {
            // The old values are read before the two assignments below overwrite them. They are
            // kept with the row number, so only rows changed by this loop are put back later.
            before.push_back({row, dw_main->item_string(row, "by_1"), dw_main->item_string(row, "sm")});
            dw_main->set_item(row, "by_1", rt::Value(name));
            // The follow-up list searches for this very text when the user picks "未跟踪", so
            // changing it here alone would make assigned rows impossible to find there.
            dw_main->set_item(row, "sm", rt::Value(std::string("未回访")));
        }
    }
    dw_main->accept_text();
    rt::Transaction& sqlca = customer::sqlca();
    // A commit that fails is a failed save as well: nothing was written, so the update flags are
    // cleared only once the commit has gone through.
    if (dw_main->update(true, false) == 1 && sqlca.commit() == 0) {
        dw_main->reset_update();
        rt::message_box(k_notice, "分配跟踪人成功！", rt::Icon::Exclamation);
        dw_main->set_trans_object(&sqlca);
        // The reload ignores the plate and owner typed in the search fields, but keeps the period
        // of the pickers.
        retrieve_period("%", "%");
        return 1;
    }
    // The rollback comes before the message box, so the transaction is not held open while the
    // user reads it.
    sqlca.rollback();
    // Nothing was assigned: the ticked rows show what they held; ticks and typed changes stay.
    for (const Before& b : before) {
        // The stored row numbers still fit, because the list is not retrieved again on this path.
        dw_main->set_item(b.row, "by_1", b.by_1);
        dw_main->set_item(b.row, "sm", b.sm);
    }
    rt::message_box("保存", "保存数据失败！");
    return -1;
}

// The import is posted, not called, so it starts only after the current event has finished.
void w_car_crm_shouhou_list::ue_add() {
    host::w_base_template_basic_list::ue_add();
    rt::post_event(*this, "ue_insert");
}

void w_car_crm_shouhou_list::ue_insert() {
    host::w_base_template_basic_list::ue_insert();
    rt::open_with_parm("w_wtd_repair_wtd_query_new_jsd", istr_select->ref(), this);
    const auto* answer = dynamic_cast<const host::StrSelect*>(rt::message()->power_object_parm().get());
    // A picker that closed without answering leaves the request itself in the message.
    if (answer == nullptr || answer == istr_select.get())
        return;
    istr_select->s_code = answer->s_code;
    istr_select->ls_code = answer->ls_code;
    const std::string order = istr_select->ls_code;
    rt::Value yw_code{std::string()}, cp{std::string()}, cz{std::string()}, cx{std::string()}, lxr{std::string()},
        czdh{std::string()}, fdjhm{std::string()}, cjhm{std::string()}, xllb{std::string()};
    // No order of that number leaves the nine values empty.
    customer::sqlca().select_into(
        "select yw_code , cp , cz , cx , lxr , czdh , fdjhm , cjhm , xllb from VQ_kvrp_wtd_repair_main where yw_code = "
        ":ls_code",
        {rt::Value(order)}, {yw_code, cp, cz, cx, lxr, czdh, fdjhm, cjhm, xllb});
    if (rt::message_box(k_notice, "是否导入车主信息？", rt::Icon::Question, rt::Buttons::YesNo, 2) != 1)
        return;
    dw_main->modify("DataWindow.ReadOnly=no");
    const long row = dw_main->insert_row(0);
    if (row <= 0)
        return;
    dw_main->set_item(row, "yw_code", yw_code);
    dw_main->set_item(row, "cp", cp);
    dw_main->set_item(row, "cz", cz);
    dw_main->set_item(row, "cx", cx);
    dw_main->set_item(row, "lxr", lxr);
    dw_main->set_item(row, "czdh", czdh);
    dw_main->set_item(row, "fdjhm", fdjhm);
    dw_main->set_item(row, "cjhm", cjhm);
    dw_main->set_item(row, "xllb", xllb);
    dw_main->set_item(row, "gz_date", rt::Value(rt::DateTime(rt::Clock::today(), rt::Time())));
    dw_main->set_column("sm");
}

// Unlocks the list for typing; the import does the same before it adds its row.
void w_car_crm_shouhou_list::ue_modify() {
    host::w_base_template_basic_list::ue_modify();
    dw_main->modify("DataWindow.ReadOnly=no");
}

void w_car_crm_shouhou_list::ue_del() {
    host::w_base_template_basic_list::ue_del();
}

// Goes straight to the shared preview without running the ancestor's handler, unlike the sending
// and filter handlers below.
void w_car_crm_shouhou_list::ue_print() {
    customer::list_print_preview(*dw_main, *this);
}

void w_car_crm_shouhou_list::ue_sms() {
    host::w_base_template_basic_list::ue_sms();
    customer::sms_send_list(*dw_main, "czdh");
}

void w_car_crm_shouhou_list::ue_filter() {
    host::w_base_template_basic_list::ue_filter();
    customer::list_filter(*dw_main, *this);
}

// The ancestor has to build the toolbar first, because the buttons are then looked up by caption.
// The three texts must match the captions used there exactly.
void w_car_crm_shouhou_list::dw_toolbar_constructor() {
    host::w_base_template_basic_list::dw_toolbar_constructor();
    dw_toolbar->of_setproperty("增加", "visible", false);
    dw_toolbar->of_setproperty("修改", "visible", false);
    dw_toolbar->of_setproperty("删除", "visible", false);
}

std::int32_t w_car_crm_shouhou_list::resize(std::uint32_t sizetype, std::int16_t newwidth, std::int16_t newheight) {
    (void)sizetype;
    std::int32_t width = newwidth;
    std::int32_t height = newheight;
    if (width <= 0 && height <= 0) {
        width = workspace_width();
        height = workspace_height();
    }
    dw_toolbar->move(0, 0);
    dw_toolbar->of_resize(width - dw_toolbar->x(), dw_toolbar->height());
    // The grid keeps its place and ends at the work area's right edge (the full new width from
    // x 37 put its vertical scroll bar half outside the window).
    dw_main->resize(std::max(0, width - dw_main->x()), std::max(0, height - dw_toolbar->y() - dw_toolbar->height() - 300));
    return 0;
}

} // namespace followup
