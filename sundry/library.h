#pragma once
// The entry function of the library vq_othertool: registers its classes and DataWindow objects with
// the runtime's library list (rt::LibraryList::add("vq_othertool", register_vq_othertool)).

#include "runtime/object/forward.h"

void register_vq_othertool(rt::Library& library);
