#pragma once
// Whether an untyped value counts as empty: null, the empty string, or 0 held as a long, number
// or integer.

#include "runtime/core/value.h"

// Decides by the class name the value reports; a string is not trimmed, so blanks are not empty,
// and a zero of any other class (decimal, double, ulong, ...) is not empty either.
bool uf_isempty(const rt::Value& pa_value);
