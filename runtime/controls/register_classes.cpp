// Registration of the controls that wrap the engines: the DataWindow control with every event
// it raises, the DataWindow child, the dwo of its events and the graph control.

#include "runtime/controls/datawindow_child.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/controls/dw_object.h"
#include "runtime/controls/graph_control.h"
#include "runtime/controls/install.h"
#include "runtime/dw/datastore.h"
#include "runtime/ui/ui_state.h"

namespace rt {

namespace {

using D = DataWindowControl;
using MouseEvent = std::int32_t (D::*)(std::int32_t, std::int32_t, std::int32_t, DwObject*);

} // namespace

// Ties the script's class and event names to C++ classes and members. The names are plain text, so
// renaming a C++ method leaves the script's name as it was, and a handler under a new name needs
// its own line here.
void register_control_classes(Library& library) {
    // The casts on clicked and doubleclicked select the form that takes three numbers and a
    // DwObject; the address of an overloaded member is ambiguous without one.
    library.add_class<DataWindowControl>("datawindow", "dragobject")
        .event("clicked", static_cast<MouseEvent>(&D::clicked))
        .event("doubleclicked", static_cast<MouseEvent>(&D::doubleclicked))
        .event("rbuttondown", &D::rbuttondown)
        .event("buttonclicked", &D::buttonclicked)
        .event("itemchanged", &D::itemchanged)
        .event("itemerror", &D::itemerror)
        .event("itemfocuschanged", &D::itemfocuschanged)
        .event("rowfocuschanging", &D::rowfocuschanging)
        .event("rowfocuschanged", &D::rowfocuschanged)
        .event("retrievestart", &D::retrievestart)
        .event("retrieveend", &D::retrieveend)
        .event("updatestart", &D::updatestart)
        .event("updateend", &D::updateend)
        .event("dberror", &D::dberror)
        .event("getfocus", &Control::getfocus)
        .event("losefocus", &Control::losefocus);
    library.add_class<DataWindowChild>("datawindowchild", "powerobject");
    library.add_class<DwObject>("dwobject", "powerobject");
    library.add_class<GraphControl>("graph", "dragobject").event("clicked", &Control::clicked);
}

namespace {

// Holds no state: constructing the object is the installation.
struct ControlClasses : RuntimeExtension {
    explicit ControlClasses(Runtime& runtime) {
        // The controls' library names dragobject and powerobject but does not add them, so the
        // toolkit and the DataWindow classes go in ahead of it.
        install_ui(runtime);
        install_datawindow(runtime);
        runtime.libraries().add("controls", &register_control_classes);
    }
};

} // namespace

// Called for the effect of constructing the extension; the object itself is not used.
void install_controls(Runtime& runtime) {
    runtime.extension<ControlClasses>();
}

} // namespace rt
