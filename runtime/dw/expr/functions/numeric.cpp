// Numeric functions of expressions. Each keeps its argument's kind of number where it can: a
// decimal stays an exact decimal (round(2.345, 2) is 2.35, never a binary fraction), a double
// stays a double. rgb() builds the colour long red + 256 * green + 65536 * blue.

#include "runtime/dw/expr/function_registry.h"
#include "runtime/dw/expr/functions/support.h"

#include "runtime/core/convert.h"
#include "runtime/core/error.h"
#include "runtime/core/operations.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rt::expr {

using namespace functions;

namespace {

using K = ArgKind;

// Together with is_float this sorts the numbers into three groups. A decimal belongs to neither,
// so code that has dealt with both groups can treat what remains as a decimal.
bool is_whole(ValueType t)
{
    return t == ValueType::Integer || t == ValueType::UInt || t == ValueType::Long || t == ValueType::ULong ||
           t == ValueType::LongLong;
}
bool is_float(ValueType t) { return t == ValueType::Real || t == ValueType::Double; }

const Value& number_argument(const Value& v, std::string_view function)
{
    // Numeric text is refused here; an expression has to convert it first, for instance with
    // number().
    if (!v.is_numeric())
        wrong_type(function, v);
    return v;
}

int places_argument(const Value& v, std::string_view function)
{
    long n = long_argument(v, function);
    // The limits are applied while the value is still a long, so the cast to int cannot change it.
    // A request for -100 places becomes -30. Negative places cut to the left of the decimal point:
    // truncate(1234, -2) gives 1200.
    return static_cast<int>(std::clamp(n, -30L, static_cast<long>(Decimal::max_scale)));
}

enum class Cut { Round, Truncate };

Value cut(const Value& x, int places, Cut how)
{
    auto apply = [&](const Decimal& d) { return how == Cut::Round ? d.round(places) : d.truncate(places); };
    if (is_float(x.type())) {
        // The cut is made on a decimal and the outcome is turned back, so that a Real returns as a
        // Real and a Double as a Double.
        double d = apply(Decimal::from_double(to_double(x))).to_double();
        return x.type() == ValueType::Real ? Value(static_cast<float>(d)) : Value(d);
    }
    // A whole number has no fraction to cut, so it returns unchanged with its type: round(1234, 2)
    // is still a long. With negative places it goes on to the last line and comes back as a
    // decimal.
    if (is_whole(x.type()) && places >= 0)
        return x;
    return Value(apply(to_dec(x)));
}

Value floor_of(const Value& x)
{
    if (is_whole(x.type()))
        return x;
    if (is_float(x.type())) {
        double d = std::floor(to_double(x));
        return x.type() == ValueType::Real ? Value(static_cast<float>(d)) : Value(d);
    }
    // Reading the value directly as a Decimal needs both earlier branches, and the callers'
    // number_argument check, to have removed the other types.
    Decimal d = x.as<Decimal>();
    Decimal t = d.truncate(0);
    // truncate cuts towards zero, which is one too high for a negative number with a fraction:
    // -2.5 gives -2, is smaller than that, and becomes -3. For 2.5 the 2 stands, and -3 is not
    // lowered.
    if (d < t)
        t = t - Decimal(1);
    return Value(t.normalized());
}

Value mod_of(const Value& x, const Value& y)
{
    // This has to come before the branches: an integer remainder by zero is undefined, and fmod
    // would quietly return NaN. Here all kinds of number raise the same error.
    if (is_true(equals(y, Value(std::int32_t{0}))))
        throw RuntimeError("division by zero");
    if (is_whole(x.type()) && is_whole(y.type())) {
        std::int64_t a = to_longlong(x);
        std::int64_t b = to_longlong(y);
        // The smallest 64-bit number divided by -1 overflows, which is undefined for % too. The
        // remainder by -1 is 0 for any number, so the division is skipped.
        std::int64_t m = b == -1 ? 0 : a % b;
        return convert_to(Value(m), arithmetic_type(x.type(), y.type()));
    }
    // One floating operand is enough to bring both to double, and the result is a Double even for
    // two Reals.
    if (is_float(x.type()) || is_float(y.type()))
        return Value(std::fmod(to_double(x), to_double(y)));
    Decimal a = to_dec(x);
    Decimal b = to_dec(y);
    // The quotient is cut towards zero, so the remainder takes the sign of the first operand, as %
    // and fmod do. For -7.5 and 2 the quotient -3.75 becomes -3, and -7.5 + 6 leaves -1.5.
    return Value((a - b * (a / b).truncate(0)).normalized());
}

double double_argument(const Value& v, std::string_view function) { return to_double(number_argument(v, function)); }

Value pick(const CallFrame& f, bool want_max, std::string_view function)
{
    // Either argument being null gives a null without a type, since two arguments may differ in
    // type and neither is preferred.
    if (any_null(f))
        return Value();
    std::optional<std::partial_ordering> c = compare(f[0], f[1]);
    // An empty result means that the two cannot be compared; unordered is what a NaN gives. The
    // empty case must be tested first, before *c is read.
    if (!c || *c == std::partial_ordering::unordered)
        throw RuntimeError("values of different types in '" + std::string(function) + "'");
    // On a tie both max and min return the first argument, with the type it has.
    bool first = want_max ? *c >= 0 : *c <= 0;
    return first ? f[0] : f[1];
}

} // namespace

