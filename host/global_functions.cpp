// The host's global functions: the picker date as text, the report headings and operator name
// read from the globals, the replaceable random source, and their registration as functions of
// the expression language.

#include "host/global_functions.h"

#include "host/f_amount_upper.h"
#include "runtime/core/convert.h"
#include "runtime/dw/expr/function_registry.h"
#include "runtime/object/runtime.h"
#include "runtime/ui/date_picker.h"

#include <random>
#include <utility>

namespace host {
namespace {

// Gives application code and DataWindow expressions the same answers from the runtime's state. The
// three text functions share one guarded lookup made at each call, so a changed global shows at
// the next call. Random draws go through one process-wide source, which set_random_source replaces
// for all callers. Registration wraps the functions in lambdas that unpack the arguments and box
// the result.
std::string global_text(std::string_view name) {
    if (!rt::Runtime::exists() || !rt::globals().has(name))
        return std::string();
    const rt::Value& value = rt::globals().get(name);
    // A global of another type, such as a number, also reads as "", so as<std::string>() only ever
    // meets a non-null string.
    if (value.is_null() || value.type() != rt::ValueType::String)
        return std::string();
    return value.as<std::string>();
}

// Returned by reference so that set_random_source can assign to it. It starts empty, which
// f_getrand takes to mean the default source.
RandomSource& random_source() {
    static RandomSource source;
    return source;
}

std::int32_t default_random(std::int32_t low, std::int32_t high) {
    // Seeded once, at the first draw; later draws continue the same sequence.
    static std::mt19937 engine{std::random_device{}()};
    return std::uniform_int_distribution<std::int32_t>(low, high)(engine);
}

} // namespace

rt::Value gf_getdate(const rt::DatePicker& picker) {
    const std::optional<rt::Date> date = picker.value();
    // The null still carries the String type, so the result has one type with or without a date.
    if (!date)
        return rt::Value::null(rt::ValueType::String);
    return rt::Value(date->to_iso());
}

std::string gf_zgs() {
    return global_text("gs_zgs");
}

std::string gf_gs() {
    return global_text("gs_gs");
}

std::string gf_czr() {
    return global_text("gs_opername");
}

std::int16_t f_getrand(std::int16_t low, std::int16_t high) {
    // std::uniform_int_distribution requires low <= high, and an installed source is promised the
    // same: (99, 1) is drawn as (1, 99).
    if (low > high)
        std::swap(low, high);
    const RandomSource& source = random_source();
    const std::int32_t drawn = source ? source(low, high) : default_random(low, high);
    // Narrowing keeps the value as long as the source stays within the bounds, which are 16-bit
    // themselves.
    return static_cast<std::int16_t>(drawn);
}

void set_random_source(RandomSource source) {
    random_source() = std::move(source);
}

void register_host_functions(rt::expr::FunctionRegistry& registry) {
    using rt::expr::ArgKind;
    using rt::expr::CallFrame;
    registry.add_host_function("gf_zgs", {}, rt::ValueType::String,
                               [](const CallFrame&) { return rt::Value(gf_zgs()); });
    registry.add_host_function("gf_gs", {}, rt::ValueType::String,
                               [](const CallFrame&) { return rt::Value(gf_gs()); });
    registry.add_host_function("gf_czr", {}, rt::ValueType::String,
                               [](const CallFrame&) { return rt::Value(gf_czr()); });
    registry.add_host_function("f_amount_upper", {ArgKind::Number}, rt::ValueType::String,
                               [](const CallFrame& f) { return rt::Value(f_amount_upper(f[0])); });
    registry.add_host_function("f_getrand", {ArgKind::Number, ArgKind::Number}, rt::ValueType::Integer,
                               [](const CallFrame& f) -> rt::Value {
                                   // A null bound makes the result null, and no number is drawn.
                                   if (f[0].is_null() || f[1].is_null())
                                       return rt::Value::null(rt::ValueType::Integer);
                                   return rt::Value(f_getrand(rt::to_integer(f[0]), rt::to_integer(f[1])));
                               });
}

} // namespace host
