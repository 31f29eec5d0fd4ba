#pragma once
// The entry function of the library statdw: registers its classes and DataWindow objects with
// the runtime's library list (rt::LibraryList::add("statdw", register_statdw)).

#include "runtime/object/forward.h"

void register_statdw(rt::Library& library);
