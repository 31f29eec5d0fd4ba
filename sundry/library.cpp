// The entry function of the library vq_othertool: tool purchases, sundry fees and the finance
// reports. Each class and DataWindow object of the folder is registered here.

#include "sundry/library.h"

#include "runtime/dw/object_library.h"
#include "runtime/object/class_registry.h"
#include "sundry/windows.h"

// Fills one library in two steps: first the DataWindow objects, through the function declared
// here, then the window classes. A class is entered under its own name with the name of its
// ancestor, and the handlers chained to it are looked up by event name as text, so these strings
// must match the names callers use.
void register_dw_objects_vq_othertool(rt::Library& library);

namespace sundry {

void register_sundry_windows(rt::Library& library) {
    library.add_class<w_repair_tool_buy_login>("w_repair_tool_buy_login", "w_jhd_main")
        .event("ue_zbs", &w_repair_tool_buy_login::ue_zbs)
        .event("ue_prefind", &w_repair_tool_buy_login::ue_prefind);
    library.add_class<w_repair_other_money_checkout_search>("w_repair_other_money_checkout_search", "w_report_class");
    // An event of a control on the window is named by control and event with a dot between them,
    // while the window's own events, such as ue_zbs, stand alone.
    library.add_class<w_repair_other_manager_search_report>("w_repair_other_manager_search_report", "w_report_class")
        .event("cb_2.clicked", &w_repair_other_manager_search_report::cb_2_clicked);
    library.add_class<w_repair_other_free_search_report>("w_repair_other_free_search_report", "w_report_class")
        .event("ue_zbs", &w_repair_other_free_search_report::ue_zbs);
    library.add_class<w_repair_tool_lingyong_login_report>("w_repair_tool_lingyong_login_report", "w_report_class");
    library.add_class<w_repair_tool_lingyong_mingxi_report>("w_repair_tool_lingyong_mingxi_report", "w_report_class");
    library.add_class<w_repair_other_free_login_out_report>("w_repair_other_free_login_out_report", "w_fb")
        .event("dw_1.constructor", &w_repair_other_free_login_out_report::dw_1_constructor)
        .event("cb_1.clicked", &w_repair_other_free_login_out_report::cb_1_clicked);
}

} // namespace sundry

void register_vq_othertool(rt::Library& library) {
    register_dw_objects_vq_othertool(library);
    sundry::register_sundry_windows(library);
}
