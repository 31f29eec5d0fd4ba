// String functions of expressions over GBK bytes: lengths and positions count bytes, as the
// runtime's text functions do (runtime/core/text.h). A null argument gives a null result.

#include "runtime/dw/expr/function_registry.h"
#include "runtime/dw/expr/functions/support.h"

#include "runtime/core/text.h"

namespace rt::expr {

using namespace functions;

namespace {

using K = ArgKind;

// Nulls are typed to match the declared result: this one for functions that return text, null_long
// for lengths and positions.
Value null_text() { return Value::null(ValueType::String); }
Value null_long() { return Value::null(ValueType::Long); }

} // namespace

void register_string_functions(FunctionRegistry& r)
{
    // The pattern of the whole family starts here: test for null first, so that the argument
    // readers see no null, then read the arguments and call the text function of the same name.
    r.add_scalar("len", {K::String}, ValueType::Long, [](const CallFrame& f) {
        if (any_null(f))
            return null_long();
        // Bytes are counted, so a text of two Chinese characters, at two bytes each in GBK, has
        // the length 4. The count is narrowed to a 32-bit Long.
        return Value(static_cast<std::int32_t>(len(text_argument(f[0], "len"))));
    });
    // The number counts bytes as well. A null in either argument makes the result null.
    r.add_scalar("left", {K::String, K::Number}, ValueType::String, [](const CallFrame& f) {
        if (any_null(f))
            return null_text();
        return Value(left(text_argument(f[0], "left"), long_argument(f[1], "left")));
    });
    r.add_scalar("right", {K::String, K::Number}, ValueType::String, [](const CallFrame& f) {
        if (any_null(f))
            return null_text();
        return Value(right(text_argument(f[0], "right"), long_argument(f[1], "right")));
    });
    // The two forms of mid share one overload set, and the number of arguments tells them apart.
    // This one passes no length and leaves that to the text function's own rule.
    r.add_scalar("mid", {K::String, K::Number}, ValueType::String, [](const CallFrame& f) {
        if (any_null(f))
            return null_text();
        return Value(mid(text_argument(f[0], "mid"), long_argument(f[1], "mid")));
    });
    r.add_scalar("mid", {K::String, K::Number, K::Number}, ValueType::String, [](const CallFrame& f) {
        if (any_null(f))
            return null_text();
        return Value(mid(text_argument(f[0], "mid"), long_argument(f[1], "mid"), long_argument(f[2], "mid")));
    });
    // Without a third argument the start of the search is left to the text function. The position
    // that comes back counts bytes, so it can be passed on to mid, left or replace.
    r.add_scalar("pos", {K::String, K::String}, ValueType::Long, [](const CallFrame& f) {
        if (any_null(f))
            return null_long();
        return Value(static_cast<std::int32_t>(pos(text_argument(f[0], "pos"), text_argument(f[1], "pos"))));
    });
    // The third argument is a byte position too. It has its own registration because a registry
    // overload has a fixed number of parameters and no optional ones.
    r.add_scalar("pos", {K::String, K::String, K::Number}, ValueType::Long, [](const CallFrame& f) {
        if (any_null(f))
            return null_long();
        return Value(static_cast<std::int32_t>(
            pos(text_argument(f[0], "pos"), text_argument(f[1], "pos"), long_argument(f[2], "pos"))));
    });
    r.add_scalar("trim", {K::String}, ValueType::String, [](const CallFrame& f) {
        if (any_null(f))
            return null_text();
        return Value(trim(text_argument(f[0], "trim")));
    });
    r.add_scalar("upper", {K::String}, ValueType::String, [](const CallFrame& f) {
        if (any_null(f))
            return null_text();
        return Value(upper(text_argument(f[0], "upper")));
    });
    r.add_scalar("lower", {K::String}, ValueType::String, [](const CallFrame& f) {
        if (any_null(f))
            return null_text();
        return Value(lower(text_argument(f[0], "lower")));
    });
    // In fill and space the size of the result comes from the number, while left and right can
    // return no more than their text holds. That is why the number is read by length_argument here
    // and not by long_argument.
    r.add_scalar("fill", {K::String, K::Number}, ValueType::String, [](const CallFrame& f) {
        if (any_null(f))
            return null_text();
        return Value(fill(text_argument(f[0], "fill"), length_argument(f[1], "fill")));
    });
    r.add_scalar("space", {K::Number}, ValueType::String, [](const CallFrame& f) {
        if (any_null(f))
            return null_text();
        return Value(space(length_argument(f[0], "space")));
    });
    // All four arguments are tested, so a null replacement text makes the whole result null and
    // does not count as an empty text. Both numbers count bytes.
    r.add_scalar("replace", {K::String, K::Number, K::Number, K::String}, ValueType::String, [](const CallFrame& f) {
        if (any_null(f))
            return null_text();
        return Value(replace(text_argument(f[0], "replace"), long_argument(f[1], "replace"),
                             long_argument(f[2], "replace"), text_argument(f[3], "replace")));
    });
}

} // namespace rt::expr
