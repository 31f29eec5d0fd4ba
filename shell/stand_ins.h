#pragma once
// Empty stand-ins for the classes of the larger application that the shell's globals and its
// start-up name: `u_engine` (global `engine`), `qmx_nvo_api` (`g_api`), the splash window
// `w_splash` (a window with nothing in it) and the classes of the automatically instantiated
// globals. Nothing is called on them; creating and destroying one cannot fail. Each is registered only when no library before has a class of that name, so the
// host library, which precedes this one in the list, supplies its own in their place.

#include "runtime/object/forward.h"

namespace shell {

void register_stand_ins(rt::Library& library);

} // namespace shell
