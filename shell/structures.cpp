// Registration of the shell's structure types by their declared names.

#include "shell/structures.h"

#include "runtime/object/class_registry.h"

namespace shell {

// Adds the shell's structure types to a library under their lower-case names. The common ancestor
// is settled first, because the other classes name "structure" as their ancestor.
void register_structures(rt::Library& library) {
    // The search covers the whole library list, so an ancestor that an earlier library registered
    // is shared, not doubled.
    if (library.list().find_class("structure") == nullptr)
        library.add_class<Structure>("structure", "powerobject");
    library.add_class<StPositionForHelpWindow>("st_position_for_help_window", "structure");
    library.add_class<StrBwOpen>("str_bw_open", "structure");
    library.add_class<StrWinOpen>("str_win_open", "structure");
    library.add_class<StrQuery>("str_query", "structure");
    library.add_class<StrSelect>("str_select", "structure");
    library.add_class<StrPrint>("str_print", "structure");
    library.add_class<StrPrinttool>("str_printtool", "structure");
    library.add_class<StrKccx>("str_kccx", "structure");
    library.add_class<StFk>("st_fk", "structure");
}

} // namespace shell
