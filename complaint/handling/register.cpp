/*
 * Ties event names to member functions for four window classes, so the runtime can create a window
 * from its name and route events to it. Each class is added under a string name with an ancestor
 * name, followed by a chain of event entries. An entry with a dot belongs to a control, and the
 * part before the dot is the name the window's constructor gives add_control. The search window
 * opens two of the others by these strings, so the names must match at both ends.
 */
#include "complaint/handling/register.h"

#include "complaint/handling/windows.h"
#include "complaint/reception/complaint_record.h"
#include "runtime/object/class_registry.h"

namespace handling {

void register_handling_windows(rt::Library& library) {
    // The three card windows send ue_save through reception::run_save_event, instantiated for the
    // class, where the other events are bound straight to a member.
    library.add_class<w_car_crm_shouhou_khts_chuli>("w_car_crm_shouhou_khts_chuli", "w_public_window")
        .event("ue_save", true, &reception::run_save_event<w_car_crm_shouhou_khts_chuli>)
        .event("ue_sh", &w_car_crm_shouhou_khts_chuli::ue_sh)
        .event("dw_1.buttonclicked", &w_car_crm_shouhou_khts_chuli::dw_1_buttonclicked)
        .event("dw_1.ue_dropdown", &w_car_crm_shouhou_khts_chuli::dw_1_ue_dropdown)
        .event("dw_2.ue_enter", &w_car_crm_shouhou_khts_chuli::dw_2_ue_enter)
        .event("dw_2.itemchanged_user", &w_car_crm_shouhou_khts_chuli::dw_2_itemchanged_user);
    library.add_class<w_car_crm_shouhou_khts_toushu_edit>("w_car_crm_shouhou_khts_toushu_edit", "w_public_window")
        .event("ue_save", true, &reception::run_save_event<w_car_crm_shouhou_khts_toushu_edit>)
        .event("ue_sh", &w_car_crm_shouhou_khts_toushu_edit::ue_sh)
        .event("dw_1.ue_dropdown", &w_car_crm_shouhou_khts_toushu_edit::dw_1_ue_dropdown)
        .event("pb_1.clicked", &w_car_crm_shouhou_khts_toushu_edit::pb_1_clicked);
    // The class's open runs the entry window's open, but the ancestor named here is
    // w_public_window, and the entry window's events are listed again in full.
    library.add_class<w_car_crm_shouhou_khts_toushu_view>("w_car_crm_shouhou_khts_toushu_view", "w_public_window")
        .event("ue_save", true, &reception::run_save_event<w_car_crm_shouhou_khts_toushu_view>)
        .event("ue_sh", &w_car_crm_shouhou_khts_toushu_view::ue_sh)
        .event("dw_1.ue_dropdown", &w_car_crm_shouhou_khts_toushu_view::dw_1_ue_dropdown)
        .event("pb_1.clicked", &w_car_crm_shouhou_khts_toushu_view::pb_1_clicked);
    // ue_chulitoushu and the other ue_ names are what the toolbar entries of this window refer to,
    // so renaming one means changing both places.
    library.add_class<w_car_crm_shouhou_toushu_search_new>("w_car_crm_shouhou_toushu_search_new", "w_public_window_new")
        .event("ddlb_1.constructor", &w_car_crm_shouhou_toushu_search_new::ddlb_1_constructor)
        .event("cb_1.clicked", &w_car_crm_shouhou_toushu_search_new::cb_1_clicked)
        .event("dw_1.doubleclicked", &w_car_crm_shouhou_toushu_search_new::dw_1_doubleclicked)
        .event("ue_search", &w_car_crm_shouhou_toushu_search_new::ue_search)
        .event("ue_chulitoushu", &w_car_crm_shouhou_toushu_search_new::ue_chulitoushu)
        .event("ue_daochu", &w_car_crm_shouhou_toushu_search_new::ue_daochu)
        .event("ue_sort", &w_car_crm_shouhou_toushu_search_new::ue_sort)
        .event("ue_statistic", &w_car_crm_shouhou_toushu_search_new::ue_statistic)
        .event("ue_totalcount", &w_car_crm_shouhou_toushu_search_new::ue_totalcount);
}

} // namespace handling
