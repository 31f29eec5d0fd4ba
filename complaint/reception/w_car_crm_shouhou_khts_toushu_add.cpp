// The single-card complaint registration window: one card without summary lines, numbered by
// its own rule at its first save, found through the complaint locator, audited at once on request.

#include "complaint/reception/complaint_record.h"
#include "complaint/reception/windows.h"

#include "host/global_functions.h"
#include "runtime/controls/dw_object.h"
#include "runtime/core/convert.h"
#include "runtime/core/format.h"
#include "runtime/core/text.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/object/globals.h"
#include "runtime/object/runtime.h"
#include "runtime/object/message.h"
#include "runtime/object/message_box.h"
#include "runtime/sql/transaction.h"
#include "runtime/ui/windows.h"

namespace reception {
namespace {

constexpr std::int32_t k_red = 255;
constexpr std::int32_t k_white = 16777215;

std::string text_of(const rt::Value& v) {
    return v.is_null() ? std::string() : rt::string_of(v);
}

std::string opername() {
    return text_of(rt::globals().get("gs_opername"));
}

} // namespace

w_car_crm_shouhou_khts_toushu_add::w_car_crm_shouhou_khts_toushu_add() {
    set_title("客户投诉接待");
    set_size(4064, 2244);
    dw_button->move(27, dw_button->y());
    dw_button->resize(3909, dw_button->height());

    dw_1 = &rt::add_control<host::u_dw>(*this, "dw_1");
    dw_1->move(27, 216);
    dw_1->resize(3945, 1840);
    dw_1->set_tab_order(20);
    dw_1->set_data_object("dw_car_crm_shouhou_tousu_main_add");

    st_sh = &rt::add_control<rt::StaticText>(*this, "st_sh");
    st_sh->set_text("已  审  核");
    st_sh->move(3282, 628);
    st_sh->resize(626, 112);
    st_sh->set_visible(false);
    rt::Font font;
    font.face = "宋体";
    font.size = -18;
    font.weight = 700;
    font.charset = 134;
    font.pitch = 2;
    st_sh->set_font(font);
    st_sh->set_text_color(k_red);
    st_sh->set_back_color(k_white);
    st_sh->set_focus_rectangle(false);
}

void w_car_crm_shouhou_khts_toushu_add::dw_button_constructor() {
    host::w_public_window::dw_button_constructor();
    customer::toolbar_setup(*dw_button, complaint_toolbar_buttons(), *this);
}

void w_car_crm_shouhou_khts_toushu_add::open() {
    host::w_public_window::open();
    rt::Transaction& sqlca = customer::sqlca();
    dw_1->set_trans_object(&sqlca);
    dw_1->insert_row(0);
    const rt::Value now = server_time(sqlca);
    const long row = dw_1->current_row() > 0 ? dw_1->current_row() : 1;
    dw_1->set_item(row, "ts_date", now);
    dw_1->set_item(row, "jdr", rt::Value(opername()));
    st_sh->set_visible(false);
    dw_button->of_setenabled("审核", false);
}

void w_car_crm_shouhou_khts_toushu_add::ue_insert() {
    host::w_public_window::ue_insert();
    rt::Transaction& sqlca = customer::sqlca();
    const rt::Value now = server_time(sqlca);
    dw_1->set_trans_object(&sqlca);
    dw_1->reset();
    dw_1->modify("DataWindow.ReadOnly=no");
    for (std::int32_t b : {button::remove, button::save, button::print})
        dw_button->of_setenabled(b, true);
    const long row = dw_1->insert_row(0);
    dw_1->scroll_to_row(row);
    dw_1->set_item(dw_1->current_row(), "ts_date", now);
    dw_1->set_item(dw_1->current_row(), "jdr", rt::Value(opername()));
    dw_1->set_edit_protect(false);
    // A new card is not audited: no stamp of an earlier complaint, and nothing to audit before
    // its first save.
    st_sh->set_visible(false);
    st_sh->set_text("未 审 核");
    dw_button->of_setenabled("审核", false);
}

void w_car_crm_shouhou_khts_toushu_add::ue_find() {
    host::w_public_window::ue_find();
    idw = dw_1;
    istr_query = rt::create_object_as<shell::StrQuery>("str_query");
    istr_query->dw = idw->ref();
    istr_query->dw_object = "dw_car_crm_shouhou_tousu_find";
    rt::open_with_parm("w_wtd_repair_query_ts", istr_query->ref(), this);
    const std::string number = rt::message()->string_parm();
    // Nothing picked: the card stays as it was.
    if (number.empty())
        return;
    std::int16_t flag = 0;
    bool flag_null = false;
    customer::sqlca().select_into("select sh from VQ_kvrp_repair_shouhou_tousu where yw_code = :ls_code",
                                  {rt::Value(number)}, {rt::sql::Into(flag, flag_null)});
    if (flag_null)
        flag = 0;
    const bool audited = flag == 1;
    dw_1->set_edit_protect(audited);
    for (const char* caption : {"删除", "保存", "审核"})
        dw_button->of_setenabled(caption, !audited);
    st_sh->set_visible(audited);
    st_sh->set_text(audited ? "已 审 核" : "未 审 核");
    dw_1->retrieve({rt::Value(number)});
}

void w_car_crm_shouhou_khts_toushu_add::ue_delete() {
    host::w_public_window::ue_delete();
    rt::DataWindowControl* const grids[] = {dw_1};
    if (delete_complaint(*this, *dw_1, grids) == DeleteOutcome::Deleted)
        rt::post_event(*this, "ue_insert");
}

void w_car_crm_shouhou_khts_toushu_add::ue_print() {
    host::w_public_window::ue_print();
    print_complaint(*dw_1, *this);
}

void w_car_crm_shouhou_khts_toushu_add::ue_close() {
    host::w_public_window::ue_close();
    customer::close_window(*this);
}

std::int32_t w_car_crm_shouhou_khts_toushu_add::dw_1_buttonclicked(std::int32_t row, std::int32_t actionreturncode,
                                                                   rt::DwObject* dwo) {
    dw_1->buttonclicked(row, actionreturncode, dwo);
    if (dwo == nullptr || rt::lower(dwo->name()) != "b_1")
        return 0;
    pick_repair_order(*this, *dw_1);
    return 0;
}

// ---- save and audit ----

std::int32_t w_car_crm_shouhou_khts_toushu_add::ue_save(std::int16_t abswitch) {
    host::w_public_window::ue_save(abswitch);
    dw_1->accept_text();
    if (dw_1->modified_count() + dw_1->deleted_count() < 1) {
        rt::message_box("操作提示", "没有修改数据，不能保存！");
        return -1;
    }
    const long row = dw_1->current_row();
    if (row < 1)
        return -1;
    if (text_of(dw_1->item_string(row, "ts_name")).empty()) {
        rt::message_box("提示", "投诉人不能为空！");
        return -1;
    }
    if (text_of(dw_1->item_string(row, "jdr")).empty()) {
        rt::message_box("提示", "接待人不能为空！");
        return -1;
    }
    rt::Transaction& sqlca = customer::sqlca();
    const rt::Value old_number = dw_1->item_string(row, "yw_code");
    // A saved complaint keeps its number: only the first save makes one.
    const bool numbered_here = text_of(old_number).empty();
    if (numbered_here) {
        const rt::Value is_shsj = server_time(sqlca);
        NumberResult made;
        if (is_shsj.is_null()) {
            made.error = sqlca.sql_err_text();
        } else {
            const std::int16_t is_sjs = host::f_getrand(1, 99);
            made = make_single_card_number(sqlca, rt::to_datetime(is_shsj), is_sjs);
        }
        if (!made.ok) {
            sqlca.rollback();
            rt::message_box("错误", "生成投诉编号失败，不能保存！\n" + made.error, rt::Icon::StopSign);
            return -1;
        }
        dw_1->set_item(row, "yw_code", rt::Value(made.number));
    }
    if (dw_1->update(true, false) == 1 && sqlca.commit() == 0) {
        dw_1->reset_update();
        dw_1->set_focus();
        dw_1->set_column(1);
        if (abswitch == 1) {
            const std::string question = "存盘成功!是否立即审核" + title() + "?\n" +
                                         "选择<是>--该单据将会立即生效;\n" +
                                         "选择<否>--只保存当前单据但不生效，只到审核后，该单据才会生效！\n" +
                                         "在下次打开未审核的单据时，您可以进行审核！";
            const int ll_return =
                rt::message_box("正在存盘...", question, rt::Icon::Question, rt::Buttons::YesNo, 2);
            if (ll_return == 2) {
                rt::message_box("提示", "数据保存成功");
                dw_button->of_setenabled("审核", true);
            } else {
                rt::trigger_event(*this, "ue_sh");
            }
        }
        return 1;
    }
    sqlca.rollback();
    // Nothing was stored: the card keeps what it held before the attempt.
    if (numbered_here)
        dw_1->set_item(row, "yw_code", old_number);
    rt::message_box("存盘失败...", "请检查输入是否正确!", rt::Icon::StopSign);
    return -1;
}

void w_car_crm_shouhou_khts_toushu_add::ue_sh() {
    rt::Transaction& sqlca = customer::sqlca();
    const rt::Value now = server_time(sqlca);
    if (wf_check_check_right() <= 0)
        return;
    if (dw_1->modified_count() + dw_1->deleted_count() > 1) {
        rt::message_box("提示", "请先保存单据！");
        return;
    }
    const long row = dw_1->current_row();
    if (row < 1 || text_of(dw_1->item_string(row, "ts_name")).empty())
        return;
    // Numbers are made only by the save: a card never saved is not written by the audit.
    if (text_of(dw_1->item_string(row, "yw_code")).empty()) {
        rt::message_box("提示", "请先保存单据！");
        return;
    }
    if (!audit_and_store(sqlca, *dw_1, row, now))
        return;
    dw_1->set_edit_protect(true);
    for (std::int32_t b : {button::remove, button::save, button::audit})
        dw_button->of_setenabled(b, false);
    st_sh->set_visible(true);
    st_sh->set_text("已 审 核");
    rt::message_box("提示", "已审核成功！");
}

} // namespace reception
