#pragma once
// Helpers shared by the function families: null tests and argument conversions with the
// run-time error a wrong type deserves.

#include "runtime/dw/expr/function_registry.h"
#include "runtime/dw/expr/limits.h"

#include "runtime/core/date_time.h"
#include "runtime/core/value.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace rt::expr::functions {

bool any_null(const CallFrame& frame);
// A length argument of fill() or space(), refused above max_text_bytes.
long length_argument(const Value& v, std::string_view function);

// The text of a string argument; a run-time error for any other type.
const std::string& text_argument(const Value& v, std::string_view function);
// A number argument as a long (whole part toward zero; a numeric text by its number).
long long_argument(const Value& v, std::string_view function);
// A date or datetime argument (or a date text) as a date.
Date date_argument(const Value& v, std::string_view function);
// A time or datetime argument (or a time text) as a time.
Time time_argument(const Value& v, std::string_view function);

[[noreturn]] void wrong_type(std::string_view function, const Value& v);

} // namespace rt::expr::functions
