#pragma once
// The service dialogs on a grid: statistics, export, sort, filter, columns, find.

#include "runtime/object/forward.h"

namespace host {

void register_grid_dialogs(rt::Library& library);

} // namespace host
