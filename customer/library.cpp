// The entry function of the library vq_Zovuzoderor: customer care, after-sales follow-up and
// complaints. Each class and DataWindow object of those folders is registered here.

#include "customer/library.h"

#include "complaint/handling/register.h"
#include "complaint/reception/register.h"
#include "customer/windows.h"
#include "followup/register.h"
#include "runtime/dw/object_library.h"
#include "runtime/object/class_registry.h"

#include <type_traits>

// Fills one library object with everything it offers by name. The entry function at the end adds
// the DataWindow objects first and then passes the same library to four registration functions,
// one for each group of windows. The customer group is spelled out here: a window is entered with
// its name and its ancestor's name, followed by the events that lead to its C++ handlers.
void register_dw_objects_vq_Zovuzoderor(rt::Library& library);

namespace customer {

// Events of the window itself go by their plain name, those of a control by control and event,
// such as "cb_1.clicked". These names are plain strings that the compiler does not check against
// the handler beside them.
void register_customer_windows(rt::Library& library) {
    library.add_class<w_car_crm_khcar_main>("w_car_crm_khcar_main", "w_public_window")
        .event("ue_statistic", &w_car_crm_khcar_main::ue_statistic)
        .event("ue_totalcount", &w_car_crm_khcar_main::ue_totalcount)
        .event("ue_daochu", &w_car_crm_khcar_main::ue_daochu)
        .event("ue_sort", &w_car_crm_khcar_main::ue_sort)
        .event("ue_sms", &w_car_crm_khcar_main::ue_sms)
        .event("cb_1.clicked", &w_car_crm_khcar_main::cb_1_clicked)
        .event("dw_1.rowfocuschanged", &w_car_crm_khcar_main::dw_1_rowfocuschanged);

    // The four windows below register the same two handlers, both taken from
    // plate_car_type_report. The pointer argument serves to carry the window's type into the
    // lambda, where W is read from it; it is null and is not dereferenced.
    const auto reminder = [&](auto* type, const char* name) {
        using W = std::remove_pointer_t<decltype(type)>;
        library.add_class<W>(name, "w_report_class")
            .event("ddlb_1.constructor", &plate_car_type_report::ddlb_1_constructor)
            .event("ue_sms", &plate_car_type_report::ue_sms);
    };
    reminder(static_cast<w_car_crm_khcar_bxdq*>(nullptr), "w_car_crm_khcar_bxdq");
    reminder(static_cast<w_car_crm_khcar_jzdq*>(nullptr), "w_car_crm_khcar_jzdq");
    reminder(static_cast<w_car_crm_khcar_xszdq*>(nullptr), "w_car_crm_khcar_xszdq");
    reminder(static_cast<w_car_crm_khcar_xfph*>(nullptr), "w_car_crm_khcar_xfph");

    // Registers its own ddlb_1 handler and no ue_sms, so it does not go through the lambda above.
    library.add_class<w_car_crm_khcar_khls>("w_car_crm_khcar_khls", "w_report_class")
        .event("ddlb_1.constructor", &w_car_crm_khcar_khls::ddlb_1_constructor);
    library.add_class<w_car_crm_khcar_khsr>("w_car_crm_khcar_khsr", "w_report_class")
        .event("ue_sms", &w_car_crm_khcar_khsr::ue_sms);
    library.add_class<w_car_crm_khcar_lost_serach>("w_car_crm_khcar_lost_serach", "w_report_class")
        .event("ue_sms", &w_car_crm_khcar_lost_serach::ue_sms);

    library.add_class<w_repair_car_yuyue_search_report>("w_repair_car_yuyue_search_report", "w_public_window_new")
        .event("ue_statistic", &w_repair_car_yuyue_search_report::ue_statistic)
        .event("ue_totalcount", &w_repair_car_yuyue_search_report::ue_totalcount)
        .event("ue_daochu", &w_repair_car_yuyue_search_report::ue_daochu)
        .event("ue_sort", &w_repair_car_yuyue_search_report::ue_sort)
        .event("ue_search", &w_repair_car_yuyue_search_report::ue_search)
        .event("cb_1.clicked", &w_repair_car_yuyue_search_report::cb_1_clicked);
}

} // namespace customer

// A further group of windows needs its own call here to get into the library. The DataWindow
// objects have a separate function, which lets the tests load them without registering a window.
void register_vq_Zovuzoderor(rt::Library& library) {
    register_dw_objects_vq_Zovuzoderor(library);
    customer::register_customer_windows(library);
    followup::register_followup_windows(library);
    reception::register_reception_windows(library);
    handling::register_handling_windows(library);
}
