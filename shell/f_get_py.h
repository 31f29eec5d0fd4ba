#pragma once
// The short pinyin code of a GBK text, by which a list is searched: the pinyin initial of each
// Chinese character and the ASCII characters as they are, all in lower case.

#include "runtime/core/value.h"

#include <string>

// The code of `as_inputstring`, a string argument: null gives "", a value of another type is
// taken as its text. Never fails and changes nothing.
std::string f_get_py(const rt::Value& as_inputstring);
