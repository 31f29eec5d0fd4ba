#include "host/print/print_windows.h"

namespace host {

void register_print_windows(rt::Library& library) {
    (void)library;
}

} // namespace host
