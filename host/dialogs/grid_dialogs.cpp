#include "host/dialogs/grid_dialogs.h"

namespace host {

void register_grid_dialogs(rt::Library& library) {
    (void)library;
}

} // namespace host
