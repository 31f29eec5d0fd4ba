// The report print: a layout filled from the caller's grid, or retrieved.

#include "host/print/win_report_bz.h"

#include "host/structures.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/dw/engine.h"
#include "runtime/object/class_registry.h"

namespace host {

// Builds the requested layout and fills it in one of two ways, depending on whether the request
// carries a DataWindow control: by copying its rows, or by a retrieve. If the layout can't be
// shown, nothing is filled, yet lay_out still runs.
void win_report_bz::open() {
    const auto* request = opened_with<host::StrPrint>();
    if (request != nullptr && show_object(request->dw_object)) {
        set_report_name(request->name, true);
        rt::dw::Engine& report = dw_1->engine();
        if (auto* list = dynamic_cast<rt::DataWindowControl*>(request->dw.get())) {
            // A list without a transaction leaves the report's own setting untouched.
            if (list->engine().transaction() != nullptr)
                report.set_trans_object(list->engine().transaction());
            copy_rows_by_name(list->engine(), report);
        } else {
            std::vector<std::string> arguments;
            // Empty members close up: "A", "", "B" gives two arguments, with "B" as the second.
            for (const std::string* value : {&request->retrieve1, &request->retrieve2, &request->retrieve3,
                                             &request->retrieve4, &request->retrieve5})
                if (!value->empty())
                    arguments.push_back(*value);
            retrieve_report(report, arguments);
        }
    }
    lay_out();
}

void register_win_report_bz(rt::Library& library) {
    library.add_class<win_report_bz>("win_report_bz", "w_print_preview");
}

} // namespace host
