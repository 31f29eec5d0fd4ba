// The runtime object: class, name, parent and owned children, the life token behind ObjectRef,
// and creation by class name with the constructor and destructor events around it.

#include "runtime/object/object.h"

#include "runtime/core/text.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/object/runtime.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>
#include <typeindex>

namespace rt {

namespace {

// The class of the object being constructed by instantiate(); its Object base takes it, before
// any control the derived constructor makes takes its own.
const ClassInfo* g_pending_class = nullptr;
// How many creations are under way: constructor events wait for the outermost one.
int g_creating = 0;

// class_name() returns a reference, so the empty name needs storage that outlives the call.
const std::string g_no_name;

} // namespace

struct ObjectAccess {
    // Drops the life tokens of the whole subtree without freeing anything, so refs read as invalid
    // while the objects still exist in memory.
    static void expire(Object& object) {
        object.m_life.reset();
        for (auto& child : object.m_children)
            expire(*child);
    }

    static void run_constructors(Object& object) {
        // Indexed, with the size read again each round: an event may add children, and growing the
        // vector would invalidate iterators.
        for (std::size_t i = 0; i < object.m_children.size(); ++i)
            run_constructors(*object.m_children[i]);
        // A child that already had its event, such as one created earlier and then adopted, is not
        // given a second one.
        if (object.m_constructed)
            return;
        // Set before the event, so a handler that throws or leads back here does not run it again.
        object.m_constructed = true;
        trigger_event(object, "constructor");
    }

    // The parent's event comes first, while its children have not yet had theirs.
    static void run_destructors(Object& object) {
        trigger_event(object, "destructor");
        for (std::size_t i = 0; i < object.m_children.size(); ++i)
            run_destructors(*object.m_children[i]);
    }

