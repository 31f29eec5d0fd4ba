#include "host/u_dw.h"

namespace host {

void register_u_dw(rt::Library& library) {
    (void)library;
}

} // namespace host
