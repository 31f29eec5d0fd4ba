#pragma once
// The assertion of debugging runs: while the global `gb_debug` is true, a false assertion shows
// its message and halts the application with its close processing.

#include <string_view>

#include "runtime/core/value.h"

// Nothing happens unless `gb_debug` is true and `ab_assert` is false (a null value of either
// counts as not so); then the box "DEBUG" shows `as_message` and the application halts (its
// close event runs): the call does not return then.
void debug_assert(const rt::Value& ab_assert, std::string_view as_message);
