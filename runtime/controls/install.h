#pragma once
// The controls over the engines in a runtime: the classes "datawindow" (DataWindowControl),
// "datawindowchild", "dwobject" and "graph" (GraphControl). An executable or test fixture calls
// install_controls once after making its runtime; it installs the window toolkit and the
// datastore class as well, so the three can be used in any order.

#include "runtime/object/class_registry.h"
#include "runtime/object/runtime.h"

namespace rt {

// Registers the classes of the controls in `library`.
void register_control_classes(Library& library);

// Adds the window toolkit, the DataWindow classes and the controls to the runtime; once only.
void install_controls(Runtime& runtime);

} // namespace rt
