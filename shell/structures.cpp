// Registration of the shell's structure types by their declared names.

#include "shell/structures.h"

#include "runtime/object/class_registry.h"

namespace shell {

void register_structures(rt::Library& library) {
    if (library.list().find_class("structure") == nullptr)
        library.add_class<host::Structure>("structure", "powerobject");
    library.add_class<StPositionForHelpWindow>("st_position_for_help_window", "structure");
    library.add_class<StrBwOpen>("str_bw_open", "structure");
    library.add_class<StrWinOpen>("str_win_open", "structure");
}

} // namespace shell