    // Nested creations are counted in g_creating. For a container whose C++ constructor creates
    // two parts, the count goes 1, 2, 1, 2, 1, 0: the parts finish at 1 and run no events, and the
    // container finishes at 0 and runs them for the whole tree. If a constructor event throws, the
    // local unique_ptr frees the object without destructor events.
    static std::unique_ptr<Object> instantiate(const ClassInfo& info, bool hold_constructors = false) {
        std::unique_ptr<Object> object;
        ++g_creating;
        g_pending_class = &info;
        try {
            object = info.construct();
        } catch (...) {
            --g_creating;
            // The construction may have thrown before an Object base took the class; left set, it
            // would go to the next object made.
            g_pending_class = nullptr;
            throw;
        }
        --g_creating;
        g_pending_class = nullptr;
        assert(object != nullptr);
        object->m_class = &info;
        if (g_creating == 0 && !hold_constructors)
            run_constructors(*object);
        return object;
    }
};

// Clearing the pending class after taking it keeps an object made directly in the derived
// constructor from being given its parent's class.
Object::Object() : m_class(g_pending_class), m_life(std::make_shared<char>(0)) {
    g_pending_class = nullptr;
}

Object::~Object() {
    // Goes first, so refs to this object already read as invalid while its children are being
    // freed.
    m_life.reset();
    // Controls are freed in the order they were made.
    for (auto& child : m_children)
        child.reset();
}

const std::string& Object::class_name() const {
    return m_class != nullptr ? m_class->name() : g_no_name;
}

std::vector<std::string> Object::ancestors() const {
    std::vector<std::string> names;
    // The limit of 256 names ends the walk even if the ancestor links form a circle.
    for (const ClassInfo* info = m_class; info != nullptr && names.size() < 256; info = info->ancestor())
        names.push_back(info->name());
    return names;
}

bool Object::is_a(std::string_view class_name) const {
    return m_class != nullptr && m_class->is_a(class_name);
}

Object* Object::parent_of_kind(std::string_view class_name) const {
    // Starts at the parent, so the object itself is never the answer, even when it is of that
    // kind.
    for (Object* p = m_parent; p != nullptr; p = p->m_parent) {
        if (p->is_a(class_name))
            return p;
    }
    return nullptr;
}

Object* Object::child(std::string_view name) const {
    const std::string wanted = lower(name);
    // If two children share a name, the one created first is found.
    for (const auto& c : m_children) {
        if (lower(c->m_name) == wanted)
            return c.get();
    }
    return nullptr;
}

Object& Object::adopt(std::unique_ptr<Object> child) {
    // A child has one owner: it must be released from its old parent before another adopts it.
    assert(child != nullptr && child->m_parent == nullptr);
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return *m_children.back();
}

std::unique_ptr<Object> Object::release_child(Object& child) {
    auto it =
        std::find_if(m_children.begin(), m_children.end(), [&](const auto& c) { return c.get() == &child; });
    assert(it != m_children.end() && "not a child of this object");
    std::unique_ptr<Object> released = std::move(*it);
    m_children.erase(it);
    released->m_parent = nullptr;
    return released;
}

// Released first because destroy_object takes only parentless objects; the child's destructor
// events therefore see a null parent().
void Object::destroy_child(Object& child) {
    destroy_object(release_child(child));
}

namespace {

const ClassInfo& creatable_class(std::string_view class_name) {
    const ClassInfo* info = Runtime::current().libraries().find_class(class_name);
    if (info == nullptr)
        throw RuntimeError("找不到类：" + std::string(class_name));
    if (!info->is_creatable())
        throw RuntimeError("不能创建此类的对象：" + std::string(class_name));
    return *info;
}

} // namespace

std::unique_ptr<Object> create_object(std::string_view class_name) {
    return ObjectAccess::instantiate(creatable_class(class_name));
}

Object& create_child(Object& parent, std::string_view class_name, std::string_view name) {
    // Constructor events are held until the child has its name and parent, so handlers can use
    // both.
    Object& child = adopt_child(parent, detail::instantiate_held(class_name), name);
    detail::start_constructors(child);
    return child;
}

Object& adopt_child(Object& parent, std::unique_ptr<Object> child, std::string_view name) {
    child->set_name(std::string(name));
    return parent.add_child(std::move(child));
}

void destroy_object(std::unique_ptr<Object> object) {
    if (object == nullptr)
        return;
    assert(object->parent() == nullptr && "a child is destroyed through its parent");
    // A run-time error in a destructor event still frees the object on its way up.
    ObjectAccess::run_destructors(*object);
    // Runs after the events, so handlers could still use refs to the tree. The object is freed
    // when the parameter goes out of scope, which also happens if an event throws and this line is
    // skipped.
    ObjectAccess::expire(*object);
}

namespace detail {

namespace {

// Throws logic_error, not RuntimeError: a missing registration is a mistake in the C++ program,
// not in a script.
const ClassInfo& registered_class(const std::type_info& type) {
    const ClassInfo* info = Runtime::current().libraries().find_class(std::type_index(type));
    if (info == nullptr || !info->is_creatable())
        throw std::logic_error(std::string("C++ type not registered as a creatable class: ") + type.name());
    return *info;
}

} // namespace

std::unique_ptr<Object> make_registered(const std::type_info& type) {
    return ObjectAccess::instantiate(registered_class(type));
}

std::unique_ptr<Object> instantiate_held(const std::type_info& type) {
    return ObjectAccess::instantiate(registered_class(type), true);
}

std::unique_ptr<Object> instantiate_held(std::string_view class_name) {
    return ObjectAccess::instantiate(creatable_class(class_name), true);
}

void start_constructors(Object& object) {
    // Inside an outer creation nothing runs here; the outermost instantiate reaches the object
    // through the tree.
    if (g_creating == 0)
        ObjectAccess::run_constructors(object);
}

void throw_wrong_kind(std::string_view class_name) {
    throw RuntimeError("类的种类不符：" + std::string(class_name));
}

// Used alone by create_child_as for an object of the wrong kind: its constructor events never ran,
// so no destructor events are due.
void expire_object(Object& object) {
    ObjectAccess::expire(object);
}
void run_destructor_events(Object& object) {
    ObjectAccess::run_destructors(object);
}

} // namespace detail

} // namespace rt
