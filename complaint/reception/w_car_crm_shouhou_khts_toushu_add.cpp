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

// Null and empty text come out the same, which is what lets ue_save recognise an unnumbered card
// with one test.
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

    st_sh = &add_audit_stamp(*this);
}

// The card starts with one empty row, holding the server's time and the operator's name as its
// receiver defaults. The baseline is taken after both are set, so closing an untouched window does
// not see them as edits.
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
    // Audit stays off until there is a stored card to audit: saved() enables it when the operator
    // puts the audit off, and ue_find when it loads an unaudited complaint.
    dw_button->of_setenabled("审核", false);
    baseline.take(edit_forms());
}

void w_car_crm_shouhou_khts_toushu_add::ue_insert() {
    host::w_public_window::ue_insert();
    if (!may_replace_card("新单"))
        return;
    rt::Transaction& sqlca = customer::sqlca();
    const rt::Value now = server_time(sqlca);
    host::u_dw* const forms[] = {dw_1};
    // The stamp and the audit button stay as they were; an unsaved card is refused by the audit.
    start_new_complaint(forms, *dw_button, sqlca, now, opername);
    baseline.take(edit_forms());
}

void w_car_crm_shouhou_khts_toushu_add::ue_find() {
    host::w_public_window::ue_find();
    const std::string number = ask_complaint_number("w_wtd_repair_query_ts");
    // Nothing picked: the card stays as it was.
    if (number.empty() || !may_replace_card("查询单据"))
        return;
    std::int16_t flag = 0;
    bool flag_null = false;
    customer::sqlca().select_into("select sh from VQ_kvrp_repair_shouhou_tousu where yw_code = :ls_code",
                                  {rt::Value(number)}, {rt::sql::Into(flag, flag_null)});
    // A complaint whose sh was never set counts as unaudited, the same as a stored 0.
    if (flag_null)
        flag = 0;
    // One flag drives the whole state. With sh 1 the card is protected, the repair-order pick and
    // the three buttons are off and the stamp shows; with 0 each of these is reversed.
    const bool audited = flag == 1;
    dw_1->set_edit_protect(audited);
    allow_pick(*dw_1, !audited);
    for (const char* caption : {"删除", "保存", "审核"})
        dw_button->of_setenabled(caption, !audited);
    st_sh->set_visible(audited);
    st_sh->set_text(audited ? "已 审 核" : "未 审 核");
    dw_1->retrieve({rt::Value(number)});
}

void w_car_crm_shouhou_khts_toushu_add::ue_delete() {
    host::w_public_window::ue_delete();
    rt::DataWindowControl* const grids[] = {dw_1};
    // The new card waits until this handler has returned. ue_insert then goes through its usual
    // may_replace_card check.
    if (delete_complaint(*this, *dw_1, grids) == DeleteOutcome::Deleted)
        rt::post_event(*this, "ue_insert");
}

// ---- save and audit ----

