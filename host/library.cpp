// The entry function of the host library: every stand-in class by name, the calendar reference
// and the host functions of the expression language.

#include "host/library.h"

#include "host/dialogs/grid_dialogs.h"
#include "host/global_functions.h"
#include "host/global_objects.h"
#include "host/pickers/pickers.h"
#include "host/print/print_windows.h"
#include "host/response_windows.h"
#include "host/structures.h"
#include "host/toolbar.h"
#include "host/u_command.h"
#include "host/u_dw.h"
#include "host/uo_comctl_datetime.h"
#include "host/uo_comctl_month_fordw.h"
#include "host/w_base_template_basic_list.h"
#include "host/w_frame.h"
#include "host/w_frame_prompt.h"
#include "host/w_jhd_main.h"
#include "host/w_public_window.h"
#include "host/w_report_class.h"
#include "host/login.h"
#include "host/w_splash.h"
#include "runtime/dw/expr/function_registry.h"
#include "runtime/dw/object_library.h"
#include "runtime/object/class_registry.h"

// Fills one library with everything the host offers by class name: the DataWindow objects first,
// then windows, controls, services and dialogs, mostly through the register function of each area.
// A class that is not registered here or in another library cannot be created by its name, and the
// frame leaves its window off the menu.
void register_dw_objects_vqhost(rt::Library& library);

void register_vqhost(rt::Library& library) {
    register_dw_objects_vqhost(library);
    host::register_structures(library);
    host::register_u_dw(library);
    host::register_toolbars(library);
    host::register_global_objects(library);
    host::register_splash(library);
    host::register_login(library);
    host::register_frame(library);
    host::register_frame_prompt(library);
    host::register_public_windows(library);
    host::register_report_class(library);
    host::register_base_template(library);
    host::register_jhd_main(library);
    host::register_response_windows(library);
    // Classes without a register function of their own are added directly, each with its class
    // name and the name of its ancestor.
    library.add_class<host::uo_comctl_datetime>("uo_comctl_datetime", "datepicker");
    library.add_class<host::nvo_comctl_datetime>("nvo_comctl_datetime", "nonvisualobject");
    host::register_month_calendar(library);
    library.add_class<host::u_command>("u_command", "commandbutton");
    host::register_grid_dialogs(library);
    host::register_print_windows(library);
    host::register_pickers(library);
    // These go into the global function registry and not into the library passed in. They can
    // serve whichever runtime is current, since each reads that runtime's globals when it runs.
    host::register_host_functions(rt::expr::FunctionRegistry::global());
}
