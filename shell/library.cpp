// The entry function of the application library vqmain, the application shell. The executable
// adds it to the library list with the other libraries; each class and DataWindow object of the
// shell is registered here.

#include "shell/library.h"

#include "runtime/dw/object_library.h"
#include "runtime/object/class_registry.h"
#include "shell/application.h"
#include "shell/globals.h"
#include "shell/m_popmenu.h"
#include "shell/stand_ins.h"
#include "shell/structures.h"
#include "shell/w_fb.h"
#include "shell/w_help_kucun.h"

void register_dw_objects_vqmain(rt::Library& library);

void register_vqmain(rt::Library& library) {
    register_dw_objects_vqmain(library);
    library.add_class<shell::VqMain>("vqmain", "application");
    shell::register_structures(library);
    shell::register_global_types(library);
    shell::register_stand_ins(library);
    shell::register_w_fb(library);
    shell::register_w_help_kucun(library);
    library.add_class<shell::MPopmenu>("m_popmenu", "menu")
        .event("m_file.m_i.clicked", &shell::MPopmenu::m_i_clicked)
        .event("m_file.m_d.clicked", &shell::MPopmenu::m_d_clicked)
        .event("m_file.m_e.clicked", &shell::MPopmenu::m_e_clicked);
}
