// The shell's declarations: the globals with their types and initial values, the automatically
// instantiated ones (also when their class comes from a later library or is not there yet), the
// structures, and the external functions that are not available here.

#include "shell/globals.h"

#include "host/library.h"
#include "runtime/core/error.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/message.h"
#include "runtime/object/runtime.h"
#include "runtime/object/system_objects.h"
#include "runtime/sql/sql_classes.h"
#include "runtime/test/gbk_printing.h"
#include "runtime/ui/ui_state.h"
#include "shell/external_functions.h"
#include "shell/library.h"
#include "shell/settings.h"
#include "shell/structures.h"

#include <gtest/gtest.h>

namespace {

// An empty class for the grid library's name. Only the test that adds that library registers it;
// for the others the class stays unknown.
class n_dwfunction : public rt::NonVisualObject {};

// SetUp fills the library list and the settings but declares no globals. Each test calls
// declare_globals itself, because some first change the settings or add a library, and a name
// already declared would keep its first declaration.
class GlobalsTest : public testing::Test {
protected:
    void SetUp() override {
        rt::install_sql_classes(runtime);
        rt::install_ui(runtime); // the environment structure of g_env
        // The host stands before vqmain, as in the application: the outer dialogs' structures are its.
        runtime.libraries().add("vqhost", &register_vqhost);
        runtime.libraries().add("vqmain", &register_vqmain);
        // This title ends in the same text as the fixed gs_version, so it cannot show which of the
        // two a global was filled from; the settings test replaces it for that reason.
        settings.product_title = "产品 V20170207";
        settings.shop_title = "示范修理厂";
        settings.web_service = "http://localhost/svc/";
    }

    // A global and the type and value it must have.
    struct Case {
        const char* name;
        // Gives both the expected type and the expected value, so the width of an integer matters:
        // a 16-bit zero and a 32-bit zero are different expectations.
        rt::Value value;
    };
    // Taking the array by reference lets the compiler deduce N, so callers pass a plain array
    // without a count.
    template <std::size_t N> void expect_globals(const Case (&cases)[N]) {
        for (const Case& c : cases) {
            SCOPED_TRACE(rt::test::utf8(c.name));
            EXPECT_EQ(g.type(c.name), c.value.type());
            EXPECT_EQ(g.get(c.name), c.value);
        }
    }

