#pragma once
// The entry function of the library vq_Zovuzoderor: registers its classes and DataWindow objects with
// the runtime's library list (rt::LibraryList::add("vq_Zovuzoderor", register_vq_Zovuzoderor)).

#include "runtime/object/forward.h"

void register_vq_Zovuzoderor(rt::Library& library);
