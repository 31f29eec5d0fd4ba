// The document print: one document retrieved by its number.

#include "host/print/win_report_retrieve.h"

#include "host/structures.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/object/class_registry.h"

namespace host {

// Retrieves a single document into the requested layout and lays it out, even when there is no
// request or the layout can't be shown.
void win_report_retrieve::open() {
    const auto* request = opened_with<host::StrPrint>();
    if (request != nullptr) {
        // Kept before the layout is tried, so profile() is filled even if that fails.
        m_profile = request->filter;
        if (show_object(request->dw_object)) {
            set_report_name(request->name, false);
            retrieve_report(dw_1->engine(), {request->retrieve1});
        }
    }
    lay_out();
}

void register_win_report_retrieve(rt::Library& library) {
    library.add_class<win_report_retrieve>("win_report_retrieve", "w_print_preview");
}

} // namespace host
