// The pickers and look-ups, the payment dialog and the SMS window by class name.

#include "host/pickers/pickers.h"

#include "host/pickers/w_car_part_select_jcsp.h"
#include "host/pickers/w_jsjh_fk.h"
#include "host/pickers/w_query.h"
#include "host/pickers/w_query_order.h"
#include "host/pickers/w_repair_check_fwls.h"
#include "host/pickers/w_sms_main_new.h"
#include "host/pickers/w_wtd_repair_wtd_query_new_jsd.h"

namespace host {

void register_pickers(rt::Library& library) {
    register_w_query_order(library);
    register_w_query(library);
    register_w_wtd_repair_wtd_query_new_jsd(library);
    register_w_car_part_select_jcsp(library);
    register_w_repair_check_fwls(library);
    register_w_jsjh_fk(library);
    register_w_sms_main_new(library);
}

} // namespace host
