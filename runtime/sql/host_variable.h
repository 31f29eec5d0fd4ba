#pragma once
// An output host variable of embedded SQL (the ":v" after INTO): a reference to a variable of one
// of the script types, and the conversion of a fetched column value into it.
//
// NULL: an rt::Value variable becomes null (of its own type when it has one). A plain C++ variable
// cannot hold null: it takes its type's default ("", 0, 1900-01-01, 00:00:00) and, when one was
// given, its indicator is set to true. Variables that must be able to read NULL are rt::Value.
//
// Type: an rt::Value that holds a type (a typed variable, also when null) takes the fetched value
// converted to that type; an rt::Value without a type takes the fetched value as it comes. A plain
// variable takes it converted to its own type (rt::convert_to rules).

#include "runtime/core/value.h"

#include <cstdint>
#include <string>

namespace rt::sql {

class Into {
public:
    Into(Value& v) : m_kind(Kind::Value), m_target(&v) {}
    Into(std::string& v) : m_kind(Kind::String), m_target(&v) {}
    Into(std::int16_t& v) : m_kind(Kind::Integer), m_target(&v) {}
    Into(std::int32_t& v) : m_kind(Kind::Long), m_target(&v) {}
    Into(std::int64_t& v) : m_kind(Kind::LongLong), m_target(&v) {}
    Into(double& v) : m_kind(Kind::Double), m_target(&v) {}
    Into(Decimal& v) : m_kind(Kind::Decimal), m_target(&v) {}
    Into(bool& v) : m_kind(Kind::Boolean), m_target(&v) {}
    Into(Date& v) : m_kind(Kind::Date), m_target(&v) {}
    Into(Time& v) : m_kind(Kind::Time), m_target(&v) {}
    Into(DateTime& v) : m_kind(Kind::DateTime), m_target(&v) {}
    // A plain variable with a null indicator.
    template <typename T> Into(T& v, bool& is_null) : Into(v) { m_null = &is_null; }

    // `fetched` as the variable will hold it. Throws rt::RuntimeError when the value cannot become
    // the variable's type (a blob into a number, ...).
    Value converted(const Value& fetched) const;
    // True when the variable takes `fetched` as it is: no conversion, which cannot fail.
    bool takes_as_is(const Value& fetched) const {
        if (fetched.is_null())
            return false;
        ValueType wanted = m_kind == Kind::Value ? static_cast<const Value*>(m_target)->type() : plain_type();
        return wanted == fetched.type() || (m_kind == Kind::Value && wanted == ValueType::None);
    }
    // Stores a value made by converted(), or one it takes as it is; never fails.
    void store(const Value& converted, bool is_null) const;
    void assign(const Value& fetched) const {
        if (takes_as_is(fetched))
            store(fetched, false);
        else
            store(converted(fetched), fetched.is_null());
    }

    // For a backend that stores a column straight into a plain variable of the column's own type
    // (Statement::read_into): the plain type (None for an rt::Value variable), the variable, and
    // the indicator, which a stored value clears.
    template <typename T> T& plain() const { return *static_cast<T*>(m_target); }
    void clear_indicator() const {
        if (m_null)
            *m_null = false;
    }
    ValueType plain_type() const {
        switch (m_kind) {
        case Kind::Value: return ValueType::None;
        case Kind::String: return ValueType::String;
        case Kind::Integer: return ValueType::Integer;
        case Kind::Long: return ValueType::Long;
        case Kind::LongLong: return ValueType::LongLong;
        case Kind::Double: return ValueType::Double;
        case Kind::Decimal: return ValueType::Decimal;
        case Kind::Boolean: return ValueType::Boolean;
        case Kind::Date: return ValueType::Date;
        case Kind::Time: return ValueType::Time;
        case Kind::DateTime: return ValueType::DateTime;
        }
        return ValueType::None;
    }

private:
    enum class Kind : std::uint8_t { Value, String, Integer, Long, LongLong, Double, Decimal, Boolean, Date, Time, DateTime };
    Kind m_kind;
    void* m_target;
    bool* m_null{nullptr};
};

} // namespace rt::sql
