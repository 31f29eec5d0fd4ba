#pragma once
// The runner's own test windows, which its example scenarios drive: `w_scenario_probe`, a plain
// window with an edit, buttons that show message boxes and open a response window, a drop-down
// list, a tab control, a menu bar and a grid over the car types of the working database (query,
// save, and a pop-up menu on its rows); and the response window `w_scenario_pick`, which answers
// the plate typed into it.

#include "runtime/object/forward.h"

namespace scenario {

// The library entry function: the probe's classes and its DataWindow object.
void register_probe_library(rt::Library& library);

} // namespace scenario
