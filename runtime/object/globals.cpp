// Global variables: declaration with type and initial value, assignment converted to the
// declared type, objects owned by their global, and the automatically instantiated ones.

#include "runtime/object/globals.h"

#include "runtime/core/convert.h"
#include "runtime/core/text.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/runtime.h"

#include <algorithm>

namespace rt {

namespace {

// class_of answers by reference, so its non-object case needs a string that outlives the call.
const std::string g_no_class;

[[noreturn]] void throw_undeclared(std::string_view name) {
    throw RuntimeError("未声明的全局变量：" + std::string(name));
}

} // namespace

// Goes in reverse order of declaration, unlike release_objects, which goes by creation. Slots
// already released hold null here.
Globals::~Globals() {
    // Whatever is still owned goes without events: the runtime is ending.
    for (auto it = m_slots.rbegin(); it != m_slots.rend(); ++it)
        (*it)->owned.reset();
}

// The index keeps raw pointers to slots, which is why each slot sits in its own allocation:
// m_slots may grow without moving them. A name already taken, in whatever case, leaves the first
// declaration untouched.
bool Globals::add(Slot slot) {
    std::string key = lower(slot.name);
    if (m_index.contains(key))
        return false;
    m_slots.push_back(std::make_unique<Slot>(std::move(slot)));
    m_index.emplace(std::move(key), m_slots.back().get());
    return true;
}

// The initial value fixes the type for good; set converts later assignments to it.
bool Globals::declare(std::string_view name, Value initial) {
    Slot s;
    s.name = std::string(name);
    s.type = initial.type();
    s.value = std::move(initial);
    return add(std::move(s));
}

bool Globals::declare_object(std::string_view name, std::string_view class_name) {
    Slot s;
    s.name = std::string(name);
    s.type = ValueType::Object;
    s.class_name = std::string(class_name);
    s.value = Value(ObjectRef());
    return add(std::move(s));
}

bool Globals::declare_auto(std::string_view name, std::string_view class_name) {
    Slot s;
    s.name = std::string(name);
    s.type = ValueType::Object;
    s.class_name = std::string(class_name);
    s.automatic = true;
    s.value = Value(ObjectRef());
    return add(std::move(s));
}

void Globals::instantiate_auto() {
    // Counts by index so the loop stays valid if creating an object declares further globals and
    // m_slots grows.
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        Slot& s = *m_slots[i];
        // A global that already refers to a live object is skipped, so calling this again does not
        // replace it.
        if (s.automatic && s.value.as<ObjectRef>().get() == nullptr)
            create_object(s.name);
    }
}

Globals::Slot* Globals::find(std::string_view name) {
    auto it = m_index.find(lower(name));
    return it != m_index.end() ? it->second : nullptr;
}

const Globals::Slot* Globals::find(std::string_view name) const {
    auto it = m_index.find(lower(name));
    return it != m_index.end() ? it->second : nullptr;
}

Globals::Slot& Globals::slot(std::string_view name) {
    Slot* s = find(name);
    if (s == nullptr)
        throw_undeclared(name);
    return *s;
}

const Globals::Slot& Globals::slot(std::string_view name) const {
    const Slot* s = find(name);
    if (s == nullptr)
        throw_undeclared(name);
    return *s;
}

bool Globals::has(std::string_view name) const {
    return find(name) != nullptr;
}

const Value& Globals::get(std::string_view name) const {
    return slot(name).value;
}

ValueType Globals::type(std::string_view name) const {
    return slot(name).type;
}

const std::string& Globals::class_of(std::string_view name) const {
    const Slot& s = slot(name);
    return s.type == ValueType::Object ? s.class_name : g_no_class;
}

void Globals::set(std::string_view name, const Value& value) {
    Slot& s = slot(name);
    if (s.type != ValueType::Object) {
        s.value = convert_to(value, s.type);
        return;
    }
    // Null clears the reference only. An object the slot owns lives on until free_owned.
    if (value.is_null()) {
        s.value = Value(ObjectRef());
        return;
    }
    if (value.type() != ValueType::Object)
        throw RuntimeError("全局变量类型不符：" + s.name);
    const Object* object = value.as<ObjectRef>().get();
    // An empty class name accepts an object of any class, and a null reference passes whatever the
    // class.
    if (object != nullptr && !s.class_name.empty() && !object->is_a(s.class_name))
        throw RuntimeError("全局变量类型不符：" + s.name);
    // Assignment takes no ownership: s.owned stays as it was, so value and owned may now refer to
    // different objects.
    s.value = value;
}

Object* Globals::object(std::string_view name) const {
    const Slot& s = slot(name);
    if (s.type != ValueType::Object || s.value.is_null())
        return nullptr;
    return s.value.as<ObjectRef>().get();
}

Object& Globals::create_object(std::string_view name) {
    return create_object(name, slot(name).class_name);
}

Object& Globals::create_object(std::string_view name, std::string_view class_name) {
    Slot& s = slot(name);
    if (s.type != ValueType::Object)
        throw RuntimeError("全局变量类型不符：" + s.name);
    // The new object is made and checked before the old one is freed, so a failure up to here
    // leaves the global as it was.
    std::unique_ptr<Object> object = rt::create_object(class_name);
    if (!s.class_name.empty() && !object->is_a(s.class_name)) {
        rt::destroy_object(std::move(object));
        throw RuntimeError("全局变量类型不符：" + s.name);
    }
    free_owned(s);
    s.owned = std::move(object);
    // A rising number across all globals, which release_objects sorts by.
    s.created = ++m_created;
    s.value = Value(s.owned->ref());
    return *s.owned;
}

void Globals::free_owned(Slot& s) {
    // The object leaves the slot before it is destroyed, so code run by its destruction finds the
    // slot no longer owning it. The reference is cleared only if it still points to this object;
    // one assigned since then is kept.
    std::unique_ptr<Object> doomed = std::move(s.owned);
    if (doomed != nullptr && s.value.as<ObjectRef>().get() == doomed.get())
        s.value = Value(ObjectRef());
    rt::destroy_object(std::move(doomed));
}

void Globals::destroy_object(std::string_view name) {
    Slot& s = slot(name);
    if (s.type != ValueType::Object)
        throw RuntimeError("全局变量类型不符：" + s.name);
    // Clears the reference even when it points to an object owned elsewhere; that object is not
    // destroyed, only the slot's own.
    s.value = Value(ObjectRef());
    free_owned(s);
}

void Globals::release_objects() {
    std::vector<Slot*> owners;
    for (const auto& s : m_slots) {
        if (s->owned != nullptr)
            owners.push_back(s.get());
    }
    // Newest first: objects created as 1, 2, 3 go as 3, 2, 1, so an object goes before those that
    // existed when it was made.
    std::sort(owners.begin(), owners.end(),
              [](const Slot* a, const Slot* b) { return a->created > b->created; });
    for (Slot* s : owners)
        free_owned(*s);
}

} // namespace rt