    rt::Runtime runtime;
    // Bound to the fixture's own runtime, which must therefore be declared before it. Tests that
    // build a second runtime have to go through that runtime's globals() instead.
    rt::Globals& g = runtime.globals();
    shell::Settings settings;
};

// The settings are told apart from the fixed values: the version is the fixed text, not a piece
// of the product title.
TEST_F(GlobalsTest, SettingsFeedTheirGlobalsAndTheFixedValuesStandAsDeclared) {
    settings.product_title = "维修管理系统 V9.1";
    settings.web_service = "http://example.invalid/api/";
    // Must follow the changes to the settings, which are read while the globals are declared.
    shell::declare_globals(runtime, settings);
    const Case cases[] = {
        {"gs_appname", rt::Value("维修管理系统 V9.1")},
        {"is_报表标题", rt::Value("示范修理厂")},
        {"gs_host", rt::Value("http://example.invalid/api/")},
        {"gs_version", rt::Value("V20170207")},
        {"gs_searchfile", rt::Value("user.ini")},
        {"gs_datemask", rt::Value("yyyy-mm-dd")},
        {"g_dqrq", rt::Value(rt::Date(2019, 12, 12))},
        {"updateczhzb", rt::Value(true)},
        {"gb_debug", rt::Value(false)},
    };
    expect_globals(cases);
}

// The variables declared without a value start at their type's default: "", 0, false, 1900-01-01;
// the types are those the system and the larger application rely on (a 16-bit count wraps).
TEST_F(GlobalsTest, VariablesWithoutAValueStartAtTheirTypesDefault) {
    shell::declare_globals(runtime, settings);
    const Case cases[] = {
        {"g_ry_code", rt::Value("")},
        {"gs_operid", rt::Value("")},
        {"gs_opername", rt::Value("")},
        {"is_电话号码", rt::Value("")},
        {"is_预约车主姓名", rt::Value("")},
        {"gs_dept_name", rt::Value("")},
        {"is_minimessageurl", rt::Value("")},
        {"gi_rowcount", rt::Value(std::int32_t{0})},
        {"key_orde", rt::Value(std::int32_t{0})},
        {"is_shoujicount", rt::Value(std::int16_t{0})},
        {"sensetype", rt::Value(std::int16_t{0})},
        {"gdc_je", rt::Value(rt::Decimal())},
        {"gb_largefont", rt::Value(false)},
        {"pjjj_right", rt::Value(false)},
        {"gd_sysdate", rt::Value(rt::Date(1900, 1, 1))},
        {"is_预约时间", rt::Value(rt::DateTime(rt::Date(1900, 1, 1), rt::Time()))},
    };
    expect_globals(cases);
    // Assignment converts to the declared type: 32768 does not fit 16 bits and becomes 32768 -
    // 65536 = -32768.
    g.set("is_shoujicount", rt::Value(std::int32_t{32768}));
    EXPECT_EQ(g.get("is_shoujicount"), rt::Value(std::int16_t{-32768}));
    // 40000 is above the 16-bit maximum of 32767, so getting it back unchanged shows that this
    // global is 32 bits wide.
    g.set("gi_rowcount", rt::Value(std::int32_t{40000}));
    EXPECT_EQ(g.get("gi_rowcount"), rt::Value(std::int32_t{40000}));
}

TEST_F(GlobalsTest, ObjectGlobalsHoldNothingUntilMade) {
    shell::declare_globals(runtime, settings);
    // Run before the null checks to show that these globals are plain references, which the
    // automatic creation passes over.
    g.instantiate_auto();
    for (const char* name : {"engine", "g_api", "gnv_help", "report", "ids_kucun"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(g.object(name), nullptr);
    }
    // The declared class is known while the reference is still empty; create_object relies on it
    // to choose what to make.
    EXPECT_EQ(g.class_of("engine"), "u_engine");
    EXPECT_EQ(g.class_of("g_api"), "qmx_nvo_api");
    EXPECT_TRUE(g.create_object("engine").is_a("nonvisualobject"));
}

TEST_F(GlobalsTest, AutomaticGlobalsExistBeforeAnyScript) {
    shell::declare_globals(runtime, settings);
    g.instantiate_auto();
    for (const char* name :
         {"gst_message", "g_env", "gfunc", "napp", "gefunc", "guo_tooltip", "lnv_printer", "gu_pub_func", "i_buffer"}) {
        SCOPED_TRACE(name);
        // Fatal, because the next line dereferences the object.
        ASSERT_NE(g.object(name), nullptr);
        EXPECT_TRUE(g.object(name)->is_a(g.class_of(name)));
    }
    auto* buffer = g.object_as<shell::IntegerArray>("i_buffer");
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->lower_bound(), 0);
    // The bounds 0 to 46 hold 47 elements, so upper_bound() is 0 + 47 - 1 = 46.
    EXPECT_EQ(buffer->upper_bound(), 46);
    EXPECT_EQ(buffer->at(46), 0);
    buffer->set(0, 7);
    EXPECT_EQ(buffer->at(0), 7);
    // 47 and -1 are the nearest indexes outside the bounds, one on each side; reading and writing
    // must both refuse them.
    EXPECT_THROW(buffer->at(47), rt::RuntimeError);
    EXPECT_THROW(buffer->set(-1, 1), rt::RuntimeError);
}

TEST_F(GlobalsTest, TheGridServiceObjectComesWithTheGridLibrary) {
    // Declared before the grid library is in the list: a plain reference, and the start goes on.
    {
        // A separate runtime, so that the early declaration made here does not fix gnu_dwfunction
        // as a plain reference in the fixture's runtime, which is used further down.
        rt::Runtime without;
        rt::install_sql_classes(without);
        without.libraries().add("vqmain", &register_vqmain);
        shell::declare_globals(without, settings);
        EXPECT_NO_THROW(without.globals().instantiate_auto());
        EXPECT_EQ(without.globals().object("gnu_dwfunction"), nullptr);
        // The class name is kept although no library has registered it and the reference holds no
        // object.
        EXPECT_EQ(without.globals().class_of("gnu_dwfunction"), "n_dwfunction");
    }
    // With the grid library after vqmain in the list, it is there without a create anywhere.
    runtime.libraries().add("statdw",
                            [](rt::Library& lib) { lib.add_class<n_dwfunction>("n_dwfunction", "nonvisualobject"); });
    // Declared only after statdw is in the list, because the declaration decides whether the
    // global is instantiated automatically by whether its class is registered at that moment.
    shell::declare_globals(runtime, settings);
    g.instantiate_auto();
    EXPECT_NE(g.object_as<n_dwfunction>("gnu_dwfunction"), nullptr);
}

TEST_F(GlobalsTest, AHostLibraryBeforeVqmainSuppliesItsOwnClasses) {
    class HostEngine : public rt::NonVisualObject {};
    rt::Runtime with_host;
    // Added before vqmain and under the class name that the global engine is declared with, so the
    // object made for engine must be this library's.
    with_host.libraries().add("host", [](rt::Library& lib) { lib.add_class<HostEngine>("u_engine", "nonvisualobject"); });
    with_host.libraries().add("vqmain", &register_vqmain);
    EXPECT_TRUE(with_host.libraries().shadowed().empty());
    shell::declare_globals(with_host, settings);
    // Casting the address gives null for an object of another class, where a reference cast would
    // throw std::bad_cast.
    EXPECT_NE(dynamic_cast<HostEngine*>(&with_host.globals().create_object("engine")), nullptr);
}

TEST_F(GlobalsTest, StructuresAreMadeByNameAndTravelInTheMessageObject) {
    for (const char* name : {"st_position_for_help_window", "str_bw_open", "str_win_open", "str_query", "str_select",
                             "str_print", "str_printtool", "str_kccx", "st_fk"}) {
        SCOPED_TRACE(name);
        auto made = rt::create_object(name);
        EXPECT_TRUE(made->is_a("structure"));
    }
    auto open = rt::create_object_as<shell::StrWinOpen>("str_win_open");
    EXPECT_EQ(open->aa, rt::Decimal());
    EXPECT_EQ(open->dd_aa, rt::DateTime());

    shell::declare_globals(runtime, settings);
    // The static_cast checks nothing at run time; it relies on the runtime declaring message with
    // a class derived from rt::Message.
    rt::Message& message = static_cast<rt::Message&>(g.create_object("message"));
    auto select = rt::create_object_as<host::StrSelect>("str_select");
    select->s_code = {"A01", "A02"};
    select->ls_code = "A02";
    // Ownership moves to the message object and select is null from here on, so the values are
    // read back through the message.
    message.set_power_object_parm(std::unique_ptr<rt::Object>(std::move(select)));
    // The parameter is held as a plain rt::Object, so the receiver has to recover the structure's
    // type. get() leaves the ownership with the message.
    auto* received = dynamic_cast<host::StrSelect*>(message.power_object_parm().get());
    ASSERT_NE(received, nullptr);
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
    // two macro arguments.
    EXPECT_EQ(received->s_code, (std::vector<std::string>{"A01", "A02"}));
    EXPECT_EQ(received->ls_code, "A02");
}

TEST(ExternalFunctions, DeclaredAsWrittenAndNotAvailableHere) {
    // The exact number of declarations; adding or removing one means changing it here too.
    EXPECT_EQ(shell::external_functions().size(), 25u);
    struct Case {
        const char* name;
        const char* dll;
        std::size_t parameters;
    };
    const Case cases[] = {
        {"FindWindowA", "user32.dll", 2},   {"ImmSimulateHotKey", "IMM32.dll", 2}, {"ImmIsIME", "IMM32.DLL", 1},
        {"b64_des", "des64.dll", 5},        {"MultiByteToWideChar", "kernel32.dll", 6},
        {"CopyFileA", "Kernel32.dll", 3},   {"HtmlHelpA", "hhctrl.ocx", 4},        {"DelBox", "MessageBox.dll", 0},
        {"wtsmsGetErrorText", "smsapi.dll", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const shell::ExternalFunction* f = shell::find_external_function(c.name);
        ASSERT_NE(f, nullptr);
        // The DLL name is compared with its letter case, which differs between declarations:
        // IMM32.dll for one function, IMM32.DLL for another.
        EXPECT_EQ(f->dll, c.dll);
        EXPECT_EQ(f->parameters.size(), c.parameters);
    }
    // Declared in lower case and looked up in upper case, which shows that the search ignores
    // case.
    const shell::ExternalFunction* des = shell::find_external_function("B64_DES");
    ASSERT_NE(des, nullptr);
    EXPECT_TRUE(des->parameters[0].by_reference);
    EXPECT_TRUE(des->parameters[1].by_reference);
    EXPECT_FALSE(des->parameters[2].by_reference);
    EXPECT_EQ(shell::find_external_function("keybd_event")->result, rt::ValueType::None);
    EXPECT_EQ(shell::find_external_function("wtsmsGetErrorText")->result, rt::ValueType::String);

    // A call binds the DLL, which this system does not have.
    std::vector<rt::Value> args{rt::Value(std::int32_t{0})};
    try {
        shell::call_external_function("GetSystemMetrics", args);
        // Reached only if the call returns; without it a call that did not throw would pass
        // unnoticed.
        ADD_FAILURE() << "the call ran";
    } catch (const rt::RuntimeError& e) {
        const std::string text = e.what();
        // The message must name both the function and its DLL, which also tells this failure from
        // one about the arguments.
        EXPECT_NE(text.find("GetSystemMetrics"), std::string::npos);
        EXPECT_NE(text.find("user32.dll"), std::string::npos);
    }
    EXPECT_THROW(shell::call_external_function("NoSuchFunction", args), rt::RuntimeError);
    std::vector<rt::Value> none;
    // The same function with no argument at all, against the one it declares.
    EXPECT_THROW(shell::call_external_function("GetSystemMetrics", none), rt::RuntimeError);
}

} // namespace
