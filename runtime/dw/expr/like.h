#pragma once
// The like operator of filters: "%" matches any run of characters, "_" exactly one character (a
// double-byte character counts as one), ASCII letters match without regard to case, every other
// byte as it is.

#include "runtime/core/operations.h"
#include "runtime/core/value.h"

#include <string_view>

namespace rt::expr {

bool like_match(std::string_view text, std::string_view pattern);

// Unknown when either side is null; otherwise both sides must be strings (a run-time error
// otherwise).
Truth like(const Value& text, const Value& pattern);

} // namespace rt::expr
