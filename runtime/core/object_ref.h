#pragma once
// A checked weak handle on a runtime object. The object owns a life token; a handle reads as
// invalid (null) once the object is destroyed, never as a dangling pointer.

#include <memory>
#include <string>

namespace rt {

class Object;

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(Object* object, std::weak_ptr<const void> life) : m_object(object), m_life(std::move(life)) {}

    Object* get() const { return m_life.expired() ? nullptr : m_object; }
    bool is_valid() const { return get() != nullptr; }
    explicit operator bool() const { return is_valid(); }
    Object* operator->() const { return get(); }

    // Two handles are equal when they name the same object (invalid handles are all equal).
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.get() == b.get(); }

private:
    Object* m_object{nullptr};
    std::weak_ptr<const void> m_life;
};

// The class name of a live object, as ClassName() answers it. The object library supplies the
// answer through set_object_class_namer(); until it does, every object answers "object".
std::string object_class_name(const Object* object);
using ObjectClassNamer = std::string (*)(const Object* object);
void set_object_class_namer(ObjectClassNamer namer);

} // namespace rt
