#pragma once
// The complaint handling and search windows, registered by class name.

#include "runtime/object/forward.h"

namespace handling {

void register_handling_windows(rt::Library& library);

} // namespace handling
