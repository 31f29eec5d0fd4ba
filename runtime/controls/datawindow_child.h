#pragma once
// The DataWindow child ("datawindowchild"): the drop-down DataWindow of a column, reached with
// GetChild on the DataWindow control (or datastore, or child) that holds the column. It offers the
// DataWindow operations (Describe, Modify, SetTransObject, Retrieve, item access, ...) on the
// drop-down's own rows. It refers to its holder and the column, not to the rows themselves: once
// the holder is gone, or has taken a definition without that drop-down, it refers to nothing and
// answers as datawindow_operations.h says.

#include "runtime/controls/datawindow_operations.h"
#include "runtime/object/object.h"

#include <string>
#include <string_view>

namespace rt {

class DataStore;

class DataWindowChild : public Object, public DataWindowOperations {
public:
    dw::Engine* engine_or_null() const override;
    // GetChild has bound it and its holder still has the drop-down.
    bool is_bound() const { return engine_or_null() != nullptr; }

    // Refers to the drop-down of `column` of `holder` (a DataWindow control, a datastore or a
    // child); GetChild calls it.
    void bind(Object& holder, std::string_view column);
    void unbind();

private:
    ObjectRef m_holder;
    std::string m_column;
};

// GetChild on a datastore: 1, or -1 when the column has no drop-down DataWindow.
int get_child(DataStore& store, std::string_view column, DataWindowChild& child);

} // namespace rt
