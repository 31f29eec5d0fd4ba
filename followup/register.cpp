/*
 * Enters the four follow-up windows in the class library, each under its name string and with the
 * name of its ancestor, so that code elsewhere can open one by name, as the follow-up list does
 * with the entry dialog. Each entry then ties event names to member functions: a plain name is an
 * event of the window, and a name such as cb_1.clicked is the event of a control on it. The
 * strings are matched at run time, so a control renamed in a constructor has to be renamed here as
 * well.
 */
#include "followup/register.h"

#include "followup/windows.h"
#include "runtime/object/class_registry.h"

namespace followup {

void register_followup_windows(rt::Library& library) {
    library.add_class<w_car_crm_shouhou_list>("w_car_crm_shouhou_list", "w_base_template_basic_list")
        .event("ue_zbs", &w_car_crm_shouhou_list::ue_zbs)
        .event("cb_1.clicked", &w_car_crm_shouhou_list::cb_1_clicked)
        .event("ddlb_1.constructor", &w_car_crm_shouhou_list::ddlb_1_constructor)
        .event("cbx_1.clicked", &w_car_crm_shouhou_list::cbx_1_clicked);
    library.add_class<w_car_crm_khcar_genzong_main>("w_car_crm_khcar_genzong_main", "w_public_window")
        .event("ue_graph", &w_car_crm_khcar_genzong_main::ue_graph)
        .event("ue_statistic", &w_car_crm_khcar_genzong_main::ue_statistic)
        .event("ue_totalcount", &w_car_crm_khcar_genzong_main::ue_totalcount)
        .event("ue_daochu", &w_car_crm_khcar_genzong_main::ue_daochu)
        .event("ue_sort", &w_car_crm_khcar_genzong_main::ue_sort)
        .event("ue_filter", &w_car_crm_khcar_genzong_main::ue_filter)
        .event("ue_sms", &w_car_crm_khcar_genzong_main::ue_sms)
        .event("cb_1.clicked", &w_car_crm_khcar_genzong_main::cb_1_clicked)
        .event("cb_2.clicked", &w_car_crm_khcar_genzong_main::cb_2_clicked)
        .event("ddlb_1.constructor", &w_car_crm_khcar_genzong_main::ddlb_1_constructor);
    // The follow-up list opens this window by exactly this string and passes the order number
    // along.
    library.add_class<w_car_crm_khcar_genzong_detail>("w_car_crm_khcar_genzong_detail", "window")
        .event("dw_1.rowfocuschanged", &w_car_crm_khcar_genzong_detail::dw_1_rowfocuschanged)
        .event("cb_1.clicked", &w_car_crm_khcar_genzong_detail::cb_1_clicked)
        .event("cb_3.clicked", &w_car_crm_khcar_genzong_detail::cb_3_clicked)
        .event("cb_4.clicked", &w_car_crm_khcar_genzong_detail::cb_4_clicked)
        .event("dw_3.ue_dropdown", &w_car_crm_khcar_genzong_detail::dw_3_ue_dropdown);
    // Only the staff drop-down is bound here; cb_1_clicked builds on the ancestor's handler of the
    // same name.
    library.add_class<w_car_crm_shouhou_genzong_search>("w_car_crm_shouhou_genzong_search", "w_report_class")
        .event("ddlb_1.constructor", &w_car_crm_shouhou_genzong_search::ddlb_1_constructor);
}

} // namespace followup
