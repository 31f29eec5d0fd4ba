// The handling window: one complaint card over its lines, each line a summary with the solution
// recorded for it; numbered at the first save, saved card and lines in one transaction.

#include "complaint/handling/complaint_card.h"
#include "complaint/handling/windows.h"

#include "customer/list_window.h"
#include "host/toolbar.h"
#include "runtime/controls/dw_object.h"
#include "runtime/core/convert.h"
#include "runtime/core/format.h"
#include "runtime/core/text.h"
#include "runtime/object/globals.h"
#include "runtime/object/runtime.h"
#include "runtime/object/message_box.h"
#include "runtime/sql/transaction.h"
#include "runtime/ui/windows.h"

#include <vector>

namespace handling {
namespace {


// Null becomes an empty string, so an unset operator name or id can be used without a null check.
std::string text_of(const rt::Value& v) {
    return v.is_null() ? std::string() : rt::string_of(v);
}

// A line the first save takes away, as it stood, so a failed save can put it back.
struct RemovedLine {
    // Row number before any line was removed, not the position at the moment of deletion.
    long row;
    rt::Value zy;
    rt::Value jjfa;
    // False for a line whose status was still New; such a line is put back blank, without
    // set_item, so it does not turn into a changed row.
    bool typed;
};

} // namespace

w_car_crm_shouhou_khts_chuli::w_car_crm_shouhou_khts_chuli() {
    set_title("客户投诉接待");
    set_size(4064, 2500);
    dw_button->move(27, dw_button->y());
    dw_button->resize(3909, dw_button->height());
    dw_1 = &rt::add_control<host::u_dw>(*this, "dw_1");
    dw_1->move(27, 216);
    dw_1->resize(3931, 944);
    dw_1->set_tab_order(20);
    dw_1->set_data_object("dw_car_crm_shouhou_tousu_main");
    dw_2 = &rt::add_control<host::u_dw>(*this, "dw_2");
    dw_2->move(37, 1240);
    dw_2->resize(3895, 1052);
    dw_2->set_tab_order(20);
    dw_2->set_data_object("dw_car_crm_shouhou_tousu_chuli_detail");
    st_sh = &add_card_stamp(*this);
    gb_4 = &rt::add_control<rt::GroupBox>(*this, "gb_4");
    gb_4->set_text("投诉、解决方案");
    gb_4->move(14, 1156);
    gb_4->resize(3954, 1168);
    gb_4->set_tab_order(30);
    rt::Font box = gb_4->font();
    box.face = "Arial";
    box.size = -9;
    box.weight = 400;
    gb_4->set_font(box);
    // The group box was added after both forms and its area (14 to 3968 across, 1156 to 2324 down)
    // encloses dw_2, so the forms and the stamp are raised above it.
    dw_1->bring_to_top();
    dw_2->bring_to_top();
    st_sh->bring_to_top();
}

CardParts w_car_crm_shouhou_khts_chuli::parts() {
    return CardParts{this, dw_1, dw_2, st_sh, dw_button, {}};
}

void w_car_crm_shouhou_khts_chuli::open() {
    complaint_card_window::open();
    dw_1->set_trans_object(&sqlca());
    dw_2->set_trans_object(&sqlca());
    dw_1->insert_row(0);
    dw_2->insert_row(0);
    const rt::Value now = server_time();
    const long row = dw_1->current_row();
    dw_1->set_item(row, "ts_date", now);
    const rt::Value& name = rt::globals().get("gs_opername");
    dw_1->set_item(row, "jdr", rt::Value(text_of(name)));
    st_sh->hide();
    take_baseline();
}

void w_car_crm_shouhou_khts_chuli::dw_button_constructor() {
    complaint_card_window::dw_button_constructor();
    // The reception window's seven buttons.
    customer::toolbar_setup(*dw_button, reception::complaint_toolbar_buttons(), *this);
}

std::int32_t w_car_crm_shouhou_khts_chuli::ue_save(std::int16_t abswitch) {
    complaint_card_window::ue_save(abswitch);
    const long card = dw_1->current_row();
    const rt::Value complaint_date = card > 0 ? dw_1->item_datetime(card, "ts_date") : rt::Value();
    dw_1->accept_text();
    dw_2->accept_text();
    rt::DataWindowControl* const forms[] = {dw_1, dw_2};
    if (!reception::has_changes_to_save(forms) || !reception::required_names_filled(*dw_1, card) ||
        !reception::values_fit(forms))
        return -1;

    rt::Transaction& tr = sqlca();
    const rt::Value old_number = dw_1->item_string(card, "yw_code");
    const bool numbering = is_empty(old_number);
    std::vector<RemovedLine> removed;
    std::vector<std::pair<long, rt::Value>> renumbered; // line row, its number before the save
    if (numbering) {
        if (complaint_date.is_null()) {
            rt::message_box("提示", "投诉日期不能为空！");
            return -1;
        }
        for (long i = 1; i <= dw_2->row_count(); ++i) {
            const rt::Value zy = dw_2->item_string(i, "zy");
            if (zy.is_null() || rt::trim(rt::string_of(zy)).empty()) {
                removed.push_back(RemovedLine{i + static_cast<long>(removed.size()), zy, dw_2->item_string(i, "jjfa"),
                                              dw_2->item_status(i, 0) != rt::dw::ItemStatus::New});
                dw_2->delete_row(i);
                --i;
                continue;
            }
            renumbered.emplace_back(i, dw_2->item_string(i, "yw_code"));
        }
    } else {
        // Lines typed after the first save carry the card's number too, or they would be stored
        // without one and never read back.
        for (long i = 1; i <= dw_2->row_count(); ++i) {
            if (dw_2->item_status(i, 0) == rt::dw::ItemStatus::New)
                continue;
            const rt::Value own = dw_2->item_string(i, "yw_code");
            if (!is_empty(own))
                continue;
            renumbered.emplace_back(i, own);
            dw_2->set_item(i, "yw_code", old_number);
        }
    }
    const rt::Value old_summary = reception::keep_summary_of_lines(*dw_1, card, *dw_2);
    // The window goes back to what it held before the attempt: no number, every line in place.
    const auto put_back = [&] {
        dw_1->set_item(card, "ts_zy", old_summary);
        if (numbering)
            dw_1->set_item(card, "yw_code", old_number);
        for (const auto& [row, number] : renumbered)
            dw_2->set_item(row, "yw_code", number);
        for (const RemovedLine& line : removed) {
            const long row = dw_2->insert_row(line.row <= dw_2->row_count() ? line.row : 0);
            if (!line.typed)
                continue;
            dw_2->set_item(row, "zy", line.zy);
            dw_2->set_item(row, "jjfa", line.jjfa);
        }
    };

    // A number another desk stored after this save made it takes the next one.
    for (int attempt = 1; attempt <= reception::number_tries; ++attempt) {
        if (numbering) {
            const reception::NumberResult made = next_complaint_number(
                tr, complaint_date, text_of(rt::globals().get("gs_operid")), reception::number_width(*dw_1));
            if (!made.ok) {
                tr.rollback();
                put_back();
                reception::tell_numbering_failed(made);
                return -1;
            }
            dw_1->set_item(card, "yw_code", rt::Value(made.number));
            for (const auto& line : renumbered)
                dw_2->set_item(line.first, "yw_code", rt::Value(made.number));
        }
        const reception::CardWrite card_result =
            reception::update_numbered_card(*dw_1, tr, numbering && attempt < reception::number_tries);
        const int lines_result = dw_2->update(true, false);
        // A COMMIT that fails is a failed save like a failed update.
        if (card_result == reception::CardWrite::Written && lines_result == 1 && tr.commit() == 0) {
            reception::settle_saved_forms(forms);
            reception::tell_saved(abswitch);
            return 1;
        }
        tr.rollback();
        if (card_result != reception::CardWrite::NumberTaken)
            break;
    }
    put_back();
    reception::tell_save_failed();
    return -1;
}

void w_car_crm_shouhou_khts_chuli::ue_close() {
    complaint_card_window::ue_close();
    rt::close(*this);
}

std::int32_t w_car_crm_shouhou_khts_chuli::dw_1_buttonclicked(std::int32_t row, std::int32_t actionreturncode,
                                                              rt::DwObject* dwo) {
    dw_1->buttonclicked(row, actionreturncode, dwo);
    // The control's own handler has run by now; a click without an object, or on a button other
    // than b_1, does nothing more.
    if (dwo == nullptr || rt::lower(dwo->name()) != "b_1")
        return 0;
    pick_repair_order();
    return 0;
}

// Makes Enter act as Tab, except in the last column of the last row, where it starts a new line.
std::int32_t w_car_crm_shouhou_khts_chuli::dw_2_ue_enter() {
    const std::int32_t columns = rt::text_to_long(dw_2->describe("DataWindow.Column.Count"));
    if (dw_2->current_column() == columns && dw_2->current_row() == dw_2->row_count()) {
        dw_2->insert_row(0);
        // The test above established that the current row was the last, so one further is the row
        // just appended.
        dw_2->scroll_to_row(dw_2->current_row() + 1);
        // Column 1 is the hidden key: the cursor goes to the first column a person types into.
        dw_2->set_column("zy");
        return 1;
    }
    dw_2->send_tab();
    return 1;
}

std::int32_t w_car_crm_shouhou_khts_chuli::dw_2_itemchanged_user(std::int32_t row, rt::DwObject* dwo,
                                                                 std::string data) {
    dw_2->itemchanged_user(row, dwo, data);
    // The blank line is appended, but the cursor goes where the key or the click that left the
    // cell sends it: Tab or Enter from the summary to the solution of the same line.
    if (dw_2->current_row() == dw_2->row_count())
        dw_2->insert_row(0);
    return 1;
}

} // namespace handling