std::int32_t w_car_crm_shouhou_khts_toushu_add::ue_save(std::int16_t abswitch) {
    host::w_public_window::ue_save(abswitch);
    // The text still in the edit field must reach the row first, or the checks below would judge
    // the old value and the save would miss the last entry.
    dw_1->accept_text();
    rt::DataWindowControl* const forms[] = {dw_1};
    // An unchanged card gives -1, the same result as a refused or failed save; 1 is returned only
    // after a commit.
    if (!has_changes_to_save(forms))
        return -1;
    const long row = dw_1->current_row();
    if (row < 1 || !required_names_filled(*dw_1, row) || !values_fit(forms))
        return -1;
    rt::Transaction& sqlca = customer::sqlca();
    const rt::Value old_number = dw_1->item_string(row, "yw_code");
    // A saved complaint keeps its number: only the first save makes one.
    const bool numbered_here = text_of(old_number).empty();
    // A number another desk stored after this save made it takes the next one.
    for (int attempt = 1; attempt <= number_tries; ++attempt) {
        if (numbered_here) {
            // Time and random part are drawn afresh in every round, so a retry does not simply
            // repeat the number that was just found taken.
            const rt::Value is_shsj = server_time(sqlca);
            NumberResult made;
            if (is_shsj.is_null()) {
                // Without a server time no number is attempted. The error text is copied before
                // the rollback below, which is a further call on the same transaction.
                made.error = sqlca.sql_err_text();
            } else {
                const std::int16_t is_sjs = host::f_getrand(1, 99);
                made = make_single_card_number(sqlca, rt::to_datetime(is_shsj), is_sjs, number_width(*dw_1));
            }
            if (!made.ok) {
                sqlca.rollback();
                dw_1->set_item(row, "yw_code", old_number);
                tell_numbering_failed(made);
                return -1;
            }
            // The number is set in the card before the update, so that it is stored with the row.
            // Each failing path puts the old value back, leaving the card unnumbered for the next
            // save.
            dw_1->set_item(row, "yw_code", rt::Value(made.number));
        }
        // The flag is false on the last round and for a card that already had its number, the two
        // cases in which no further number will be tried.
        const CardWrite written = update_numbered_card(*dw_1, sqlca, numbered_here && attempt < number_tries);
        // The commit is tried only after a written card. If it fails, written is still Written, so
        // the rollback is followed by the break and not by another round.
        if (written == CardWrite::Written && sqlca.commit() == 0)
            return saved(abswitch);
        sqlca.rollback();
        if (numbered_here)
            dw_1->set_item(row, "yw_code", old_number);
        if (written != CardWrite::NumberTaken)
            break;
    }
    // Nothing was stored: the card keeps what it held before the attempt.
    rt::message_box("存盘失败...", "请检查输入是否正确!", rt::Icon::StopSign);
    return -1;
}

std::int32_t w_car_crm_shouhou_khts_toushu_add::saved(std::int16_t abswitch) {
    rt::DataWindowControl* const forms[] = {dw_1};
    // Settled before the audit question, because answering yes runs ue_sh, which refuses a card
    // that still has pending changes.
    settle_saved_forms(forms);
    // Only an abswitch of 1 leads to the messages and the audit question; with another value the
    // save ends silently. The result is 1 either way, since the card is already committed.
    if (abswitch == 1) {
        const std::string question = "存盘成功!是否立即审核" + title() + "?\n" +
                                     "选择<是>--该单据将会立即生效;\n" +
                                     "选择<否>--只保存当前单据但不生效，只到审核后，该单据才会生效！\n" +
                                     "在下次打开未审核的单据时，您可以进行审核！";
        // The final 2 makes No the default button, so pressing Enter by habit does not audit the
        // complaint. The answer 2 is No as well.
        const int ll_return = rt::message_box("正在存盘...", question, rt::Icon::Question, rt::Buttons::YesNo, 2);
        if (ll_return == 2) {
            rt::message_box("提示", "数据保存成功");
            dw_button->of_setenabled("审核", true);
        } else {
            // Triggered, not posted: the audit runs to its end before the save returns. It applies
            // its own right check, so choosing yes does not by itself guarantee an audit.
            rt::trigger_event(*this, "ue_sh");
        }
    }
    return 1;
}

void w_car_crm_shouhou_khts_toushu_add::ue_sh() {
    rt::Transaction& sqlca = customer::sqlca();
    const rt::Value now = server_time(sqlca);
    // Both ways into the audit, the toolbar and the question after a save, meet here, so the
    // operator's right is checked in this one place.
    if (wf_check_check_right() <= 0)
        return;
    rt::DataWindowControl* const forms[] = {dw_1};
    if (pending_changes(forms) > 1) {
        rt::message_box("提示", "请先保存单据！");
        return;
    }
    if (!audit_saved_complaint(sqlca, *dw_1, now))
        return;
    host::u_dw* const cards[] = {dw_1};
    // Reached only after audit_saved_complaint has succeeded, so the stamp and the locked card do
    // not run ahead of the stored state.
    show_audit_state(cards, *dw_button, *st_sh, true, "已 审 核");
    rt::message_box("提示", "已审核成功！");
}

} // namespace reception
