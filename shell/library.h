#pragma once
// The entry function of the library vqmain: registers its classes and DataWindow objects with
// the runtime's library list (rt::LibraryList::add("vqmain", register_vqmain)).

#include "runtime/object/forward.h"

void register_vqmain(rt::Library& library);
