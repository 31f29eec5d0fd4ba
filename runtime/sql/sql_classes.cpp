// Registration of the transaction class with the runtime's library list.

#include "runtime/sql/sql_classes.h"

#include "runtime/object/class_registry.h"
#include "runtime/object/runtime.h"
#include "runtime/sql/transaction.h"

#include <cassert>

namespace rt {

void register_sql_classes(Library& library) {
    library.add_class<Transaction>("transaction", "nonvisualobject");
}

void install_sql_classes(Runtime& runtime) {
    const auto& libraries = runtime.libraries().libraries();
    assert(!libraries.empty()); // a runtime starts with its own library
    register_sql_classes(*libraries.front());
}

} // namespace rt
