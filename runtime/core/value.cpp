// The untyped value: typed nulls, the defaults of each type, and the class names the runtime
// answers for a value (objects answer through the object library's namer).

#include "runtime/core/value.h"

#include "runtime/core/format.h"

#include <atomic>
#include <ostream>

namespace rt {

namespace {

// Process-wide hook, null until set_object_class_namer is called. It is atomic so one thread may
// install a namer while another asks for a class name.
std::atomic<ObjectClassNamer> g_object_namer{nullptr};

} // namespace

// A null pointer answers "" before the hook is consulted, so a namer called from here is not
// handed null.
std::string object_class_name(const Object* object)
{
    if (object == nullptr)
        return {};
    // Loaded once into a local, so the null test and the call see the same pointer even if the
    // hook is reset in between.
    ObjectClassNamer namer = g_object_namer.load(std::memory_order_acquire);
    return namer != nullptr ? namer(object) : std::string("object");
}

// Passing nullptr brings back the fixed answer "object". The release store pairs with the acquire
// load in object_class_name.
void set_object_class_namer(ObjectClassNamer namer) { g_object_namer.store(namer, std::memory_order_release); }

Value Value::null(ValueType type)
{
    // Only the type tag is set. m_data stays std::monostate at index 0, which is what is_null()
    // tests, so as<T>() for the tagged type throws std::bad_variant_access.
    Value v;
    v.m_type = type;
    return v;
}

// The C++ type of each argument selects the constructor and with it the tag: std::int16_t{0} gives
// Integer, where a bare 0 would give Long.
Value Value::default_of(ValueType type)
{
    switch (type) {
    case ValueType::None:
        return Value();
    case ValueType::Integer:
        return Value(std::int16_t{0});
    case ValueType::UInt:
        return Value(std::uint16_t{0});
    case ValueType::Long:
        return Value(std::int32_t{0});
    case ValueType::ULong:
        return Value(std::uint32_t{0});
    case ValueType::LongLong:
        return Value(std::int64_t{0});
    case ValueType::Real:
        return Value(0.0f);
    case ValueType::Double:
        return Value(0.0);
    case ValueType::Decimal:
        return Value(Decimal());
    case ValueType::Boolean:
        return Value(false);
    case ValueType::String:
        return Value(std::string());
    case ValueType::Date:
        return Value(Date());
    case ValueType::Time:
        return Value(Time());
    case ValueType::DateTime:
        return Value(DateTime());
    case ValueType::Blob:
        return Value(Blob{});
    case ValueType::Object:
        // Not a null: the value holds a reference that points to no object, so is_null() is false.
        return Value(ObjectRef());
    }
    return Value();
}

std::string Value::class_name() const
{
    // Must come first: a null of type Object holds no ObjectRef, and std::get would throw.
    if (is_null())
        return {};
    if (m_type == ValueType::Object)
        return object_class_name(std::get<ObjectRef>(m_data).get());
    return std::string(type_name(m_type));
}

// Goes by the tag alone, so a null long is numeric too; check is_null() before reading the number.
bool Value::is_numeric() const
{
    switch (m_type) {
    case ValueType::Integer:
    case ValueType::UInt:
    case ValueType::Long:
    case ValueType::ULong:
    case ValueType::LongLong:
    case ValueType::Real:
    case ValueType::Double:
    case ValueType::Decimal:
        return true;
    default:
        return false;
    }
}

std::string_view type_name(ValueType type)
{
    switch (type) {
    case ValueType::None:
        return "";
    case ValueType::Integer:
        return "integer";
    case ValueType::UInt:
        return "uint";
    case ValueType::Long:
        return "long";
    case ValueType::ULong:
        return "ulong";
    case ValueType::LongLong:
        return "longlong";
    case ValueType::Real:
        return "real";
    case ValueType::Double:
        return "double";
    case ValueType::Decimal:
        return "decimal";
    case ValueType::Boolean:
        return "boolean";
    case ValueType::String:
        return "string";
    case ValueType::Date:
        return "date";
    case ValueType::Time:
        return "time";
    case ValueType::DateTime:
        return "datetime";
    case ValueType::Blob:
        return "blob";
    case ValueType::Object:
        return "object";
    }
    return "";
}

std::ostream& operator<<(std::ostream& out, const Value& v)
{
    // Nulls are dealt with before anything reads the stored value; without a type there is no name
    // to add after "null".
    if (v.is_null())
        return v.type() == ValueType::None ? out << "null" : out << "null " << type_name(v.type());
    if (v.type() == ValueType::String)
        return out << "string \"" << v.as_string() << '"';
    if (v.type() == ValueType::Object)
        return out << "object " << v.class_name();
    return out << type_name(v.type()) << ' ' << string_of(v);
}

} // namespace rt
