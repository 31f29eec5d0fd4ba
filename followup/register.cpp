#include "followup/register.h"

namespace followup {

void register_followup_windows(rt::Library& library) {
    (void)library;
}

} // namespace followup
