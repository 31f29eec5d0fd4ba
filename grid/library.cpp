// The entry function of the library statdw, the grid services and the analysis windows. Each
// class and DataWindow object of the two folders is registered here.

#include "grid/library.h"

#include "grid/n_dwfunction.h"
#include "grid/u_button.h"
#include "grid/w_center.h"
#include "runtime/object/class_registry.h"

void register_statdw(rt::Library& library) {
    library.add_class<NDwFunction>("n_dwfunction", "nonvisualobject");
    library.add_class<WCenter>("w_center", "window").event("ue_postopen", &WCenter::ue_postopen);
    library.add_class<UButton>("u_button", "commandbutton").event("ue_keyenter", &UButton::ue_keyenter);
}
