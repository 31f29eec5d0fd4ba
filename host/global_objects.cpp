// Registration of the larger application's empty global-object classes by name.

#include "host/global_objects.h"

#include "runtime/object/class_registry.h"

#include <string_view>

namespace host {
namespace {

class EmptyObject : public rt::NonVisualObject {};
// A structure of the larger application ("structure" itself is the shell's).
class EmptyStructure : public rt::Object {};

constexpr std::string_view empty_objects[] = {"nvo_bubblehelp",  "datawin_report",  "n_cst_function",
                                              "n_cst_appmanager", "n_cst_exfuction", "nu_tooltip",
                                              "n_printer",        "nvo_public_function"};

} // namespace

void register_global_objects(rt::Library& library) {
    library.add_class<u_engine>("u_engine", "nonvisualobject");
    library.add_class<qmx_nvo_api>("qmx_nvo_api", "nonvisualobject");
    for (std::string_view name : empty_objects)
        library.add_class<EmptyObject>(name, "nonvisualobject");
    library.add_class<EmptyStructure>("st_message", "structure");
}

} // namespace host
