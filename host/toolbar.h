#pragma once
// The toolbars qmx_vo_toolbar and datawin_toolbar.

#include "runtime/object/forward.h"

namespace host {

void register_toolbars(rt::Library& library);

} // namespace host
