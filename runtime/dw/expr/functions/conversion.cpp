// Conversion functions of expressions and the null test: string() with and without a display
// format, number(), integer(), long(), dec(), real(), date(), datetime(), time(), isnull(). Text
// converts by the runtime's lenient rules (runtime/core/convert.h): a text that is not a number
// gives 0, one that is not a date gives 1900-01-01.

#include "runtime/dw/expr/function_registry.h"
#include "runtime/dw/expr/functions/support.h"

#include "runtime/core/convert.h"
#include "runtime/core/format.h"

namespace rt::expr {

using namespace functions;

namespace {

using K = ArgKind;

// A number or a numeric text, for the conversions to a fixed number type.
const Value& numeric_source(const Value& v, std::string_view function)
{
    // Values that are neither numeric nor text stop here, before the caller's to_integer, to_long,
    // to_dec or to_real sees them.
    if (!v.is_numeric() && v.type() != ValueType::String)
        wrong_type(function, v);
    // The argument itself comes back, not a copy, so the reference is good as long as the frame's
    // arguments are.
    return v;
}

Value to_number(const Value& v)
{
    // A number keeps its own kind, while text becomes a decimal: a long 12 stays a long, "12"
    // turns into a decimal. This is why number() is registered with no fixed result type.
    if (v.is_numeric())
        return v;
    if (v.type() != ValueType::String)
        wrong_type("number", v);
    return Value(text_to_dec(v.as_string()));
}

Value to_date_value(const Value& v) { return Value(date_argument(v, "date")); }

Value to_datetime_value(const Value& v)
{
    switch (v.type()) {
    case ValueType::DateTime:
        return v;
    case ValueType::Date:
        return Value(DateTime(v.as<Date>()));
    case ValueType::String:
        return Value(text_to_datetime(v.as_string()));
    default:
        // No return follows this call, so the function relies on wrong_type not coming back.
        wrong_type("datetime", v);
    }
}

} // namespace

void register_conversion_functions(FunctionRegistry& r)
{
    // There is no null test here, unlike in the conversions below: a null goes on to
    // to_string_value, which decides the outcome.
    r.add_scalar("string", {K::Any}, ValueType::String, [](const CallFrame& f) { return to_string_value(f[0]); });
    r.add_scalar("string", {K::Any, K::String}, ValueType::String, [](const CallFrame& f) {
        // Only a null format makes the result null at once. A null in f[0] still reaches
        // format_value together with the format, so testing both with any_null would change what a
        // null value shows.
        if (f[1].is_null())
            return Value::null(ValueType::String);
        return format_value(f[0], text_argument(f[1], "string"));
    });
    // The result type is None because it depends on the argument. A null result is nevertheless
    // always typed as a decimal, whatever the kind of the null that came in.
    r.add_scalar("number", {K::Any}, ValueType::None, [](const CallFrame& f) {
        if (any_null(f))
            return Value::null(ValueType::Decimal);
        return to_number(f[0]);
    });
    // From here to real() the result type is fixed, so the binder knows it in advance; the null
    // results carry that same type to keep the declaration true.
    r.add_scalar("integer", {K::Any}, ValueType::Integer, [](const CallFrame& f) {
        if (any_null(f))
            return Value::null(ValueType::Integer);
        return Value(to_integer(numeric_source(f[0], "integer")));
    });
    r.add_scalar("long", {K::Any}, ValueType::Long, [](const CallFrame& f) {
        if (any_null(f))
            return Value::null(ValueType::Long);
        return Value(to_long(numeric_source(f[0], "long")));
    });
    r.add_scalar("dec", {K::Any}, ValueType::Decimal, [](const CallFrame& f) {
        if (any_null(f))
            return Value::null(ValueType::Decimal);
        return Value(to_dec(numeric_source(f[0], "dec")));
    });
    r.add_scalar("real", {K::Any}, ValueType::Real, [](const CallFrame& f) {
        if (any_null(f))
            return Value::null(ValueType::Real);
        return Value(to_real(numeric_source(f[0], "real")));
    });

    r.add_scalar("date", {K::Any}, ValueType::Date, [](const CallFrame& f) {
        if (any_null(f))
            return Value::null(ValueType::Date);
        return to_date_value(f[0]);
    });
    // The argument count separates this from the conversion above: one argument is converted,
    // three are the parts handed to Date::make in the order written.
    r.add_scalar("date", {K::Number, K::Number, K::Number}, ValueType::Date, [](const CallFrame& f) {
        if (any_null(f))
            return Value::null(ValueType::Date);
        std::optional<Date> d = Date::make(long_argument(f[0], "date"), long_argument(f[1], "date"),
                                           long_argument(f[2], "date"));
        // When the parts make no date, Date::make gives an empty optional and the default Date()
        // is the answer. The expression goes on without an error.
        return Value(d.value_or(Date()));
    });
    r.add_scalar("datetime", {K::Any}, ValueType::DateTime, [](const CallFrame& f) {
        if (any_null(f))
            return Value::null(ValueType::DateTime);
        return to_datetime_value(f[0]);
    });
    // Both parameters are declared Any, so the binder lets every type through; date_argument and
    // time_argument do the checking when the call runs.
    r.add_scalar("datetime", {K::Any, K::Any}, ValueType::DateTime, [](const CallFrame& f) {
        if (any_null(f))
            return Value::null(ValueType::DateTime);
        return Value(DateTime(date_argument(f[0], "datetime"), time_argument(f[1], "datetime")));
    });
    r.add_scalar("time", {K::Any}, ValueType::Time, [](const CallFrame& f) {
        if (any_null(f))
            return Value::null(ValueType::Time);
        return Value(time_argument(f[0], "time"));
    });
    r.add_scalar("time", {K::Number, K::Number, K::Number}, ValueType::Time, [](const CallFrame& f) {
        if (any_null(f))
            return Value::null(ValueType::Time);
        std::optional<Time> t = Time::make(long_argument(f[0], "time"), long_argument(f[1], "time"),
                                           long_argument(f[2], "time"));
        // As with date(), parts that make no time give the default Time() and no error.
        return Value(t.value_or(Time()));
    });

    // The null test must not start with any_null like its neighbours: a null argument is the case
    // it has to answer with true, and its own result is never null.
    r.add_scalar("isnull", {K::Any}, ValueType::Boolean, [](const CallFrame& f) { return Value(f[0].is_null()); });
}

} // namespace rt::expr
