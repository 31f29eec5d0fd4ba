// Event tables: entries by case-blind name, and the argument checks the typed adapters share.

#include "runtime/object/event_table.h"

#include "runtime/core/error.h"
#include "runtime/core/text.h"

#include <cassert>

namespace rt {

namespace detail {

// The index counts from zero and the message from one: index 2 is reported as argument 3.
void throw_bad_event_argument(std::size_t index) {
    throw RuntimeError("事件参数类型不符：第" + std::to_string(index + 1) + "个参数");
}

// Null reads as false. Otherwise only a Boolean passes: a number is an error and is not converted.
bool event_argument_bool(const Value& v, std::size_t index) {
    if (v.is_null())
        return false;
    if (v.type() != ValueType::Boolean)
        throw_bad_event_argument(index);
    return v.as<bool>();
}

ObjectRef event_argument_ref(const Value& v, std::size_t index) {
    if (v.is_null())
        return ObjectRef();
    if (v.type() != ValueType::Object)
        throw_bad_event_argument(index);
    return v.as<ObjectRef>();
}

} // namespace detail

void EventTable::add(std::string_view name, bool has_result, EventHandler handler) {
    // try_emplace leaves an existing entry alone, so with asserts compiled out the first
    // declaration stays in force.
    [[maybe_unused]] bool inserted =
        m_events.try_emplace(lower(name), EventEntry{std::string(name), has_result, std::move(handler)})
            .second;
    assert(inserted && "an event declared twice in one class");
}

// The returned pointer survives later additions, since the map does not move its elements when it
// grows.
const EventEntry* EventTable::find(std::string_view name) const {
    auto it = m_events.find(lower(name));
    return it != m_events.end() ? &it->second : nullptr;
}

} // namespace rt
