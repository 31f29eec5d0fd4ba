#pragma once
// The database layer's runtime classes: "transaction" (rt::Transaction, a non-visual object), the
// class of the system global `sqlca`.

#include "runtime/object/forward.h"

namespace rt {

// Registers "transaction" in `library`.
void register_sql_classes(Library& library);

// Registers the classes in the runtime's own library, the first of its list, so that the system
// globals can be created by the application's create event. Call it before any other library is
// added: a class name belongs to the library that registered it first.
void install_sql_classes(Runtime& runtime);

} // namespace rt
