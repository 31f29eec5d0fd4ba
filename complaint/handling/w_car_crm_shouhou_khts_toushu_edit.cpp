// The handling entry of one complaint, opened with its number from the complaint search: the
// solution and result, the handler and the handling time, saved with the handled flag; and the
// viewing window, the same card with only 打印 and 退出 on its toolbar.

#include "complaint/handling/complaint_card.h"
#include "complaint/handling/windows.h"

#include "customer/list_window.h"
#include "host/toolbar.h"
#include "runtime/core/convert.h"
#include "runtime/core/format.h"
#include "runtime/object/globals.h"
#include "runtime/object/runtime.h"
#include "runtime/object/message.h"
#include "runtime/object/message_box.h"
#include "runtime/sql/transaction.h"
#include "runtime/ui/windows.h"

#include <array>
#include <span>

namespace handling {
namespace {

std::string text_of(const rt::Value& v) {
    return v.is_null() ? std::string() : rt::string_of(v);
}

using customer::separator;
using customer::ToolbarEntry;

const std::array<ToolbarEntry, 6>& entry_buttons() {
    static const std::array<ToolbarEntry, 6> buttons{{
        {"pics\\wtb_save.bmp", "保存处理结果", "ue_save", "保存处理结果"},
        separator(),
        {"pics\\wtb_print.bmp", "打印", "ue_print", "打印"},
        separator(),
        {"pics\\wtb_exit.bmp", "退出", "ue_close", "退出"},
        separator(),
    }};
    return buttons;
}

// The viewing window's toolbar: the entry window's without its save button (its separator stays).
std::span<const ToolbarEntry> viewing_buttons() {
    return std::span<const ToolbarEntry>(entry_buttons()).subspan(1);
}

} // namespace

w_car_crm_shouhou_khts_toushu_edit::w_car_crm_shouhou_khts_toushu_edit() {
    set_title("客户投诉接待处理");
    set_size(4187, 2844);
    dw_1 = &rt::add_control<host::u_dw>(*this, "dw_1");
    dw_1->move(46, 220);
    dw_1->resize(3959, 2484);
    dw_1->set_tab_order(20);
    dw_1->set_data_object("dw_car_crm_shouhou_tousu_edit_add");
    st_sh = &add_card_stamp(*this);
    pb_1 = &rt::add_control<rt::PictureButton>(*this, "pb_1");
    pb_1->set_picture_name(".\\bmp\\search.gif");
    pb_1->move(1102, 620);
    pb_1->resize(119, 92);
    pb_1->set_tab_order(90);
    rt::Font font = pb_1->font();
    font.face = "Arial";
    font.size = -12;
    font.weight = 700;
    pb_1->set_font(font);
    dw_1->bring_to_top();
    st_sh->bring_to_top();
    pb_1->bring_to_top();
}

void w_car_crm_shouhou_khts_toushu_edit::open() {
    complaint_card_window::open();
    is_tousu_code = rt::message()->string_parm();
    if (is_tousu_code.empty()) {
        dw_1->set_trans_object(&sqlca());
        dw_1->insert_row(0);
        const rt::Value now = server_time();
        const long row = dw_1->current_row();
        dw_1->set_item(row, "ts_date", now);
        dw_1->set_item(row, "jdr", rt::Value(text_of(rt::globals().get("gs_opername"))));
        st_sh->hide();
        take_baseline();
    } else {
        dw_1->set_trans_object(&sqlca());
        dw_1->retrieve({rt::Value(is_tousu_code)});
        retrieved_title();
    }
    const long row = dw_1->current_row();
    // A number that finds no complaint (deleted since the list was read, or mistyped) says so and
    // leaves an empty card, no stamp and nothing to pick into.
    if (row < 1) {
        pb_1->set_enabled(false);
        rt::message_box("提示", "没有找到投诉单号为 " + is_tousu_code + " 的投诉！");
        return;
    }
    const rt::Value number = dw_1->item_string(row, "yw_code");
    if (is_empty(number))
        return;
    rt::Value sh(std::int32_t{0});
    sqlca().select_into("select sh from VQ_kvrp_repair_shouhou_tousu where yw_code = :code", {number}, {sh});
    if (!sh.is_null() && rt::to_long(sh) == 1) {
        st_sh->show();
        st_sh->set_text("已 审 核");
        pb_1->set_enabled(false);
    } else {
        st_sh->show();
        st_sh->set_text("未 审 核");
    }
}

void w_car_crm_shouhou_khts_toushu_edit::dw_button_constructor() {
    complaint_card_window::dw_button_constructor();
    customer::toolbar_setup(*dw_button, entry_buttons(), *this);
}

std::int32_t w_car_crm_shouhou_khts_toushu_edit::ue_save(std::int16_t abswitch) {
    complaint_card_window::ue_save(abswitch);
    dw_1->accept_text();
    rt::DataWindowControl* const forms[] = {dw_1};
    if (!reception::has_changes_to_save(forms))
        return -1;
    const long row = dw_1->current_row();
    if (!reception::required_names_filled(*dw_1, row))
        return -1;
    if (is_empty(dw_1->item_string(row, "chulipsn"))) {
        rt::message_box("提示", "处理人不能为空！");
        return -1;
    }
    if (dw_1->item_datetime(row, "chulitime").is_null()) {
        rt::message_box("提示", "请填写处理时间！");
        return -1;
    }
    if (!reception::values_fit(forms))
        return -1;
    const rt::Value old_flag = dw_1->item(row, "ischuli");
    dw_1->set_item(row, "ischuli", rt::Value(std::int32_t{1}));
    rt::Transaction& tr = sqlca();
    // A COMMIT that fails is a failed save like a failed update.
    if (dw_1->update(true, false) == 1 && tr.commit() == 0) {
        reception::settle_saved_forms(forms);
        reception::tell_saved(abswitch);
        return 1;
    }
    tr.rollback();
    // Nothing was stored: the handled flag goes back to what it was; the entries stay.
    dw_1->set_item(row, "ischuli", old_flag);
    reception::tell_save_failed();
    return -1;
}

void w_car_crm_shouhou_khts_toushu_edit::ue_close() {
    complaint_card_window::ue_close();
    rt::close(*this);
}

void w_car_crm_shouhou_khts_toushu_edit::pb_1_clicked() {
    pick_repair_order();
}

// ---- the viewing window ----

w_car_crm_shouhou_khts_toushu_view::w_car_crm_shouhou_khts_toushu_view() = default;

void w_car_crm_shouhou_khts_toushu_view::open() {
    w_car_crm_shouhou_khts_toushu_edit::open();
    // A window that only shows a complaint offers no pick into it.
    pb_1->set_enabled(false);
    reception::allow_pick(*dw_1, false);
}

void w_car_crm_shouhou_khts_toushu_view::pb_1_clicked() {}

std::int32_t w_car_crm_shouhou_khts_toushu_view::dw_1_ue_dropdown() {
    // No calendar either: the window writes nothing, so nothing is picked into its cells.
    return 1;
}

void w_car_crm_shouhou_khts_toushu_view::retrieved_title() {
    set_title("客户投诉接待查看");
}

void w_car_crm_shouhou_khts_toushu_view::dw_button_constructor() {
    // The toolbar's own constructor (the ancestor window's part), without the entry window's buttons.
    complaint_card_window::dw_button_constructor();
    customer::toolbar_setup(*dw_button, viewing_buttons(), *this);
}

} // namespace handling
