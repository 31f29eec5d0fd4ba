#pragma once
// The grid class u_dw, its services and the transaction class n_tr.

#include "runtime/object/forward.h"

namespace host {

void register_u_dw(rt::Library& library);

} // namespace host
