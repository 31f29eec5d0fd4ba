#include "complaint/reception/register.h"

namespace reception {

void register_reception_windows(rt::Library& library) {
    (void)library;
}

} // namespace reception
