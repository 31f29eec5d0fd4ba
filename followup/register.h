#pragma once
// The after-sales follow-up windows, registered by class name.

#include "runtime/object/forward.h"

namespace followup {

void register_followup_windows(rt::Library& library);

} // namespace followup
