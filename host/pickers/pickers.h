#pragma once
// The pickers and look-ups, the payment dialog and the SMS window.

#include "runtime/object/forward.h"

namespace host {

void register_pickers(rt::Library& library);

} // namespace host
