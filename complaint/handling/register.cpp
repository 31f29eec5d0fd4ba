#include "complaint/handling/register.h"

namespace handling {

void register_handling_windows(rt::Library& library) {
    (void)library;
}

} // namespace handling
