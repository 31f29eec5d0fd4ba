// Date and time functions of expressions. today() answers the client's date together with the
// time of day, so that a computed field shows both under a date-and-time format and only the
// date under a date format; relativedate() and daysafter() take dates or datetimes.

#include "runtime/dw/expr/function_registry.h"
#include "runtime/dw/expr/functions/support.h"

#include "runtime/core/date_functions.h"

namespace rt::expr {

using namespace functions;

namespace {

using K = ArgKind;

// The null carries the type Long, matching the declared result of the functions that use it.
Value null_long() { return Value::null(ValueType::Long); }

template <typename Part> ScalarFunction date_part(const char* name, Part part)
{
    // The closure keeps the pointer, not a copy of the text, and lives as long as the registry
    // does. The name must therefore be a string literal or last equally long.
    return [name, part](const CallFrame& f) {
        if (any_null(f))
            return null_long();
        // Each part is narrowed to 32 bits, the width in which this file stores a Long value.
        return Value(static_cast<std::int32_t>(part(date_argument(f[0], name))));
    };
}

template <typename Part> ScalarFunction time_part(const char* name, Part part)
{
    // Same steps as date_part, but the value is read by time_argument. A datetime is also accepted
    // for K::Time, so hour() works on both.
    return [name, part](const CallFrame& f) {
        if (any_null(f))
            return null_long();
        return Value(static_cast<std::int32_t>(part(time_argument(f[0], name))));
    };
}

} // namespace

void register_date_functions(FunctionRegistry& r)
{
    // Built by hand because add_scalar leaves is_pure true. A call with no arguments has nothing
    // but constant ones, so a pure today() would be computed at binding and stay at that moment.
    FunctionOverload today_fn;
    today_fn.result = ValueType::DateTime;
    today_fn.is_pure = false;
    today_fn.function = [](const CallFrame&) { return Value(now_datetime()); };
    r.add("today", std::move(today_fn));

    FunctionOverload now_fn;
    now_fn.result = ValueType::Time;
    // Not pure for the same reason as today(): the clock must be read at each evaluation.
    now_fn.is_pure = false;
    now_fn.function = [](const CallFrame&) { return Value(now()); };
    r.add("now", std::move(now_fn));

    r.add_scalar("year", {K::Date}, ValueType::Long, date_part("year", [](const Date& d) { return year(d); }));
    r.add_scalar("month", {K::Date}, ValueType::Long, date_part("month", [](const Date& d) { return month(d); }));
    r.add_scalar("day", {K::Date}, ValueType::Long, date_part("day", [](const Date& d) { return day(d); }));
    r.add_scalar("hour", {K::Time}, ValueType::Long, time_part("hour", [](const Time& t) { return hour(t); }));
    r.add_scalar("minute", {K::Time}, ValueType::Long, time_part("minute", [](const Time& t) { return minute(t); }));
    r.add_scalar("second", {K::Time}, ValueType::Long, time_part("second", [](const Time& t) { return second(t); }));

    r.add_scalar("daysafter", {K::Date, K::Date}, ValueType::Long, [](const CallFrame& f) {
        if (any_null(f))
            return null_long();
        // The difference is computed in 64 bits and then narrowed to the 32 bits of a Long. The
        // arguments go to days_after in the order in which the expression gives them.
        std::int64_t days = days_after(date_argument(f[0], "daysafter"), date_argument(f[1], "daysafter"));
        return Value(static_cast<std::int32_t>(days));
    });
    // The result is declared as a Date even when the first argument is a datetime, and the null
    // result is typed to match.
    r.add_scalar("relativedate", {K::Date, K::Number}, ValueType::Date, [](const CallFrame& f) {
        if (any_null(f))
            return Value::null(ValueType::Date);
        return Value(relative_date(date_argument(f[0], "relativedate"), long_argument(f[1], "relativedate")));
    });
}

} // namespace rt::expr
