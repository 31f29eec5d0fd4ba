// Registration of the hand-off structures by their declared names.

#include "host/structures.h"

#include "runtime/object/class_registry.h"

namespace host {

// Adds the structure classes to the library under the names scripts use, all descending from
// "structure".
void register_structures(rt::Library& library) {
    // The search covers the whole library list, so an ancestor already registered elsewhere is
    // reused, not added twice.
    if (library.list().find_class("structure") == nullptr)
        library.add_class<Structure>("structure", "powerobject");
    library.add_class<StrQuery>("str_query", "structure");
    library.add_class<StrSelect>("str_select", "structure");
    library.add_class<StrPrint>("str_print", "structure");
    library.add_class<StrPrinttool>("str_printtool", "structure");
    library.add_class<StrKccx>("str_kccx", "structure");
    library.add_class<StFk>("st_fk", "structure");
}

} // namespace host
