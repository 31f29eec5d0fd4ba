// The repair-order pick of the hand import: the settled orders of a period, the number and plate
// search, and the structure it answers.

#include "host/pickers/w_wtd_repair_wtd_query_new_jsd.h"

#include "host/pickers/pick_support.h"
#include "host/structures.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/core/clock.h"
#include "runtime/core/value.h"
#include "runtime/ui/date_picker.h"
#include "runtime/ui/single_line_edit.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/windows.h"

namespace host {

// Lists the repair orders settled between two chosen days and closes with the code of the one
// picked. Opening binds the list and starts the first search; refresh fetches the rows of the
// period, and search_filter narrows them by order number and plate. Both dates are preset here,
// from the first of the current month to today, so that first search already has a period.
w_wtd_repair_wtd_query_new_jsd::w_wtd_repair_wtd_query_new_jsd() : PickWindow("选择维修单", 3600, 2200) {
    const rt::Date today = rt::Clock::today();
    add_label("st_from", "结算日期从:", 20, 320);
    dp_from = &rt::add_control<rt::DatePicker>(*this, "dp_from");
    dp_from->move(350, line_y(0));
    dp_from->resize(420, 88);
    dp_from->set_value(rt::Date(today.year(), today.month(), 1));
    dp_from->set_tab_order(next_tab());
    add_label("st_to", "至:", 780, 80);
    dp_to = &rt::add_control<rt::DatePicker>(*this, "dp_to");
    dp_to->move(870, line_y(0));
    dp_to->resize(420, 88);
    dp_to->set_value(today);
    dp_to->set_tab_order(next_tab());
    sle_code = &add_search_field("code", "维修单号:", 20, 320, 450, 1);
    sle_plate = &add_search_field("plate", "车牌:", 780, 200, 400, 1);
}

void w_wtd_repair_wtd_query_new_jsd::open() {
    // Without a bound list there is nothing to retrieve into, so the search is left out.
    if (!bind_list("d_pick_repair_order_jsd"))
        return;
    search();
}

void w_wtd_repair_wtd_query_new_jsd::refresh() {
    // A cleared date counts as today, at either end of the period.
    const rt::Date from = dp_from->value().value_or(rt::Clock::today());
    // The upper limit is passed as the following day so that times during the last day are
    // included: 15 March goes in as 16 March.
    const rt::Date to = dp_to->value().value_or(rt::Clock::today());
    // The settlement times from the first day's start to the last day's end.
    dw_1->retrieve({rt::Value(from), rt::Value(to.add_days(1))});
}

std::string w_wtd_repair_wtd_query_new_jsd::search_filter() {
    // Both conditions are joined into one filter, so an order has to match the number and the
    // plate.
    return pick::all_of({pick::contains_filter(*dw_1, {"yw_code"}, sle_code->text()),
                         pick::contains_filter(*dw_1, {"cp"}, sle_plate->text())});
}

void w_wtd_repair_wtd_query_new_jsd::answer() {
    const std::string code = pick::current_text(*dw_1, "yw_code");
    // No code means no order to pick; m_answered stays false and the window closes without an
    // object.
    if (code.empty()) {
        rt::close(*this);
        return;
    }
    auto picked = rt::create_object_as<host::StrSelect>("str_select");
    picked->ls_code = code;
    m_answered = true;
    // Ownership of the new object passes to the close call, so picked must not be used after this.
    rt::close_with_return(*this, std::unique_ptr<rt::Object>(std::move(picked)));
}

void w_wtd_repair_wtd_query_new_jsd::answer_nothing() {
    // An empty reference tells the caller that nothing was picked.
    rt::set_close_result(rt::ObjectRef());
}

void register_w_wtd_repair_wtd_query_new_jsd(rt::Library& library) {
    add_pick_class<w_wtd_repair_wtd_query_new_jsd>(library, "w_wtd_repair_wtd_query_new_jsd");
}

} // namespace host
