// The follow-up entry dialog: the follow-up row of one repair order, its questionnaire of 19
// ticks, the follow-up date and remark, stored in one transaction with the row marked "已跟踪".

#include "followup/windows.h"

#include "customer/list_window.h"
#include "followup/dropdown_calendar.h"
#include "host/unsaved_edits.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/core/convert.h"
#include "runtime/core/format.h"
#include "runtime/object/message.h"
#include "runtime/object/message_box.h"
#include "runtime/sql/transaction.h"
#include "runtime/ui/windows.h"

#include <string>

namespace followup {
namespace {

constexpr std::int32_t k_button_face = 67108864;
constexpr const char* k_followed_up = "已跟踪";

// A null cell becomes an empty text, so callers can compare it or join it into a message without a
// null test of their own.
std::string text_of(const rt::Value& v) {
    return v.is_null() ? std::string() : rt::string_of(v);
}

// Deleted rows are counted too, because a deletion alone also has to reach the database.
long changes_of(const rt::DataWindowControl& dw) {
    return dw.modified_count() + dw.deleted_count();
}

} // namespace

w_car_crm_khcar_genzong_detail::w_car_crm_khcar_genzong_detail() {
    set_title("跟踪信息录入");
    set_window_type(rt::WindowType::Popup);
    set_title_bar(true);
    set_control_menu(true);
    set_min_box(true);
    set_max_box(false);
    set_resizable(false);
    set_centered(true);
    set_back_color(k_button_face);
    set_icon("AppIcon!");
    set_size(3940, 1520);
    const auto button = [&](const char* name, const char* caption, std::int32_t x) {
        rt::CommandButton& cb = rt::add_control<rt::CommandButton>(*this, name);
        cb.set_text(caption);
        cb.move(x, 1250);
        cb.resize(400, 104);
        return &cb;
    };
    cb_4 = button("cb_4", "取消", 3410);
    cb_3 = button("cb_3", "确定", 2980);
    cb_2 = button("cb_2", "跟踪历史", 2550);
    cb_2->set_visible(false);
    cb_1 = button("cb_1", "维修历史", 2120);
    dw_3 = &rt::add_control<host::u_dw>(*this, "dw_3");
    dw_3->move(55, 1000);
    dw_3->resize(3770, 220);
    dw_3->set_data_object("dw_car_crm_shouhou_genzong_detail");
    dw_2 = &rt::add_control<host::u_dw>(*this, "dw_2");
    dw_2->move(55, 630);
    dw_2->resize(3770, 350);
    dw_2->set_border(true);
    dw_2->set_data_object("dw_car_crm_shouhou_genzong");
    dw_1 = &rt::add_control<host::u_dw>(*this, "dw_1");
    dw_1->move(55, 90);
    dw_1->resize(3770, 520);
    dw_1->set_hscroll_bar(true);
    dw_1->set_vscroll_bar(true);
    dw_1->set_data_object("dw_car_crm_shouhou_xinxi_main");
    dw_1->modify("DataWindow.ReadOnly=yes");
    gb_1 = &rt::add_control<rt::GroupBox>(*this, "gb_1");
    gb_1->set_text("售后跟踪");
    gb_1->move(23, 16);
    gb_1->resize(3840, 1370);
}

// The three lists need the transaction before anything is retrieved, because the row-focus handler
// of dw_1 retrieves dw_3 and possibly dw_2 as well. The order number comes as the string parameter
// of the opening call. A count below 1 covers both no row and a failed retrieve, and the dialog
// then stays open without an answer row.
void w_car_crm_khcar_genzong_detail::open() {
    rt::Transaction& sqlca = customer::sqlca();
    dw_1->set_trans_object(&sqlca);
    dw_2->set_trans_object(&sqlca);
    dw_3->set_trans_object(&sqlca);
    const std::string order = rt::message()->string_parm();
    if (dw_1->retrieve({rt::Value(order)}) < 1) {
        rt::message_box("提示", "没有该跟踪员数据，不能录入跟踪信息");
        return;
    }
    dw_2->insert_row(0);
}

// Brings the two lower lists in line with the current row of dw_1. The row is read back from the
// control after the ancestor's handler has run, and a value below 1 means there is no row to
// follow. The order number loads the follow-up record, and the state in that record decides
// whether stored answers are fetched or a new answer row is prepared.
std::int32_t w_car_crm_khcar_genzong_detail::dw_1_rowfocuschanged(std::int32_t currentrow) {
    dw_1->rowfocuschanged(currentrow);
    const long row = dw_1->current_row();
    if (row < 1)
        return 0;
    const rt::Value order = dw_1->item_string(row, "by_2");
    dw_3->retrieve({order});
    const std::string state = text_of(dw_3->item_string(dw_3->current_row(), "sm"));
    const std::string settled = text_of(dw_1->item_string(row, "jzzt"));
    if (state == k_followed_up) {
        dw_2->retrieve({order});
        return 0;
    }
    // A new answer row gets its payment tick from the settlement text: "已付部分款" sets 部分付费 to 1,
    // "已付清" sets 全部付费 to 1, and any other text or a null sets neither. The order number goes in as
    // well, which ties the answers to their order.
    const long answer = dw_2->current_row();
    if (settled == "已付部分款")
        dw_2->set_item(answer, "部分付费", rt::Value(std::int32_t{1}));
    else if (settled == "已付清")
        dw_2->set_item(answer, "全部付费", rt::Value(std::int32_t{1}));
    dw_2->set_item(answer, "yw_code", order);
    return 0;
}

void w_car_crm_khcar_genzong_detail::cb_3_clicked() {
    save(true);
}

long w_car_crm_khcar_genzong_detail::pending_changes() {
    dw_1->accept_text();
    dw_2->accept_text();
    dw_3->accept_text();
    return changes_of(*dw_1) + changes_of(*dw_2) + changes_of(*dw_3);
}

bool w_car_crm_khcar_genzong_detail::save(bool confirm) {
    if (pending_changes() < 1) {
        rt::message_box("操作提示", "没有修改数据，不能保存！");
        return false;
    }
    const long row = dw_1->current_row();
    if (row < 1) {
        rt::message_box("操作提示", "没有数据，不能保存！");
        return false;
    }
    const std::string order = text_of(dw_1->item_string(row, "by_2"));
    dw_2->set_item(dw_2->current_row(), "yw_code", rt::Value(order));
    if (confirm && rt::message_box("提示", "是否确定录入单据——" + order + "——跟踪信息?", rt::Icon::Question,
                                   rt::Buttons::YesNo, 1) != 1)
        return false;
    const long record = dw_3->current_row();
    const rt::Value state_before = dw_3->item_string(record, "sm");
    dw_3->set_item(record, "sm", rt::Value(std::string(k_followed_up)));
    // All three are issued whatever the earlier ones answered; one transaction ends them.
    const int first = dw_1->update(true, false);
    const int second = dw_2->update(true, false);
    const int third = dw_3->update(true, false);
    rt::Transaction& sqlca = customer::sqlca();
    if (first == 1 && second == 1 && third == 1 && sqlca.commit() == 0) {
        dw_1->reset_update();
        dw_2->reset_update();
        dw_3->reset_update();
        rt::message_box("正在存盘...", "存盘成功!");
        return true;
    }
    sqlca.rollback();
    // Nothing was stored: the record shows the state it had before the attempt.
    if (record >= 1)
        dw_3->set_item(record, "sm", state_before);
    rt::message_box("存盘失败...", "请检查输入是否正确!", rt::Icon::StopSign);
    return false;
}

std::int32_t w_car_crm_khcar_genzong_detail::closequery() {
    // Ticks and a remark not yet saved are not dropped without a question; the person asked to
    // save already, so the save does not ask a second time.
    if (pending_changes() < 1)
        return 0;
    return host::may_drop_edits("关闭", [this] { return save(false); }) ? 0 : 1;
}

// Opens the repair history by the plate column cp of the current row; a null there is passed on as
// an empty text.
void w_car_crm_khcar_genzong_detail::cb_1_clicked() {
    const long row = dw_1->current_row();
    if (row < 1)
        return;
    rt::open_with_parm("w_repair_check_fwls", text_of(dw_1->item_string(row, "cp")), this);
}

void w_car_crm_khcar_genzong_detail::cb_4_clicked() {
    rt::close(*this);
}

// The ancestor's handler runs first. The calendar then asks this window for its position through
// the two lambdas, which lead back to uf_get_x and uf_get_y and so to dw_3, the one list here with
// a calendar.
std::int32_t w_car_crm_khcar_genzong_detail::dw_3_ue_dropdown() {
    dw_3->ue_dropdown();
    return open_date_calendar(
        *dw_3,
        [this](std::string_view column, std::int32_t alignment, std::int32_t width, rt::Window* parent) {
            return uf_get_x(column, alignment, width, parent);
        },
        [this](std::string_view column, std::int32_t height, rt::Window* parent) {
            return uf_get_y(column, height, parent);
        });
}

// The column name comes from the calendar code, while the list is fixed to dw_3; a second list
// with date cells would need position functions of its own.
std::int32_t w_car_crm_khcar_genzong_detail::uf_get_x(std::string_view arg_object, std::int32_t arg_alignment,
                                                      std::int32_t arg_width, rt::Window* iw_parent) {
    return calendar_x(*dw_3, arg_object, arg_alignment, arg_width, iw_parent);
}

std::int32_t w_car_crm_khcar_genzong_detail::uf_get_y(std::string_view arg_object, std::int32_t arg_height,
                                                      rt::Window* iw_parent) {
    return calendar_y(*dw_3, arg_object, arg_height, iw_parent);
}

} // namespace followup
