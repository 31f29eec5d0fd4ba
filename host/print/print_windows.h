#pragma once
// The print windows: the list print w_printtool and the win_report_* windows.

#include "runtime/object/forward.h"

namespace host {

void register_print_windows(rt::Library& library);

} // namespace host
