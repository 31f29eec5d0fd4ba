// The complaint reception window: a complaint card over its summary lines, numbered by the
// reception rule, saved in one transaction, audited, deleted, found and printed.

#include "complaint/reception/complaint_record.h"
#include "complaint/reception/windows.h"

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
#include "runtime/paint/color.h"
#include "runtime/ui/windows.h"

#include <vector>

namespace reception {
namespace {

// A null becomes an empty string, so a caller can test for a missing number with empty() alone.
std::string text_of(const rt::Value& v) {
    return v.is_null() ? std::string() : rt::string_of(v);
}

std::string opername() {
    return text_of(rt::globals().get("gs_opername"));
}

// What a save changed in the lines, to put back when it fails.
struct LineUndo {
    struct Removed {
        long position; // the line's row before the save
        // Kept as it was, null or spaces, so that the line returns with the same content.
        rt::Value zy;
    };
    // Filled from the top row down. undo_lines depends on that ascending order when it puts the
    // lines back.
    std::vector<Removed> removed;
    std::vector<std::pair<long, rt::Value>> numbers; // row after the pass, yw_code before it
};

// A null, an empty text and a text of spaces all count as blank. The null test comes first, so
// as_string is reached only with a value.
bool is_blank(const rt::Value& zy) {
    return zy.is_null() || rt::trim(zy.as_string()).empty();
}

// Column 0 asks for the status of the row as a whole. Both New and NewModified mean that the row
// has no stored counterpart, so dropping it needs no DELETE.
bool never_saved(const rt::DataWindowControl& grid, long row) {
    const rt::dw::ItemStatus s = grid.item_status(row, 0);
    return s == rt::dw::ItemStatus::New || s == rt::dw::ItemStatus::NewModified;
}

// Blank lines that were never stored leave the grid; every other line gets the complaint's number.
LineUndo pass_over_lines(rt::DataWindowControl& lines, const std::string& number) {
    // Two counters run side by side: position is the row in the shrinking grid, original the row
    // before the pass. With rows A, blank, B, the blank is removed with original 2, and B is then
    // handled at position 2 with original 3.
    LineUndo undo;
    long position = 1;
    long original = 1;
    while (position <= lines.row_count()) {
        const rt::Value zy = lines.item_string(position, "zy");
        if (is_blank(zy) && never_saved(lines, position)) {
            undo.removed.push_back({original, zy});
            // The next line slides into this position, so position must not advance here;
            // otherwise that line would be skipped.
            lines.delete_row(position);
        } else {
            const rt::Value old = lines.item_string(position, "yw_code");
            // Lines that already carry the number are not set again, so they are neither marked as
            // changed nor recorded for the undo.
            if (text_of(old) != number) {
                undo.numbers.emplace_back(position, old);
                lines.set_item(position, "yw_code", rt::Value(number));
            }
            ++position;
        }
        ++original;
    }
    return undo;
}

void undo_lines(rt::DataWindowControl& lines, const LineUndo& undo) {
    // The numbers go back first, because their rows were recorded after the removals. Inserting
    // the blank lines earlier would shift the rows and put old numbers on the wrong lines.
    for (const auto& [row, old] : undo.numbers)
        lines.set_item(row, "yw_code", old);
    for (const LineUndo::Removed& r : undo.removed) {
        // Each line goes in before the row that now holds its old place, or at the end (0) when
        // the grid is shorter. With A and B left and a blank removed from row 2, inserting before
        // row 2 gives A, blank, B again.
        const long before = r.position <= lines.row_count() ? r.position : 0;
        const long row = lines.insert_row(before);
        if (row > 0 && !r.zy.is_null())
            lines.set_item(row, "zy", r.zy);
    }
}

} // namespace

w_car_crm_shouhou_khts::w_car_crm_shouhou_khts() {
    set_title("客户投诉接待");
    set_size(4064, 2500);
    dw_button->move(27, dw_button->y());
    dw_button->resize(3909, dw_button->height());

    dw_1 = &rt::add_control<host::u_dw>(*this, "dw_1");
    dw_1->move(27, 216);
    dw_1->resize(3931, 944);
    dw_1->set_tab_order(20);
    dw_1->set_data_object("dw_car_crm_shouhou_tousu_main");
    dw_1->bring_to_top();

    dw_2 = &rt::add_control<host::u_dw>(*this, "dw_2");
    dw_2->move(37, 1240);
    dw_2->resize(3895, 1052);
    dw_2->set_tab_order(20);
    dw_2->set_data_object("dw_car_crm_shouhou_tousu_detail2");
    dw_2->bring_to_top();

    st_sh = &add_audit_stamp(*this);
    st_sh->bring_to_top();

    // The box frames the lines grid: it runs from 1156 down to 2324, while dw_2 takes 1240 to
    // 2292. Moving or resizing one calls for the same change in the other.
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
    gb_4->set_text_color(rt::color::WindowText);
    gb_4->set_back_color(rt::color::ButtonFace);
}

void w_car_crm_shouhou_khts::open() {
    host::w_public_window::open();
    rt::Transaction& sqlca = customer::sqlca();
    dw_1->set_trans_object(&sqlca);
    dw_2->set_trans_object(&sqlca);
    dw_1->insert_row(0);
    dw_2->insert_row(0);
    const rt::Value now = server_time(sqlca);
    dw_1->set_item(dw_1->current_row() > 0 ? dw_1->current_row() : 1, "ts_date", now);
    st_sh->set_visible(false);
    // Taken last, so the empty rows and the date filled in above belong to the starting state and
    // do not count as the operator's edits when the window is closed.
    baseline.take(edit_forms());
}

void w_car_crm_shouhou_khts::show_audited(bool audited) {
    host::u_dw* const forms[] = {dw_1, dw_2};
    show_audit_state(forms, *dw_button, *st_sh, audited, "已 审 核");
}

void w_car_crm_shouhou_khts::ue_insert() {
    host::w_public_window::ue_insert();
    if (!may_replace_card("新单"))
        return;
    rt::Transaction& sqlca = customer::sqlca();
    const rt::Value now = server_time(sqlca);
    host::u_dw* const forms[] = {dw_1, dw_2};
    // opername is passed as a function, not as a name already read. The new baseline is taken only
    // after the card has been renewed, so its defaults are part of it.
    start_new_complaint(forms, *dw_button, sqlca, now, opername);
    st_sh->set_visible(false);
    st_sh->set_text("未 审 核");
    baseline.take(edit_forms());
}

void w_car_crm_shouhou_khts::ue_find() {
    host::w_public_window::ue_find();
    // The number is asked for before the current card is given up. Cancelling the picker therefore
    // raises no question about unsaved edits.
    const std::string number = ask_complaint_number("w_query_order");
    // Nothing chosen: the card stays as it was.
    if (number.empty() || !may_replace_card("查询单据"))
        return;
    std::int16_t flag = 0;
    customer::sqlca().select_into("select sh from VQ_kvrp_repair_shouhou_tousu where yw_code = :ls_code",
                                  {rt::Value(number)}, {flag});
    // Only a stored sh of 1 shows the card as audited; another value shows it as open.
    show_audited(flag == 1);
    dw_1->retrieve({rt::Value(number)});
    dw_2->retrieve({rt::Value(number)});
}

// Enter moves like Tab, except in the last column of the last row, where it starts a new line. In
// row 3 of 3 it appends row 4, goes there and returns to column 1.
std::int32_t w_car_crm_shouhou_khts::dw_2_ue_enter() {
    const long row = dw_2->current_row();
    const long columns = rt::to_long(rt::Value(dw_2->describe("DataWindow.Column.Count")));
    if (dw_2->current_column() == columns && row == dw_2->row_count()) {
        dw_2->insert_row(0);
        dw_2->scroll_to_row(row + 1);
        dw_2->set_column(1);
    } else {
        dw_2->send_tab();
    }
    return 1;
}

std::int32_t w_car_crm_shouhou_khts::dw_2_itemchanged_user(std::int32_t row, rt::DwObject* dwo, std::string data) {
    dw_2->itemchanged_user(row, dwo, data);
    // An edit in the last line appends another, so an empty line stays ready below. These spare
    // lines are the never-stored blanks that pass_over_lines takes out at save.
    if (dw_2->current_row() == dw_2->row_count()) {
        const long added = dw_2->insert_row(0);
        dw_2->scroll_to_row(added);
    }
    return 1;
}

// ---- save, audit, delete ----

std::int32_t w_car_crm_shouhou_khts::ue_save(std::int16_t abswitch) {
    host::w_public_window::ue_save(abswitch);
    long header = dw_1->current_row();
    // The date is read before the pending edit is accepted.
    const rt::Value ts_date = header > 0 ? dw_1->item_datetime(header, "ts_date") : rt::Value();
    dw_1->accept_text();
    dw_2->accept_text();
    rt::DataWindowControl* const forms[] = {dw_1, dw_2};
    if (!has_changes_to_save(forms))
        return -1;
    header = dw_1->current_row();
    // The row test comes first, because required_names_filled needs a real row. A refusal here
    // returns before the card, the lines or the database have been altered by the save.
    if (header < 1 || !required_names_filled(*dw_1, header) || !values_fit(forms))
        return -1;
    rt::Transaction& sqlca = customer::sqlca();
    const rt::Value old_number = dw_1->item_string(header, "yw_code");
    // Decided once, before the loop writes numbers into the card. A complaint that already has a
    // number keeps it, and its save is not repeated under another.
    const bool numbered_here = text_of(old_number).empty();
    // A complaint without a date takes the server's date for its number.
    const rt::Value date = numbered_here && ts_date.is_null() ? server_time(sqlca) : ts_date;
    // The call may replace the card's summary, so the earlier text is held and put back on both
    // failing exits.
    const rt::Value old_summary = keep_summary_of_lines(*dw_1, header, *dw_2);
    // A number another desk stored after this save made it takes the next one.
    for (int attempt = 1; attempt <= number_tries; ++attempt) {
        std::string number = text_of(old_number);
        if (numbered_here) {
            const NumberResult made = make_reception_number(sqlca, date, number_width(*dw_1));
            if (!made.ok) {
                // Ends the transaction the number was sought in, then returns the card to its
                // state before the save. The lines need no undo here, since this attempt has not
                // touched them yet.
                sqlca.rollback();
                dw_1->set_item(header, "yw_code", old_number);
                dw_1->set_item(header, "ts_zy", old_summary);
                tell_numbering_failed(made);
                return -1;
            }
            number = made.number;
            dw_1->set_item(header, "yw_code", rt::Value(number));
        }
        const LineUndo undo = pass_over_lines(*dw_2, number);
        // The last argument is true only when the number was made here and another attempt
        // remains. If number_tries were 3, attempts 1 and 2 would pass true and attempt 3 false.
        const CardWrite header_written = update_numbered_card(*dw_1, sqlca, numbered_here && attempt < number_tries);
        // The false leaves the row statuses unreset. A later attempt still needs them, both to
        // write the same rows again and for never_saved to recognise new lines; they are settled
        // only after the commit.
        const int lines_written = dw_2->update(true, false);
        // The commit is reached only when both the card and the lines were written, so a failure
        // in either stores neither. A failed commit falls through to the rollback as well.
        if (header_written == CardWrite::Written && lines_written == 1 && sqlca.commit() == 0) {
            settle_saved_forms(forms);
            tell_saved(abswitch);
            return 1;
        }
        sqlca.rollback();
        // Nothing was stored: the rows go back to what they were before the attempt.
        undo_lines(*dw_2, undo);
        if (numbered_here)
            dw_1->set_item(header, "yw_code", old_number);
        // Only a taken number is worth another round. A failed line, a failed commit or another
        // card error would not be cured by a new number, so the loop ends.
        if (header_written != CardWrite::NumberTaken)
            break;
    }
    dw_1->set_item(header, "ts_zy", old_summary);
    tell_save_failed();
    return -1;
}

void w_car_crm_shouhou_khts::ue_sh() {
    rt::Transaction& sqlca = customer::sqlca();
    const rt::Value now = server_time(sqlca);
    // Only an operator with the audit right audits; the check says why it refuses.
    if (wf_check_check_right() <= 0)
        return;
    rt::DataWindowControl* const forms[] = {dw_1, dw_2};
    // Edits must be saved first, because the audit concerns the stored complaint and show_audited
    // then puts the card in its audited state.
    if (pending_changes(forms) > 1) {
        rt::message_box("提示", "请先保存单据！");
        return;
    }
    if (!audit_saved_complaint(sqlca, *dw_1, now))
        return;
    show_audited(true);
    rt::message_box("提示", "已审核成功！");
}

void w_car_crm_shouhou_khts::ue_delete() {
    host::w_public_window::ue_delete();
    rt::DataWindowControl* const grids[] = {dw_1, dw_2};
    // Posted rather than triggered, so the new card is started after this handler has returned. A
    // delete with another outcome leaves the current card in place.
    if (delete_complaint(*this, *dw_1, grids) == DeleteOutcome::Deleted)
        rt::post_event(*this, "ue_insert");
}

} // namespace reception
