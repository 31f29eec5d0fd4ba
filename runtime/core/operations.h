#pragma once
// Null-aware operators of the script language over untyped values: arithmetic with the runtime's
// numeric promotion, string concatenation, comparison with a three-valued answer, and the logical
// operators. Every operator handles null first: null in gives null (or Unknown) out.
//
// Numeric promotion (the type of a result):
//   - integer, uint, long, ulong, longlong among themselves: + - * give long, or ulong when an
//     operand is ulong, or longlong when an operand is longlong; the result wraps at that width.
//     So integer 32767 + integer 1 is the long 32768; storing it into an integer wraps it
//     (rt::to_integer in convert.h gives -32768).
//   - division of two whole numbers or of decimals is an exact decimal quotient (at most
//     Decimal::max_scale places): 25 / 2 is the decimal 12.5.
//   - a decimal with a whole number gives decimal.
//   - a real or a double with anything numeric gives double; real with real or with a whole number
//     stays real.
//   - ^ always gives double.
// Division by zero, an operand that is not a number (or, for +, not both strings) and a
// non-boolean operand of and/or/not are run-time errors (rt::RuntimeError).

#include "runtime/core/value.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

namespace rt {

// Answer of a comparison or a logical operator: null makes it Unknown, which `if` treats as not
// true.
enum class Truth : std::uint8_t { False, True, Unknown };

inline bool is_true(Truth t) { return t == Truth::True; }
inline Truth truth(bool b) { return b ? Truth::True : Truth::False; }
// A boolean value as a Truth: null (of any type) is Unknown; a non-boolean is a run-time error.
Truth truth_of(const Value& v);
// Unknown becomes a null boolean.
Value value_of(Truth t);

// The result type of a + b, a - b, a * b for two numeric types (see the rule above).
ValueType arithmetic_type(ValueType a, ValueType b);

Value add(const Value& a, const Value& b); // numbers, or string + string (concatenation)
Value subtract(const Value& a, const Value& b);
Value multiply(const Value& a, const Value& b);
Value divide(const Value& a, const Value& b);
Value power(const Value& a, const Value& b);
Value negate(const Value& a);
// string + string; null in gives a null string out. Both must be strings.
Value concatenate(const Value& a, const Value& b);

// Ordering of two non-null values: numbers across their types (exactly, never through a rounded
// double when both are whole or decimal), strings bytewise (unsigned bytes; case and trailing
// blanks count), dates, times, datetimes (a date against a datetime compares as the datetime at
// 00:00:00), booleans (false < true). No answer when either is null or the two cannot be compared
// (a string against a number is a type mismatch: not equal, not ordered).
std::optional<std::partial_ordering> compare(const Value& a, const Value& b);

// The script's comparison operators: Unknown when either side is null; False for a type mismatch
// (so a string compared with the long 0 is not equal to it, and not_equals answers True).
Truth equals(const Value& a, const Value& b);
Truth not_equals(const Value& a, const Value& b);
Truth less(const Value& a, const Value& b);
Truth less_equal(const Value& a, const Value& b);
Truth greater(const Value& a, const Value& b);
Truth greater_equal(const Value& a, const Value& b);

// Three-valued logic: false and null is false, true or null is true, not null is null.
Truth logical_and(Truth a, Truth b);
Truth logical_or(Truth a, Truth b);
Truth logical_not(Truth a);

// Bytewise comparison of two GBK texts: <0, 0, >0 by unsigned byte value, a prefix first.
int compare_bytes(std::string_view a, std::string_view b);

} // namespace rt
