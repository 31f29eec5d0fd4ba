#pragma once
// The global variables the application object declares, with their types and initial values:
// the objects of the start-up (`engine`, `g_api`), the operator and hand-off variables the
// system reads and writes, the grid service object, and the variables of the larger
// application. The system objects (`message`, `sqlca`, ...) are the runtime's own declarations.
//
// Declare them once every library of the list has registered: an automatically instantiated
// global whose class no library has then (`gnu_dwfunction` before the grid library is in the
// list) is declared as a plain reference of that class, holding no object, rather than failing
// the start.

#include "runtime/object/forward.h"
#include "runtime/object/object.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace shell {

struct Settings;

// An integer array with fixed bounds, `integer name[lower to upper]`: 16-bit elements, 0 at first.
// An index outside the bounds is a run-time error.
class IntegerArray : public rt::Object {
public:
    IntegerArray(std::int32_t lower, std::int32_t upper);
    std::int32_t lower_bound() const { return m_lower; }
    std::int32_t upper_bound() const { return m_lower + static_cast<std::int32_t>(m_values.size()) - 1; }
    std::int16_t at(std::int32_t index) const;
    void set(std::int32_t index, std::int16_t value);

private:
    std::size_t offset(std::int32_t index) const;

    std::int32_t m_lower;
    std::vector<std::int16_t> m_values;
};

// The class of `i_buffer`, integer[0 to 46].
inline constexpr std::string_view i_buffer_class = "integer[0 to 46]";

// Registers the classes of the globals' own types (i_buffer's array).
void register_global_types(rt::Library& library);

// Declares every global of the application in `runtime`; the settings give the product title
// (gs_appname), the shop title (is_报表标题) and the web-service address (gs_host). A name already
// declared keeps its first declaration.
void declare_globals(rt::Runtime& runtime, const Settings& settings);

} // namespace shell
