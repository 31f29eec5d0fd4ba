#include "host/pickers/pickers.h"

namespace host {

void register_pickers(rt::Library& library) {
    (void)library;
}

} // namespace host
