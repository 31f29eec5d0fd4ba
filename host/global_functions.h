#pragma once
// The larger application's global functions that the system calls: the date of a date picker as
// text, the two heading texts of printed reports, the operator's name, and a random integer. The
// heading texts, the operator's name, the amount in words (f_amount_upper.h) and the random
// integer can also be called from DataWindow expressions (register_host_functions).

#include "runtime/core/value.h"

#include <cstdint>
#include <functional>
#include <string>

namespace rt {
class DatePicker;
namespace expr {
class FunctionRegistry;
}
} // namespace rt

namespace host {

// The picker's date as "yyyy-mm-dd" (ten ASCII bytes, the application's date mask), which Date()
// converts and which stands unquoted as a date in a DataWindow filter; a null string when the
// picker holds no date.
rt::Value gf_getdate(const rt::DatePicker& picker);

// The first heading of printed reports (the global `gs_zgs`), the second (`gs_gs`) and the
// logged-in operator's name (`gs_opername`): "" when the global is undeclared or null, never null.
std::string gf_zgs();
std::string gf_gs();
std::string gf_czr();

// An integer drawn uniformly from `low` to `high`, both included (the bounds in either order).
std::int16_t f_getrand(std::int16_t low, std::int16_t high);

// Where f_getrand draws from: answers a number from low to high (low <= high). A test installs
// one it controls; an empty one restores the default source.
using RandomSource = std::function<std::int32_t(std::int32_t low, std::int32_t high)>;
void set_random_source(RandomSource source);

// Adds gf_zgs(), gf_gs(), gf_czr(), f_amount_upper(amount) and f_getrand(low, high) to the
// registry as host functions; each reads the current runtime's globals when it runs.
void register_host_functions(rt::expr::FunctionRegistry& registry);

} // namespace host
