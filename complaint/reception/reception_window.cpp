// What the two reception windows share: the toolbar, the print, the close and the card's
// repair-order pick.

#include "complaint/reception/complaint_record.h"
#include "complaint/reception/windows.h"

#include "host/structures.h"
#include "runtime/controls/dw_object.h"
#include "runtime/core/text.h"
#include "runtime/object/message.h"
#include "runtime/object/runtime.h"
#include "runtime/ui/windows.h"

namespace reception {

// The base handler runs first, then the toolbar is filled from complaint_toolbar_buttons(), so
// both reception windows get the same set of buttons.
void complaint_reception_window::dw_button_constructor() {
    host::w_public_window::dw_button_constructor();
    customer::toolbar_setup(*dw_button, complaint_toolbar_buttons(), *this);
}

void complaint_reception_window::ue_print() {
    host::w_public_window::ue_print();
    print_complaint(*dw_1, *this);
}

void complaint_reception_window::ue_close() {
    host::w_public_window::ue_close();
    customer::close_window(*this);
}

// A true answer from may_leave_card returns 0 and lets the window close; a false one returns 1 and
// keeps it open. The comparison uses the baseline that open and ue_insert take.
std::int32_t complaint_reception_window::closequery() {
    const std::vector<rt::DataWindowControl*> forms = edit_forms();
    return may_leave_card(*this, forms, baseline, "关闭") ? 0 : 1;
}

bool complaint_reception_window::may_replace_card(std::string_view title) {
    const std::vector<rt::DataWindowControl*> forms = edit_forms();
    return may_leave_card(*this, forms, baseline, title);
}

// The grid's own handler runs first, whichever button was clicked. A null dwo is turned away
// before its name is read, and the name is lowered before the comparison, so B_1 matches b_1.
std::int32_t complaint_reception_window::dw_1_buttonclicked(std::int32_t row, std::int32_t actionreturncode,
                                                            rt::DwObject* dwo) {
    dw_1->buttonclicked(row, actionreturncode, dwo);
    if (dwo == nullptr || rt::lower(dwo->name()) != "b_1")
        return 0;
    pick_repair_order(*this, *dw_1);
    return 0;
}

std::string complaint_reception_window::ask_complaint_number(std::string_view dialog) {
    idw = dw_1;
    istr_query = rt::create_object_as<host::StrQuery>("str_query");
    istr_query->dw = idw->ref();
    istr_query->dw_object = "dw_car_crm_shouhou_tousu_find";
    rt::open_with_parm(dialog, istr_query->ref(), this);
    // The dialog hands its choice back through the shared message object, so it is read straight
    // after the open, before another window call can replace it. Callers treat an empty string as
    // nothing chosen.
    return rt::message()->string_parm();
}

} // namespace reception
