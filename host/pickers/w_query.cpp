// The purchase-order locator: the order list, its date, number and supplier search, and the
// number it answers.

#include "host/pickers/w_query.h"

#include "host/pickers/pick_support.h"
#include "host/structures.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/ui/date_picker.h"
#include "runtime/ui/single_line_edit.h"
#include "runtime/ui/static_text.h"

namespace host {

namespace {

rt::DatePicker& add_date(rt::Window& window, std::string_view name, std::int32_t x, std::int32_t y,
                         std::int16_t tab) {
    auto& picker = rt::add_control<rt::DatePicker>(window, name);
    picker.move(x, y);
    picker.resize(420, 88);
    picker.set_allow_no_date(true);
    picker.set_value(std::nullopt);
    picker.set_tab_order(tab);
    return picker;
}

} // namespace

w_query::w_query() : PickWindow("单据查询", 3600, 2200) {
    add_label("st_from", "日期从:", 20, 240);
    dp_from = &add_date(*this, "dp_from", 270, line_y(0), next_tab());
    add_label("st_to", "至:", 700, 80);
    dp_to = &add_date(*this, "dp_to", 790, line_y(0), next_tab());
    sle_code = &add_search_field("code", "单号:", 20, 240, 420, 1);
    sle_supplier = &add_search_field("supplier", "供应商:", 700, 240, 600, 1);
}

void w_query::open() {
    auto* query = dynamic_cast<host::StrQuery*>(pick::object_parm().get());
    if (query == nullptr || !bind_list(query->dw_object))
        return;
    search();
}

std::string w_query::search_filter() {
    return pick::all_of({pick::date_filter("zd_date", dp_from->value(), dp_to->value()),
                         pick::contains_filter(*dw_1, {"yw_code"}, sle_code->text()),
                         pick::contains_filter(*dw_1, {"gys"}, sle_supplier->text())});
}

void w_query::answer() {
    close_answering(pick::current_text(*dw_1, "yw_code"));
}

void register_w_query(rt::Library& library) {
    add_pick_class<w_query>(library, "w_query");
}

} // namespace host
