#pragma once
// The entry function of the host library vqhost: registers our stand-ins for what the larger
// application supplies (rt::LibraryList::add("vqhost", register_vqhost)) and adds the host's
// global functions to the expression language. It comes before vqmain in the library list, so
// its classes are the ones in use where vqmain has fallbacks of the same names.

#include "runtime/object/forward.h"

void register_vqhost(rt::Library& library);
