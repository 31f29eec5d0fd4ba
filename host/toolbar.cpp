#include "host/toolbar.h"

namespace host {

void register_toolbars(rt::Library& library) {
    (void)library;
}

} // namespace host
