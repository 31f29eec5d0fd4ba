#pragma once
// The classes of the larger application's global objects: `u_engine` (global `engine`),
// `qmx_nvo_api` (`g_api`) and the classes the shell's globals are declared with
// (`nvo_bubblehelp`, `datawin_report`, `st_message` and those of the automatically instantiated
// globals). Nothing is called on any of them; each is an empty object whose creation and
// destruction cannot fail.

#include "runtime/object/forward.h"
#include "runtime/object/system_objects.h"

namespace host {

class u_engine : public rt::NonVisualObject {};
class qmx_nvo_api : public rt::NonVisualObject {};

void register_global_objects(rt::Library& library);

} // namespace host