void register_numeric_functions(FunctionRegistry& r)
{
    r.add_scalar("abs", {K::Number}, ValueType::None, [](const CallFrame& f) {
        const Value& x = f[0];
        // The null goes back as it came, with its type, before number_argument could judge it.
        if (x.is_null())
            return x;
        number_argument(x, "abs");
        return is_true(less(x, Value(std::int32_t{0}))) ? negate(x) : x;
    });
    r.add_scalar("round", {K::Number, K::Number}, ValueType::None, [](const CallFrame& f) {
        // The null takes the type of the number, even when it is the places argument that is null.
        if (any_null(f))
            return Value::null(f[0].type());
        return cut(number_argument(f[0], "round"), places_argument(f[1], "round"), Cut::Round);
    });
    r.add_scalar("truncate", {K::Number, K::Number}, ValueType::None, [](const CallFrame& f) {
        if (any_null(f))
            return Value::null(f[0].type());
        return cut(number_argument(f[0], "truncate"), places_argument(f[1], "truncate"), Cut::Truncate);
    });
    // int() goes down, not towards zero: int(-2.5) is -3, where truncate(-2.5, 0) is -2.
    r.add_scalar("int", {K::Number}, ValueType::None, [](const CallFrame& f) {
        if (any_null(f))
            return Value::null(f[0].type());
        return floor_of(number_argument(f[0], "int"));
    });
    r.add_scalar("mod", {K::Number, K::Number}, ValueType::None, [](const CallFrame& f) {
        if (any_null(f))
            return Value();
        return mod_of(number_argument(f[0], "mod"), number_argument(f[1], "mod"));
    });
    // One argument with a range is the aggregate (aggregate.cpp); two are these.
    r.add_scalar("max", {K::Any, K::Any}, ValueType::None, [](const CallFrame& f) { return pick(f, true, "max"); });
    r.add_scalar("min", {K::Any, K::Any}, ValueType::None, [](const CallFrame& f) { return pick(f, false, "min"); });
    r.add_scalar("sign", {K::Number}, ValueType::Long, [](const CallFrame& f) {
        if (any_null(f))
            return Value::null(ValueType::Long);
        const Value& x = number_argument(f[0], "sign");
        Value zero(std::int32_t{0});
        return Value(static_cast<std::int32_t>(is_true(less(x, zero)) ? -1 : is_true(greater(x, zero)) ? 1 : 0));
    });
    r.add_scalar("sqrt", {K::Number}, ValueType::Double, [](const CallFrame& f) {
        if (any_null(f))
            return Value::null(ValueType::Double);
        double x = double_argument(f[0], "sqrt");
        // std::sqrt would return NaN here and the expression would carry on with it; zero is
        // allowed.
        if (x < 0)
            throw RuntimeError("square root of a negative number");
        return Value(std::sqrt(x));
    });
    r.add_scalar("log", {K::Number}, ValueType::Double, [](const CallFrame& f) {
        if (any_null(f))
            return Value::null(ValueType::Double);
        double x = double_argument(f[0], "log");
        // Zero is refused as well, because its logarithm is minus infinity.
        if (x <= 0)
            throw RuntimeError("logarithm of a number that is not positive");
        return Value(std::log(x));
    });
    r.add_scalar("exp", {K::Number}, ValueType::Double, [](const CallFrame& f) {
        if (any_null(f))
            return Value::null(ValueType::Double);
        return Value(std::exp(double_argument(f[0], "exp")));
    });
    r.add_scalar("pi", {K::Number}, ValueType::Double, [](const CallFrame& f) {
        if (any_null(f))
            return Value::null(ValueType::Double);
        // The argument is a factor: pi(1) is the constant itself and pi(2) is about 6.2832.
        return Value(double_argument(f[0], "pi") * std::numbers::pi);
    });
    r.add_scalar("rgb", {K::Number, K::Number, K::Number}, ValueType::Long, [](const CallFrame& f) {
        if (any_null(f))
            return Value::null(ValueType::Long);
        // Wraps like the long it is stored in when a part lies outside 0..255.
        auto part = [&](std::size_t i) { return static_cast<std::uint64_t>(to_longlong(number_argument(f[i], "rgb"))); };
        // Unsigned arithmetic makes overflow well defined. rgb(255, 128, 0) is 255 + 32768 =
        // 33023; rgb(-1, 0, 0) has all bits set and ends as -1 after the two casts.
        std::uint64_t colour = part(0) + 256u * part(1) + 65536u * part(2);
        return Value(static_cast<std::int32_t>(static_cast<std::uint32_t>(colour)));
    });
}

} // namespace rt::expr
