#pragma once
// The untyped value ("any") of the script language: it carries one of the script types, or is
// null. A null value may still carry a type (a null string column); an any that was never
// assigned is null without a type and answers no class name.

#include "runtime/core/date_time.h"
#include "runtime/core/decimal.h"
#include "runtime/core/object_ref.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>

namespace rt {

enum class ValueType : std::uint8_t {
    None, // nothing assigned: null, no class name
    Integer,  // 16-bit signed
    UInt,     // 16-bit unsigned
    Long,     // 32-bit signed
    ULong,    // 32-bit unsigned
    LongLong, // 64-bit signed
    Real,     // float
    Double,
    Decimal,
    Boolean,
    String, // GBK bytes
    Date,
    Time,
    DateTime,
    Blob,
    Object,
};

struct Blob {
    std::string bytes;
    friend bool operator==(const Blob&, const Blob&) = default;
};

class Value {
public:
    using Storage = std::variant<std::monostate, std::int16_t, std::uint16_t, std::int32_t, std::uint32_t,
                                 std::int64_t, float, double, Decimal, bool, std::string, Date, Time, DateTime,
                                 Blob, ObjectRef>;

    Value() = default; // ValueType::None, null
    Value(std::int16_t v) : m_type(ValueType::Integer), m_data(v) {}
    Value(std::uint16_t v) : m_type(ValueType::UInt), m_data(v) {}
    Value(std::int32_t v) : m_type(ValueType::Long), m_data(v) {}
    Value(std::uint32_t v) : m_type(ValueType::ULong), m_data(v) {}
    Value(std::int64_t v) : m_type(ValueType::LongLong), m_data(v) {}
    Value(float v) : m_type(ValueType::Real), m_data(v) {}
    Value(double v) : m_type(ValueType::Double), m_data(v) {}
    Value(const Decimal& v) : m_type(ValueType::Decimal), m_data(v) {}
    Value(bool v) : m_type(ValueType::Boolean), m_data(v) {}
    Value(std::string v) : m_type(ValueType::String), m_data(std::move(v)) {}
    Value(std::string_view v) : m_type(ValueType::String), m_data(std::string(v)) {}
    Value(const char* v) : m_type(ValueType::String), m_data(std::string(v)) {}
    Value(const Date& v) : m_type(ValueType::Date), m_data(v) {}
    Value(const Time& v) : m_type(ValueType::Time), m_data(v) {}
    Value(const DateTime& v) : m_type(ValueType::DateTime), m_data(v) {}
    Value(Blob v) : m_type(ValueType::Blob), m_data(std::move(v)) {}
    Value(ObjectRef v) : m_type(ValueType::Object), m_data(std::move(v)) {}

    // A null of the given type (SetNull on a typed variable).
    static Value null(ValueType type);
    // The type's default: "", 0, false, 1900-01-01, 00:00:00, no object.
    static Value default_of(ValueType type);

    ValueType type() const { return m_type; }
    bool is_null() const { return m_data.index() == 0; }
    // The runtime's name of the held type, exact lower case: "string", "long", "integer",
    // "decimal", "double", "date", "boolean", ... A null answers "" (no name).
    std::string class_name() const;
    bool is_numeric() const;

    // The stored value; the caller has checked type() and is_null().
    template <typename T> const T& as() const { return std::get<T>(m_data); }
    const std::string& as_string() const { return std::get<std::string>(m_data); }
    const Storage& storage() const { return m_data; }

    // Strict equality: same type, same nullness, same stored value. For the script's '='
    // (null-aware, across numeric types) use rt::equals in operations.h.
    friend bool operator==(const Value&, const Value&) = default;

private:
    ValueType m_type{ValueType::None};
    Storage m_data;
};

// "string", "long", ... for a type; "" for ValueType::None.
std::string_view type_name(ValueType type);

// The type and default text ("long 5", "string \"ab\"", "null decimal"), for logs and test
// messages.
std::ostream& operator<<(std::ostream& out, const Value& v);

} // namespace rt
