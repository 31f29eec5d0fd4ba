#pragma once
// The runtime object: every window, control, non-visual object and system object is one. It has
// a class (created by name through the library list), a name, a parent that owns it and children
// it owns, in creation order. Anyone else holds an ObjectRef, which reads as invalid once the
// object is gone.

#include "runtime/core/error.h"
#include "runtime/core/object_ref.h"
#include "runtime/object/forward.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace rt {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The class the object was created as; null only for an object made outside the registry.
    const ClassInfo* class_info() const { return m_class; }
    // The class name as registered ("w_fb"); "" without a class.
    const std::string& class_name() const;
    // The class names from the object's own class up to the root ("w_fb", ..., "powerobject").
    std::vector<std::string> ancestors() const;
    // Kind test without regard to case: true for the object's class and each of its ancestors.
    bool is_a(std::string_view class_name) const;

    // The instance name ("cb_1", "dw_1"); a window is named after its class.
    const std::string& name() const { return m_name; }
    void set_name(std::string name) { m_name = std::move(name); }

    Object* parent() const { return m_parent; }
    // The nearest object up the parent chain that is of the given kind (its window, say).
    Object* parent_of_kind(std::string_view class_name) const;

    // Owned children in creation order.
    const std::vector<std::unique_ptr<Object>>& children() const { return m_children; }
    // The child of that instance name (without regard to case), or null.
    Object* child(std::string_view name) const;
    template <class T> T& add_child(std::unique_ptr<T> child) {
        return static_cast<T&>(adopt(std::move(child)));
    }
    // Takes the child out of this object; the caller owns it.
    std::unique_ptr<Object> release_child(Object& child);
    // Runs the child's destructor events, then frees it.
    void destroy_child(Object& child);

    ObjectRef ref() { return ObjectRef(this, m_life); }
    ObjectRef ref() const { return ObjectRef(const_cast<Object*>(this), m_life); }

private:
    friend struct ObjectAccess;
    Object& adopt(std::unique_ptr<Object> child);

    const ClassInfo* m_class{nullptr};
    std::string m_name;
    Object* m_parent{nullptr};
    std::vector<std::unique_ptr<Object>> m_children;
    std::shared_ptr<const void> m_life;
    bool m_constructed{false};
};

inline bool is_valid(const ObjectRef& ref) {
    return ref.is_valid();
}

// Creates an object of the named class (the first library of the list that has it), then runs
// the constructor events of the new object and its children (children first, in creation order).
// An object created while another one is being constructed (a control of a window) gets its
// constructor event with the whole tree, once the outermost creation is done. An unknown class,
// or one that cannot be created, is a run-time error.
std::unique_ptr<Object> create_object(std::string_view class_name);

// As create_object, for a C++ type registered with Library::add_class<T>.
template <class T> std::unique_ptr<T> make_object();

// Creates an object of the named class as a child of `parent` (after its other children) with
// the given instance name, and runs its constructor events once it is in place, so they see
// their parent; an outer creation under way runs them with the whole tree instead. An unknown
// class is a run-time error.
Object& create_child(Object& parent, std::string_view class_name, std::string_view name);
// As create_child, answering the object as a T; a class that is not a T is a run-time error and
// leaves `parent` as it was.
template <class T> T& create_child_as(Object& parent, std::string_view class_name, std::string_view name);
// Makes `child` (created earlier, its constructor events run) a child of `parent` with the given
// instance name.
Object& adopt_child(Object& parent, std::unique_ptr<Object> child, std::string_view name);

// As create_object, answering the object as a T; a class that is not a T is a run-time error.
template <class T> std::unique_ptr<T> create_object_as(std::string_view class_name);

// Runs the destructor events of the object and then of its children (in creation order), then
// frees it; from then on every ObjectRef on the object or a child reads as invalid. A run-time
// error in a destructor event still frees the object, then goes on up.
void destroy_object(std::unique_ptr<Object> object);

namespace detail {
std::unique_ptr<Object> make_registered(const std::type_info& type);
// The object of that class, as create_object makes it, but with its constructor events held back
// until start_constructors (the caller puts it in place first).
std::unique_ptr<Object> instantiate_held(std::string_view class_name);
std::unique_ptr<Object> instantiate_held(const std::type_info& type);
void start_constructors(Object& object);
[[noreturn]] void throw_wrong_kind(std::string_view class_name);
// The two halves of destroy_object, for a destruction whose freeing waits (EventLoop).
void run_destructor_events(Object& object);
void expire_object(Object& object);
} // namespace detail

template <class T> std::unique_ptr<T> make_object() {
    std::unique_ptr<Object> object = detail::make_registered(typeid(T));
    return std::unique_ptr<T>(static_cast<T*>(object.release()));
}

template <class T> T& create_child_as(Object& parent, std::string_view class_name, std::string_view name) {
    std::unique_ptr<Object> object = detail::instantiate_held(class_name);
    if (dynamic_cast<T*>(object.get()) == nullptr) {
        detail::expire_object(*object);
        detail::throw_wrong_kind(class_name);
    }
    T& child = static_cast<T&>(adopt_child(parent, std::move(object), name));
    detail::start_constructors(child);
    return child;
}

template <class T> std::unique_ptr<T> create_object_as(std::string_view class_name) {
    std::unique_ptr<Object> object = create_object(class_name);
    T* typed = dynamic_cast<T*>(object.get());
    if (typed == nullptr) {
        destroy_object(std::move(object));
        detail::throw_wrong_kind(class_name);
    }
    object.release();
    return std::unique_ptr<T>(typed);
}

} // namespace rt
