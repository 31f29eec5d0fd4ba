// The complaint document pick: the named list, its search, and the number it answers.

#include "host/pickers/w_query_order.h"

#include "host/pickers/pick_support.h"
#include "host/structures.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/single_line_edit.h"

namespace host {

// Lets the user pick one row from a list whose DataWindow object the caller names: open() binds
// that object and runs the first search, search_filter() matches the typed text against number and
// complainant, and answer() closes with the current row's number.
w_query_order::w_query_order() : PickWindow("选择单据", 4000, 2200) {
    sle_text = &add_search_field("text", "单号/投诉人:", 20, 400, 900);
}

void w_query_order::open() {
    auto* query = dynamic_cast<host::StrQuery*>(pick::object_parm().get());
    if (query == nullptr || !bind_list(query->dw_object))
        return;
    search();
    sle_text->set_focus();
}

std::string w_query_order::search_filter() {
    return pick::contains_filter(*dw_1, {"yw_code", "ts_name"}, sle_text->text());
}

void w_query_order::answer() {
    close_answering(pick::current_text(*dw_1, "yw_code"));
}

void register_w_query_order(rt::Library& library) {
    add_pick_class<w_query_order>(library, "w_query_order");
}

} // namespace host
