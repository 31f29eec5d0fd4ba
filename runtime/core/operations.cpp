// The script's operators over untyped values: null first (null in, null or Unknown out), then the
// numeric promotion of operands to one type, then the operation. Whole-number results wrap at
// their width as the runtime's arithmetic does; decimals stay exact.

#include "runtime/core/operations.h"

#include "runtime/core/convert.h"
#include "runtime/core/error.h"

#include <cmath>
#include <cstring>
#include <string>

namespace rt {

namespace {

// Only the three operations that share one promotion rule and one result switch are listed.
// Division and power have functions of their own because their result types follow other rules.
enum class Op : std::uint8_t { Add, Subtract, Multiply };

// Works on the type tag alone, so the operand of a typed null can be checked without reading a
// value from it.
bool is_numeric_type(ValueType t)
{
    switch (t) {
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

bool is_whole_type(ValueType t)
{
    return t == ValueType::Integer || t == ValueType::UInt || t == ValueType::Long || t == ValueType::ULong ||
           t == ValueType::LongLong;
}

bool is_float_type(ValueType t) { return t == ValueType::Real || t == ValueType::Double; }

// Being noreturn, it lets callers carry on after the check as if the operands were good, with no
// return of their own. The message keeps the operands in script order, left type, symbol, right
// type.
[[noreturn]] void type_mismatch(const char* op, const Value& a, const Value& b)
{
    throw RuntimeError(std::string("incompatible types in expression: ") + std::string(type_name(a.type())) + " " +
                       op + " " + std::string(type_name(b.type())));
}

// The type a null result carries: the promoted type when both sides have a numeric type, else
// the type of whichever side has one.
ValueType null_result_type(const Value& a, const Value& b)
{
    if (is_numeric_type(a.type()) && is_numeric_type(b.type()))
        return arithmetic_type(a.type(), b.type());
    // A lone type is passed on unpromoted: an untyped null plus an integer is a null integer,
    // while a null integer plus an integer is a null long. Two untyped nulls give an untyped null.
    return a.type() != ValueType::None ? a.type() : b.type();
}

// Two's-complement wrap of 64-bit whole arithmetic without signed overflow.
std::int64_t wrap_op(Op op, std::int64_t x, std::int64_t y)
{
    // Unsigned arithmetic is defined modulo 2^64, where signed overflow would be undefined
    // behaviour. INT64_MAX + 1 thus comes out as INT64_MIN after the cast back.
    auto ux = static_cast<std::uint64_t>(x);
    auto uy = static_cast<std::uint64_t>(y);
    std::uint64_t r = 0;
    switch (op) {
    case Op::Add:
        r = ux + uy;
        break;
    case Op::Subtract:
        r = ux - uy;
        break;
    case Op::Multiply:
        r = ux * uy;
        break;
    }
    return static_cast<std::int64_t>(r);
}

// Shared body of add, subtract and multiply: null handling, type check, promotion, then the
// operation in the promoted type. The symbol serves only the error text.
Value numeric_op(Op op, const char* symbol, const Value& a, const Value& b)
{
    if (a.is_null() || b.is_null()) {
        // Types are checked even when a side is null, so a null date plus 1 is an error and not a
        // null. An untyped null is accepted beside a number.
        if ((a.type() != ValueType::None && !is_numeric_type(a.type())) ||
            (b.type() != ValueType::None && !is_numeric_type(b.type())))
            type_mismatch(symbol, a, b);
        return Value::null(null_result_type(a, b));
    }
    if (!a.is_numeric() || !b.is_numeric())
        type_mismatch(symbol, a, b);
    ValueType t = arithmetic_type(a.type(), b.type());
    switch (t) {
    case ValueType::Long:
        // Computing in 64 bits and then keeping the low 32 gives the same result as wrapping at 32
        // bits. 2147483647 + 1 is 2147483648 before the cast and -2147483648 after it; 65536 *
        // 65536 is 2^32, whose low half is 0.
        return Value(static_cast<std::int32_t>(wrap_op(op, to_longlong(a), to_longlong(b))));
    case ValueType::ULong:
        // A negative long operand takes part by its low 32 bits: ulong 0 minus long 1 is -1 in 64
        // bits and becomes 4294967295.
        return Value(static_cast<std::uint32_t>(wrap_op(op, to_longlong(a), to_longlong(b))));
    case ValueType::LongLong:
        return Value(wrap_op(op, to_longlong(a), to_longlong(b)));
    case ValueType::Decimal: {
        Decimal x = to_dec(a), y = to_dec(b);
        switch (op) {
        case Op::Add:
            return Value(x + y);
        case Op::Subtract:
            return Value(x - y);
        case Op::Multiply:
            return Value(x * y);
        }
        break;
    }
    case ValueType::Real: {
        float x = to_real(a), y = to_real(b);
        switch (op) {
        case Op::Add:
            return Value(x + y);
        case Op::Subtract:
            return Value(x - y);
        case Op::Multiply:
            return Value(x * y);
        }
        break;
    }
    // Of the types arithmetic_type can return, Double is the one left for this branch.
    default: {
        double x = to_double(a), y = to_double(b);
        switch (op) {
        case Op::Add:
            return Value(x + y);
        case Op::Subtract:
            return Value(x - y);
        case Op::Multiply:
            return Value(x * y);
        }
        break;
    }
    }
    // Reached only with an Op outside the enumerators; it gives every path a return value.
    return Value();
}

// Order of two non-null numbers: exact between whole numbers and decimals, through double when
// a real or double takes part.
std::partial_ordering compare_numbers(const Value& a, const Value& b)
{
    // The float test must come first, because a double against a whole number would otherwise fall
    // through to the decimal comparison. A NaN makes the answer unordered, which the comparison
    // operators read as false.
    if (is_float_type(a.type()) || is_float_type(b.type()))
        return to_double(a) <=> to_double(b);
    // Widening both sides to 64 bits keeps the sign: ulong 4000000000 against long -1 compares as
    // greater, whereas a 32-bit unsigned comparison would turn -1 into 4294967295.
    if (is_whole_type(a.type()) && is_whole_type(b.type()))
        return to_longlong(a) <=> to_longlong(b);
    return to_dec(a) <=> to_dec(b);
}

} // namespace

Truth truth_of(const Value& v)
{
    // Null is tested before the type, so a null string is Unknown here while a non-null string
    // throws.
    if (v.is_null())
        return Truth::Unknown;
    if (v.type() != ValueType::Boolean)
        throw RuntimeError("boolean expected, found " + std::string(type_name(v.type())));
    return truth(v.as<bool>());
}

Value value_of(Truth t)
{
    if (t == Truth::Unknown)
        return Value::null(ValueType::Boolean);
    return Value(t == Truth::True);
}

// The ladder runs from the strongest type down, and each step relies on the earlier ones having
// failed. Both operands are tested alike, so the order of a and b does not matter. Types that are
// not numeric drop through to Long, so callers check for numbers first.
ValueType arithmetic_type(ValueType a, ValueType b)
{
    auto either = [&](ValueType t) { return a == t || b == t; };
    if (either(ValueType::Double))
        return ValueType::Double;
    // A real beside a decimal is raised to double; beside a whole number, even a longlong, it
    // stays real.
    if (either(ValueType::Real))
        return either(ValueType::Decimal) ? ValueType::Double : ValueType::Real;
    if (either(ValueType::Decimal))
        return ValueType::Decimal;
    if (either(ValueType::LongLong))
        return ValueType::LongLong;
    if (either(ValueType::ULong))
        return ValueType::ULong;
    // Integer and uint are never results: even integer + integer is computed as a long.
    return ValueType::Long;
}

Value add(const Value& a, const Value& b)
{
    // One string is enough to choose concatenation, which then rejects a number on the other side.
    // An untyped null beside a string ends as a null string.
    if (a.type() == ValueType::String || b.type() == ValueType::String)
        return concatenate(a, b);
    return numeric_op(Op::Add, "+", a, b);
}

Value subtract(const Value& a, const Value& b) { return numeric_op(Op::Subtract, "-", a, b); }

Value multiply(const Value& a, const Value& b) { return numeric_op(Op::Multiply, "*", a, b); }

Value divide(const Value& a, const Value& b)
{
    // Taken from the types before the null test, because it also decides the type of a null
    // quotient: null long / integer is a null decimal, null double / integer a null double.
    bool floating = is_float_type(a.type()) || is_float_type(b.type());
    if (a.is_null() || b.is_null()) {
        if ((a.type() != ValueType::None && !is_numeric_type(a.type())) ||
            (b.type() != ValueType::None && !is_numeric_type(b.type())))
            type_mismatch("/", a, b);
        if (floating)
            return Value::null(null_result_type(a, b));
        return Value::null(ValueType::Decimal);
    }
    if (!a.is_numeric() || !b.is_numeric())
        type_mismatch("/", a, b);
    if (!floating)
        return Value(to_dec(a) / to_dec(b)); // throws on a zero divisor
    double y = to_double(b);
    // Floating division by zero would quietly give infinity or NaN, so it is refused here;
    // negative zero compares equal to 0 and is refused too.
    if (y == 0)
        throw RuntimeError("division by zero");
    // Two reals, or a real and a whole number, are divided in single precision so the quotient has
    // the promoted type. A real with a decimal promotes to double and goes on to the last line.
    if (arithmetic_type(a.type(), b.type()) == ValueType::Real)
        return Value(to_real(a) / to_real(b));
    return Value(to_double(a) / y);
}

Value power(const Value& a, const Value& b)
{
    if ((a.type() != ValueType::None && !is_numeric_type(a.type())) ||
        (b.type() != ValueType::None && !is_numeric_type(b.type())))
        type_mismatch("^", a, b);
    // Follows the type check, so a null of a non-numeric type still throws. The null is a double
    // even when both operands are untyped.
    if (a.is_null() || b.is_null())
        return Value::null(ValueType::Double);
    return Value(std::pow(to_double(a), to_double(b)));
}

// Keeps the operand's own type, unlike subtracting from 0, which would promote an integer to long.
// A null comes back unchanged with its type.
Value negate(const Value& a)
{
    if (a.type() != ValueType::None && !is_numeric_type(a.type()))
        throw RuntimeError("number expected for unary minus, found " + std::string(type_name(a.type())));
    if (a.is_null())
        return a;
    switch (a.type()) {
    case ValueType::Integer:
        // Negating in 32 bits and narrowing makes the smallest integer its own negative: -32768
        // becomes 32768, which wraps to -32768.
        return Value(static_cast<std::int16_t>(-static_cast<std::int32_t>(a.as<std::int16_t>())));
    case ValueType::UInt:
        // Unsigned negation is modular: 1 becomes 65535 once the 32-bit result is cut to 16 bits.
        return Value(static_cast<std::uint16_t>(0u - a.as<std::uint16_t>()));
    case ValueType::Long:
        return Value(static_cast<std::int32_t>(-static_cast<std::int64_t>(a.as<std::int32_t>())));
    case ValueType::ULong:
        return Value(static_cast<std::uint32_t>(0u - a.as<std::uint32_t>()));
    case ValueType::LongLong:
        // Plain negation of INT64_MIN would overflow; subtracting through wrap_op returns
        // INT64_MIN.
        return Value(wrap_op(Op::Subtract, 0, a.as<std::int64_t>()));
    case ValueType::Real:
        return Value(-a.as<float>());
    case ValueType::Double:
        return Value(-a.as<double>());
    case ValueType::Decimal:
        return Value(-a.as<Decimal>());
    default:
        return a;
    }
}

Value concatenate(const Value& a, const Value& b)
{
    // An untyped null counts as text, but a null that carries another type, such as a null long,
    // is a mismatch.
    bool a_text = a.type() == ValueType::String || (a.type() == ValueType::None && a.is_null());
    bool b_text = b.type() == ValueType::String || (b.type() == ValueType::None && b.is_null());
    if (!a_text || !b_text)
        type_mismatch("+", a, b);
    if (a.is_null() || b.is_null())
        return Value::null(ValueType::String);
    return Value(a.as_string() + b.as_string());
}

std::optional<std::partial_ordering> compare(const Value& a, const Value& b)
{
    if (a.is_null() || b.is_null())
        return std::nullopt;
    if (a.is_numeric() && b.is_numeric())
        return compare_numbers(a, b);
    ValueType ta = a.type(), tb = b.type();
    // Runs before the equal-type test below, which would otherwise leave a date and a datetime
    // without an order.
    if ((ta == ValueType::Date || ta == ValueType::DateTime) && (tb == ValueType::Date || tb == ValueType::DateTime))
        return to_datetime(a) <=> to_datetime(b);
    if (ta != tb)
        return std::nullopt;
    switch (ta) {
    case ValueType::String:
        return compare_bytes(a.as_string(), b.as_string()) <=> 0;
    case ValueType::Time:
        return a.as<Time>() <=> b.as<Time>();
    case ValueType::Boolean:
        return a.as<bool>() <=> b.as<bool>();
    case ValueType::Blob:
        return compare_bytes(a.as<Blob>().bytes, b.as<Blob>().bytes) <=> 0;
    case ValueType::Object:
        // Handles have identity but no order: two different objects are unordered, so neither less
        // nor greater holds between them.
        return a.as<ObjectRef>() == b.as<ObjectRef>() ? std::partial_ordering::equivalent
                                                      : std::partial_ordering::unordered;
    default:
        return std::nullopt;
    }
}

Truth equals(const Value& a, const Value& b)
{
    // compare gives no answer for null as well as for a mismatch. Testing null here keeps the two
    // apart: Unknown for null, False for a mismatch.
    if (a.is_null() || b.is_null())
        return Truth::Unknown;
    std::optional<std::partial_ordering> c = compare(a, b);
    return truth(c && *c == 0);
}

// Negating keeps Unknown as it is and turns the False of a mismatch into True.
Truth not_equals(const Value& a, const Value& b) { return logical_not(equals(a, b)); }

Truth less(const Value& a, const Value& b)
{
    if (a.is_null() || b.is_null())
        return Truth::Unknown;
    std::optional<std::partial_ordering> c = compare(a, b);
    return truth(c && *c < 0);
}

// Worked out from the ordering and not as the negation of greater, so operands with no order give
// False in both directions.
Truth less_equal(const Value& a, const Value& b)
{
    if (a.is_null() || b.is_null())
        return Truth::Unknown;
    std::optional<std::partial_ordering> c = compare(a, b);
    return truth(c && *c <= 0);
}

Truth greater(const Value& a, const Value& b) { return less(b, a); }

Truth greater_equal(const Value& a, const Value& b) { return less_equal(b, a); }

Truth logical_and(Truth a, Truth b)
{
    // False has to be tested before Unknown: false and null would otherwise come out as Unknown
    // instead of False.
    if (a == Truth::False || b == Truth::False)
        return Truth::False;
    if (a == Truth::Unknown || b == Truth::Unknown)
        return Truth::Unknown;
    return Truth::True;
}

Truth logical_or(Truth a, Truth b)
{
    // The mirror of logical_and: one True settles the answer, so it is tested before Unknown.
    if (a == Truth::True || b == Truth::True)
        return Truth::True;
    if (a == Truth::Unknown || b == Truth::Unknown)
        return Truth::Unknown;
    return Truth::False;
}

Truth logical_not(Truth a)
{
    if (a == Truth::Unknown)
        return Truth::Unknown;
    return a == Truth::True ? Truth::False : Truth::True;
}

int compare_bytes(std::string_view a, std::string_view b)
{
    size_t n = a.size() < b.size() ? a.size() : b.size();
    // An empty view may hold a null data pointer, which memcmp must not be given even for zero
    // bytes. memcmp compares as unsigned char, so bytes from 0x80 up sort after ASCII.
    int c = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n);
    if (c != 0)
        return c < 0 ? -1 : 1;
    if (a.size() == b.size())
        return 0;
    // The common part is equal here, so length decides: "ab" against "abc" matches over 2 bytes
    // and gives -1.
    return a.size() < b.size() ? -1 : 1;
}

} // namespace rt
