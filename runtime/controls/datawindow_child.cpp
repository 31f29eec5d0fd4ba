// The DataWindow child: the drop-down DataWindow of a holder's column, found afresh through the
// holder for every operation so that it never outlives what it shows.

#include "runtime/controls/datawindow_child.h"

#include "runtime/dw/datastore.h"

namespace rt {

dw::Engine* DataWindowChild::engine_or_null() const {
    Object* holder = m_holder.get();
    if (holder == nullptr)
        return nullptr;
    dw::Engine* parent = nullptr;
    if (auto* operations = dynamic_cast<DataWindowOperations*>(holder))
        parent = operations->engine_or_null();
    else
        parent = dynamic_cast<dw::Engine*>(holder);
    return parent ? parent->dddw_child(m_column) : nullptr;
}

void DataWindowChild::bind(Object& holder, std::string_view column) {
    m_holder = holder.ref();
    m_column = std::string(column);
}

void DataWindowChild::unbind() {
    m_holder = ObjectRef();
    m_column.clear();
}

int get_child(DataStore& store, std::string_view column, DataWindowChild& child) {
    child.unbind();
    if (store.dddw_child(column) == nullptr)
        return -1;
    child.bind(store, column);
    return 1;
}

} // namespace rt
