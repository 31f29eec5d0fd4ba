#pragma once
// The datastore ("datastore"): a non-visual DataWindow. It is created by class name, given a
// DataObject by name, bound to a transaction, retrieved and updated like a DataWindow control,
// and may share its rows with one. Its events (retrievestart, retrieveend, updatestart,
// updateend, dberror) run by name on the object, so a descendant class declares them as it
// declares any event; a datastore that declares none gets the engine's defaults.

#include "runtime/dw/engine.h"
#include "runtime/object/runtime.h"
#include "runtime/object/system_objects.h"

namespace rt {

class DataStore : public NonVisualObject, public dw::Engine, private dw::EngineEvents {
public:
    DataStore();
    ~DataStore() override;

private:
    long retrieve_start() override;
    void retrieve_end(long row_count) override;
    long update_start() override;
    void update_end(long inserted, long updated, long deleted) override;
    long db_error(long code, const std::string& text, const std::string& sql, dw::Buffer buffer, long row) override;
    // The event's result when the object declares it; `fallback` otherwise.
    long raise(std::string_view event, std::initializer_list<Value> args, long fallback);
};

// Registers "datastore" (ancestor "nonvisualobject").
void register_datawindow_classes(Library& library);

// Adds the DataWindow classes to the runtime's library list; once per runtime.
void install_datawindow(Runtime& runtime);

} // namespace rt
