// The empty stand-ins for the larger application's engine, API object, splash window and the
// classes of the automatically instantiated globals, registered where no earlier library has them.

#include "shell/stand_ins.h"

#include "host/structures.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/system_objects.h"
#include "runtime/ui/window.h"

#include <string_view>

namespace shell {
namespace {

class EmptyObject : public rt::NonVisualObject {};
class EmptyStructure : public host::Structure {};
// Opens and stays open; the larger application's splash carries the start-up on from there.
class EmptyWindow : public rt::Window {};

constexpr std::string_view objects[] = {"u_engine",        "qmx_nvo_api", "n_cst_function", "n_cst_appmanager",
                                        "n_cst_exfuction", "nu_tooltip",  "n_printer",      "nvo_public_function"};

template <class T> void add_missing(rt::Library& library, std::string_view name, std::string_view ancestor) {
    if (library.list().find_class(name) == nullptr)
        library.add_class<T>(name, ancestor);
}

} // namespace

void register_stand_ins(rt::Library& library) {
    for (std::string_view name : objects)
        add_missing<EmptyObject>(library, name, "nonvisualobject");
    add_missing<EmptyStructure>(library, "st_message", "structure");
    add_missing<EmptyWindow>(library, "w_splash", "window");
}

} // namespace shell
