// The datastore class: an engine with an object around it, whose events go to the object's
// scripts by name, and the registration of the DataWindow classes with the runtime.

#include "runtime/dw/datastore.h"

#include "runtime/core/convert.h"
#include "runtime/object/event_dispatch.h"

namespace rt {

DataStore::DataStore() {
    set_events(this);
}

DataStore::~DataStore() {
    // No event may reach this object while its share ends.
    set_events(nullptr);
    share_data_off();
}

long DataStore::raise(std::string_view event, std::initializer_list<Value> args, long fallback) {
    if (!has_event(*this, event))
        return fallback;
    Value result = trigger_event(*this, event, args);
    return result.is_null() ? fallback : to_long(result);
}

long DataStore::retrieve_start() {
    return raise("retrievestart", {}, 0);
}

void DataStore::retrieve_end(long row_count) {
    raise("retrieveend", {Value(static_cast<std::int32_t>(row_count))}, 0);
}

long DataStore::update_start() {
    return raise("updatestart", {}, 0);
}

void DataStore::update_end(long inserted, long updated, long deleted) {
    raise("updateend",
          {Value(static_cast<std::int32_t>(inserted)), Value(static_cast<std::int32_t>(updated)),
           Value(static_cast<std::int32_t>(deleted))},
          0);
}

long DataStore::db_error(long code, const std::string& text, const std::string& sql, dw::Buffer buffer, long row) {
    return raise("dberror",
                 {Value(static_cast<std::int32_t>(code)), Value(text), Value(sql),
                  Value(static_cast<std::int32_t>(buffer)), Value(static_cast<std::int32_t>(row))},
                 0);
}

void register_datawindow_classes(Library& library) {
    library.add_class<DataStore>("datastore", "nonvisualobject");
}

namespace {

struct DataWindowClasses : RuntimeExtension {
    explicit DataWindowClasses(Runtime& runtime) { runtime.libraries().add("datawindow", &register_datawindow_classes); }
};

} // namespace

void install_datawindow(Runtime& runtime) {
    runtime.extension<DataWindowClasses>();
}

} // namespace rt
