// Argument helpers for the built-in functions.

#include "runtime/dw/expr/functions/support.h"

#include "runtime/core/convert.h"
#include "runtime/core/error.h"

namespace rt::expr::functions {

// Turns evaluated arguments into the types that the built-in functions work on, and raises a
// RuntimeError naming the function when a type does not fit. The converters have no null case of
// their own, so any_null() is there to be asked first.
bool any_null(const CallFrame& frame)
{
    for (const Value& v : frame.arguments)
        if (v.is_null())
            return true;
    return false;
}

void wrong_type(std::string_view function, const Value& v)
{
    throw RuntimeError("wrong argument type for '" + std::string(function) + "': " + std::string(type_name(v.type())));
}

const std::string& text_argument(const Value& v, std::string_view function)
{
    if (v.type() != ValueType::String)
        wrong_type(function, v);
    // The text is not copied, so the reference must not outlive v.
    return v.as_string();
}

long long_argument(const Value& v, std::string_view function)
{
    if (!v.is_numeric() && v.type() != ValueType::String)
        wrong_type(function, v);
    return static_cast<long>(to_long(v));
}

long length_argument(const Value& v, std::string_view function)
{
    long n = long_argument(v, function);
    // Exactly 67108864 bytes pass and one more is refused. Only the upper bound is tested, so a
    // negative length reaches the caller.
    if (n > static_cast<long>(max_text_bytes))
        throw RuntimeError("text too long in '" + std::string(function) + "'");
    return n;
}

// The kinds a date or time argument takes are the expression's to check; converting them is
// the runtime's one rule (convert.h).
Date date_argument(const Value& v, std::string_view function)
{
    switch (v.type()) {
    case ValueType::Date:
    case ValueType::DateTime:
    case ValueType::String:
        return to_date(v);
    // wrong_type() never returns, which is why this branch needs no value.
    default:
        wrong_type(function, v);
    }
}

Time time_argument(const Value& v, std::string_view function)
{
    switch (v.type()) {
    case ValueType::Time:
    case ValueType::DateTime:
    case ValueType::String:
        return to_time(v);
    default:
        wrong_type(function, v);
    }
}

} // namespace rt::expr::functions
