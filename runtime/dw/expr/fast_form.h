#pragma once
// What the compiled forms of expressions share: a whole-number cell as 64 bits, the order of two
// operands of one machine type (-1, 0, 1), and whether a comparison operator holds for that order.

#include "runtime/dw/expr/ast.h"

#include "runtime/core/value.h"

#include <cstdint>
#include <variant>

namespace rt::expr {

inline bool is_whole_type(ValueType t)
{
    return t == ValueType::Integer || t == ValueType::UInt || t == ValueType::Long || t == ValueType::ULong ||
           t == ValueType::LongLong;
}

// A whole number as 64 bits; the caller has checked that the value is a whole number, not null.
inline std::int64_t whole_bits(const Value& v)
{
    const Value::Storage& s = v.storage();
    switch (v.type()) {
    case ValueType::Integer:
        return *std::get_if<std::int16_t>(&s);
    case ValueType::UInt:
        return *std::get_if<std::uint16_t>(&s);
    case ValueType::Long:
        return *std::get_if<std::int32_t>(&s);
    case ValueType::ULong:
        return *std::get_if<std::uint32_t>(&s);
    default:
        return *std::get_if<std::int64_t>(&s);
    }
}

template <typename T> int order(const T& a, const T& b) { return a < b ? -1 : b < a ? 1 : 0; }

// Whether `op` (= <> < <= > >=) holds between two operands that order as `c`.
inline bool holds(BinaryOp op, int c)
{
    switch (op) {
    case BinaryOp::Equal:
        return c == 0;
    case BinaryOp::NotEqual:
        return c != 0;
    case BinaryOp::Less:
        return c < 0;
    case BinaryOp::LessEqual:
        return c <= 0;
    case BinaryOp::Greater:
        return c > 0;
    default:
        return c >= 0;
    }
}

} // namespace rt::expr
