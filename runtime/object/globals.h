#pragma once
// Global variables by name (without regard to case), as the application declares them: each has
// a type and an initial value, object references have a class. Assignment converts to the
// declared type (an integer global wraps at 16 bits). A global may own the object it holds
// (the system objects, `engine`, the automatically instantiated ones): it is freed when the
// global is destroyed or released, not when another value is assigned.
//
// Automatically instantiated globals are created by class name once every library has
// registered (instantiate_auto), before the first script runs, so the class may live in a
// later library than the declaration.

#include "runtime/core/value.h"
#include "runtime/object/object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rt {

class Globals {
public:
    Globals() = default;
    Globals(const Globals&) = delete;
    Globals& operator=(const Globals&) = delete;
    ~Globals();

    // Declares a global of the initial value's type with that value. A name already declared
    // keeps its first declaration: false.
    bool declare(std::string_view name, Value initial);
    // Declares a reference to an object of `class_name`, holding no object.
    bool declare_object(std::string_view name, std::string_view class_name);
    // Declares an automatically instantiated global of `class_name`.
    bool declare_auto(std::string_view name, std::string_view class_name);

    // Creates, in declaration order, every automatically instantiated global that holds no
    // object. A class no library has is a run-time error.
    void instantiate_auto();

    bool has(std::string_view name) const;
    // An undeclared name is a run-time error for get, set, type and the object functions.
    const Value& get(std::string_view name) const;
    void set(std::string_view name, const Value& value);
    ValueType type(std::string_view name) const;
    // The declared class of an object global ("" for other types).
    const std::string& class_of(std::string_view name) const;

    // The object the global holds, or null.
    Object* object(std::string_view name) const;
    template <class T> T* object_as(std::string_view name) const { return dynamic_cast<T*>(object(name)); }

    // Creates an object of the declared class (or of `class_name`), owned by the global, and
    // makes the global hold it. An object it owned before is destroyed first.
    Object& create_object(std::string_view name);
    Object& create_object(std::string_view name, std::string_view class_name);
    // Destroys the object the global owns, if any (destructor events first), and leaves the
    // global holding no object.
    void destroy_object(std::string_view name);
    // Destroys every owned object, the last created first.
    void release_objects();

private:
    struct Slot {
        std::string name;
        ValueType type{ValueType::None};
        std::string class_name;
        bool automatic{false};
        Value value;
        std::unique_ptr<Object> owned;
        std::uint64_t created{0};
    };
    Slot* find(std::string_view name);
    const Slot* find(std::string_view name) const;
    Slot& slot(std::string_view name);
    const Slot& slot(std::string_view name) const;
    bool add(Slot slot);
    void free_owned(Slot& slot);

    std::vector<std::unique_ptr<Slot>> m_slots;
    std::unordered_map<std::string, Slot*> m_index;
    std::uint64_t m_created{0};
};

} // namespace rt
