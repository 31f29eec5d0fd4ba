#pragma once
// The complaint reception windows and pickers, registered by class name.

#include "runtime/object/forward.h"

namespace reception {

void register_reception_windows(rt::Library& library);

} // namespace reception
