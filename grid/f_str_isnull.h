#pragma once
// The test for a missing or blank text.

#include "runtime/core/value.h"

// True when `str` is null or holds nothing but spaces (byte 32; the empty text too). Tabs, line
// breaks and the full-width space are not blank. A value of another type is taken as its text.
bool f_str_isnull(const rt::Value& str);
