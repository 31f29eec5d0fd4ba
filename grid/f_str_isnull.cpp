// The blank-string test that the grid control, the graph wizard, the ABC analysis and the grid
// service object apply to texts they are given.

#include "grid/f_str_isnull.h"

#include "runtime/core/convert.h"

#include <string>

bool f_str_isnull(const rt::Value& str) {
    if (str.is_null())
        return true;
    if (str.type() != rt::ValueType::String)
        return f_str_isnull(rt::convert_to(str, rt::ValueType::String));
    // Nothing is left once the spaces at both ends are gone exactly when nothing but spaces is there.
    return str.as_string().find_first_not_of(' ') == std::string::npos;
}
