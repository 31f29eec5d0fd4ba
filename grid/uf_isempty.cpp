// The emptiness test of untyped values that the grid's value reader uses to show an empty or
// zero cell as an empty text.

#include "grid/uf_isempty.h"

#include "runtime/core/operations.h"

#include <cstdint>
#include <string>

bool uf_isempty(const rt::Value& pa_value) {
    const std::string class_name = pa_value.class_name();
    bool result = false;
    if (class_name == "string") {
        result = pa_value.is_null() || rt::is_true(rt::equals(pa_value, rt::Value("")));
    } else if (class_name == "long" || class_name == "number" || class_name == "integer") {
        result = pa_value.is_null() || rt::is_true(rt::equals(pa_value, rt::Value(std::int32_t{0})));
    } else {
        result = pa_value.is_null();
    }
    return result;
}
