// The application's global variables: each declared with its type and initial value, in
// declaration order, and the automatically instantiated ones declared as such where their class
// is registered.

#include "shell/globals.h"

#include "runtime/core/date_time.h"
#include "runtime/core/decimal.h"
#include "runtime/core/error.h"
#include "runtime/core/value.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/runtime.h"
#include "shell/settings.h"

#include <string>

namespace shell {

// Both bounds are included, so 0 to 46 makes 47 elements. An upper bound below the lower one makes
// an empty array.
IntegerArray::IntegerArray(std::int32_t lower, std::int32_t upper)
    : m_lower(lower), m_values(static_cast<std::size_t>(upper >= lower ? upper - lower + 1 : 0), 0) {}

// The one bounds check, which at and set both pass through before they touch an element. The upper
// bound comes from the element count: 0 + 47 - 1 = 46, so index 47 throws. In an empty array it is
// one below the lower bound, so every index throws.
std::size_t IntegerArray::offset(std::int32_t index) const {
    if (index < m_lower || index > upper_bound())
        throw rt::RuntimeError("数组下标越界：" + std::to_string(index));
    return static_cast<std::size_t>(index - m_lower);
}

std::int16_t IntegerArray::at(std::int32_t index) const {
    return m_values[offset(index)];
}

void IntegerArray::set(std::int32_t index, std::int16_t value) {
    m_values[offset(index)] = value;
}

// The array's bounds are constructor arguments, so the class is registered with a factory that
// supplies them. The name is only text: the 0 and 46 here must be kept in step with it by hand.
void register_global_types(rt::Library& library) {
    library.add_class(i_buffer_class, "powerobject",
                      [] { return std::unique_ptr<rt::Object>(std::make_unique<IntegerArray>(0, 46)); },
                      typeid(IntegerArray));
}

namespace {

// These three helpers fix the type of a global as well as its first value. The integer is 16 bits
// wide and the long 32, and a later assignment is converted to the declared type, so picking the
// wrong helper changes where a number wraps.
rt::Value string_value() {
    return rt::Value(std::string());
}
rt::Value integer_value() {
    return rt::Value(std::int16_t{0});
}
rt::Value long_value() {
    return rt::Value(std::int32_t{0});
}

} // namespace

// The class lookups happen while this runs, so the libraries have to be registered by then.
// Nothing is instantiated here; the automatic globals get their objects when
// Globals::instantiate_auto is called.
void declare_globals(rt::Runtime& runtime, const Settings& settings) {
    rt::Globals& g = runtime.globals();
    const rt::LibraryList& libraries = runtime.libraries();
    // The choice is made once, at declaration: a class that a library adds afterwards does not
    // turn the plain reference into an automatic one.
    auto declare_auto = [&](std::string_view name, std::string_view class_name) {
        if (libraries.find_class(class_name) != nullptr)
            g.declare_auto(name, class_name);
        else
            g.declare_object(name, class_name);
    };

    // The objects of the start-up.
    g.declare_object("engine", "u_engine");
    g.declare_object("g_api", "qmx_nvo_api");

    // What the system reads and writes.
    for (std::string_view name : {"g_ry_code", "gs_operid", "gs_opername"})
        g.declare(name, string_value());
    g.declare("gi_rowcount", long_value());
    g.declare("is_shoujicount", integer_value());
    g.declare("is_电话号码", string_value());
    g.declare("is_报表标题", rt::Value(settings.shop_title));
    g.declare("sensetype", integer_value());
    // The class comes from the grid library, not from vqmain, so this global is automatic only if
    // that library is already in the list.
    declare_auto("gnu_dwfunction", "n_dwfunction");
    g.declare("gb_debug", rt::Value(false));

    // What only the larger application uses.
    for (std::string_view name :
         {"gs_id", "gs_userid", "gs_my", "gs_sh", "gs_name", "gs_gs", "gs_zgs", "g_ry_name", "g_ry_qxbm",
          "g_ry_bmbm", "g_computer_name", "gs_sql", "gs_program_id", "gs_employee_no", "gs_employee_name",
          "ls_bx", "ls_cus", "ls_recall", "is_yuyue", "is_by", "ls_bxtime", "ls_custime", "ls_recalltime",
          "is_yuyuetime", "is_bytime", "gs_organ", "devicepath", "is_预约车主姓名", "gs_currentpath", "gs_dir",
          "is_serverminiwebver", "is_serverminimessagever", "is_miniweburl", "is_minimessageurl"})
        g.declare(name, string_value());
    for (std::string_view name : {"gs_alteruser", "gs_select_new", "gs_dept_name"})
        g.declare(name, string_value());
    g.declare("gs_appname", rt::Value(settings.product_title));
    g.declare("gs_searchfile", rt::Value("user.ini"));
    g.declare("gs_version", rt::Value("V20170207"));
    g.declare("gs_datemask", rt::Value("yyyy-mm-dd"));
    g.declare("gs_host", rt::Value(settings.web_service));
    for (std::string_view name : {"hand", "use_pycode", "smscount", "key_orde"})
        g.declare(name, long_value());
    g.declare("gdc_je", rt::Value(rt::Decimal()));
    // This flag starts as true, unlike the group of flags below it.
    g.declare("updateczhzb", rt::Value(true));
    for (std::string_view name :
         {"jsd_rz_right", "lsd_rz_right", "jhd_rz_right", "pjjj_right", "sensecheck", "gb_largefont"})
        g.declare(name, rt::Value(false));
    // The class is found because register_vqmain calls register_global_types; without that the
    // array would be a null reference.
    declare_auto("i_buffer", i_buffer_class);
    // A fixed starting date, whereas gd_sysdate below starts with the default date, 1900-01-01.
    g.declare("g_dqrq", rt::Value(rt::Date(2019, 12, 12)));
    g.declare("gd_sysdate", rt::Value(rt::Date()));
    g.declare("is_预约时间", rt::Value::default_of(rt::ValueType::DateTime));
    // These three are plain references: they stay null until a script creates the object, even
    // after the automatic globals have been made.
    g.declare_object("gnv_help", "nvo_bubblehelp");
    g.declare_object("report", "datawin_report");
    g.declare_object("ids_kucun", "datawindow");
    declare_auto("gst_message", "st_message");
    declare_auto("g_env", "environment");
    declare_auto("gfunc", "n_cst_function");
    declare_auto("napp", "n_cst_appmanager");
    declare_auto("gefunc", "n_cst_exfuction");
    declare_auto("guo_tooltip", "nu_tooltip");
    declare_auto("lnv_printer", "n_printer");
    declare_auto("gu_pub_func", "nvo_public_function");
}

} // namespace shell
