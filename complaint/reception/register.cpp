/*
 * Adds the two reception windows and the two repair-query pickers to a runtime library, so that
 * they can be reached by class name. Each entry gives the class name, the name of its parent class
 * and a table that ties event names to C++ methods. Control events use the form control.event,
 * such as dw_1.buttonclicked. The strings are part of the contract: an event raised by name finds
 * its handler through them.
 */
#include "complaint/reception/register.h"

#include "complaint/reception/complaint_record.h"
#include "complaint/reception/windows.h"
#include "runtime/object/class_registry.h"

namespace reception {

void register_reception_windows(rt::Library& library) {
    // ue_save is bound to the run_save_event wrapper for this class, while the other events point
    // straight at methods.
    library.add_class<w_car_crm_shouhou_khts>("w_car_crm_shouhou_khts", "w_public_window")
        .event("ue_save", true, &run_save_event<w_car_crm_shouhou_khts>)
        .event("ue_sh", &w_car_crm_shouhou_khts::ue_sh)
        .event("dw_1.buttonclicked", &w_car_crm_shouhou_khts::dw_1_buttonclicked)
        .event("dw_2.ue_enter", &w_car_crm_shouhou_khts::dw_2_ue_enter)
        .event("dw_2.itemchanged_user", &w_car_crm_shouhou_khts::dw_2_itemchanged_user);
    // This window raises ue_sh by name from its own ue_save, so the name here and the one used
    // there must stay the same.
    library.add_class<w_car_crm_shouhou_khts_toushu_add>("w_car_crm_shouhou_khts_toushu_add", "w_public_window")
        .event("ue_save", true, &run_save_event<w_car_crm_shouhou_khts_toushu_add>)
        .event("ue_sh", &w_car_crm_shouhou_khts_toushu_add::ue_sh)
        .event("dw_1.buttonclicked", &w_car_crm_shouhou_khts_toushu_add::dw_1_buttonclicked);
    library.add_class<w_wtd_repair_query_wxkh>("w_wtd_repair_query_wxkh", "w_response")
        .event("cb_2.clicked", &w_wtd_repair_query_wxkh::cb_2_clicked)
        .event("cb_3.clicked", &w_wtd_repair_query_wxkh::cb_3_clicked)
        .event("cb_5.clicked", &w_wtd_repair_query_wxkh::cb_5_clicked)
        .event("cb_1.clicked", &w_wtd_repair_query_wxkh::cb_1_clicked)
        .event("sle_cp.modified", &w_wtd_repair_query_wxkh::sle_cp_modified)
        .event("dw_1.doubleclicked", &w_wtd_repair_query_wxkh::dw_1_doubleclicked);
    library.add_class<w_wtd_repair_query_ts>("w_wtd_repair_query_ts", "w_public_respone")
        .event("ddlb_1.selectionchanged", &w_wtd_repair_query_ts::ddlb_1_selectionchanged)
        .event("cb_5.clicked", &w_wtd_repair_query_ts::cb_5_clicked)
        .event("cb_2.clicked", &w_wtd_repair_query_ts::cb_2_clicked)
        .event("cb_3.clicked", &w_wtd_repair_query_ts::cb_3_clicked)
        .event("dw_1.doubleclicked", &w_wtd_repair_query_ts::dw_1_doubleclicked);
}

} // namespace reception
