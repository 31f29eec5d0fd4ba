// Global variables: declarations, assignment conversion, objects owned by their global, and the
// automatically instantiated ones across libraries.

#include "runtime/object/globals.h"

#include "runtime/object/class_registry.h"
#include "runtime/object/runtime.h"
#include "runtime/object/system_objects.h"

#include <gtest/gtest.h>

namespace {

// Exercises the globals of a fresh Runtime per test, through the reference g that the fixture
// takes from it. Tests that need a class first register a library, then declare the global, create
// its object and release it again. Lifetime events can't be seen from outside, so the test classes
// append to the shared g_log, which SetUp empties before each test; the expected logs therefore
// hold that test's events alone.
std::vector<std::string> g_log;

class n_dwfunction : public rt::NonVisualObject {
public:
    void constructor() { g_log.push_back("n_dwfunction.constructor"); }
    void destructor() { g_log.push_back("n_dwfunction.destructor"); }
};
class u_engine : public rt::NonVisualObject {};

class GlobalsTest : public testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    rt::Runtime runtime;
    rt::Globals& g = runtime.globals();
};

TEST_F(GlobalsTest, DeclaredValuesAndAssignmentConversion) {
    EXPECT_TRUE(g.declare("gs_version", rt::Value("V20170207")));
    EXPECT_TRUE(g.declare("is_shoujicount", rt::Value::default_of(rt::ValueType::Integer)));
    EXPECT_TRUE(g.declare("is_电话号码", rt::Value("")));
    EXPECT_FALSE(g.declare("GS_VERSION", rt::Value("other"))); // the first declaration stays

    EXPECT_EQ(g.get("gs_Version"), rt::Value("V20170207"));
    // 32768 is one above the 16-bit maximum of 32767, so the stored value is 32768 - 65536 =
    // -32768.
    g.set("is_shoujicount", rt::Value(std::int32_t{32768})); // an integer global wraps
    EXPECT_EQ(g.get("is_shoujicount"), rt::Value(std::int16_t{-32768}));
    g.set("is_电话号码", rt::Value("13800000000;"));
    EXPECT_EQ(g.get("IS_电话号码"), rt::Value("13800000000;"));
    EXPECT_EQ(g.type("is_shoujicount"), rt::ValueType::Integer);

    EXPECT_THROW(g.get("gs_nosuch"), rt::RuntimeError);
    EXPECT_THROW(g.set("gs_nosuch", rt::Value(1.0)), rt::RuntimeError);
}

TEST_F(GlobalsTest, ObjectGlobalsOwnWhatTheyCreate) {
    runtime.libraries().add("host",
                            [](rt::Library& lib) { lib.add_class<u_engine>("u_engine", "nonvisualobject"); });
    g.declare_object("engine", "u_engine");
    EXPECT_EQ(g.object("engine"), nullptr);

    rt::Object& engine = g.create_object("engine");
    // Taken before the object is destroyed: the reference can still be asked whether its target
    // lives, while `engine` itself must not be touched after destroy_object.
    rt::ObjectRef ref = engine.ref();
    EXPECT_EQ(g.object_as<u_engine>("engine"), &engine);
    EXPECT_EQ(g.class_of("engine"), "u_engine");

    // An object of another class does not go into it.
    auto other = rt::create_object("nonvisualobject");
    // The declared class is u_engine, so an object of its ancestor nonvisualobject is refused as
    // well.
    EXPECT_THROW(g.set("engine", rt::Value(other->ref())), rt::RuntimeError);
    EXPECT_THROW(g.set("engine", rt::Value("text")), rt::RuntimeError);

    g.destroy_object("engine");
    EXPECT_FALSE(ref.is_valid());
    EXPECT_EQ(g.object("engine"), nullptr);
    g.destroy_object("engine"); // holding none: nothing happens
}

TEST_F(GlobalsTest, AutomaticGlobalOfAClassFromALaterLibrary) {
    // The application library declares it; the grid services library has the class.
    runtime.libraries().add(
        "vqmain", [](rt::Library&) { rt::globals().declare_auto("gnu_dwfunction", "n_dwfunction"); });
    // Added after the library that declares the global, so the declaration has to get by with the
    // class name alone until instantiate_auto looks the class up.
    runtime.libraries().add("statdw", [](rt::Library& lib) {
        lib.add_class<n_dwfunction>("n_dwfunction", "nonvisualobject")
            .event("constructor", &n_dwfunction::constructor)
            .event("destructor", &n_dwfunction::destructor);
    });
    g.instantiate_auto();
    EXPECT_NE(g.object_as<n_dwfunction>("gnu_dwfunction"), nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"n_dwfunction.constructor"}));

    g.instantiate_auto(); // already there: not made again
    EXPECT_EQ(g_log.size(), 1u);

    g.release_objects();
    EXPECT_EQ(g.object("gnu_dwfunction"), nullptr);
    EXPECT_EQ(g_log.back(), "n_dwfunction.destructor");
}

TEST_F(GlobalsTest, AutomaticGlobalOfAnUnknownClassIsARunTimeError) {
    g.declare_auto("gu_missing", "nvo_missing");
    EXPECT_THROW(g.instantiate_auto(), rt::RuntimeError);
}

TEST_F(GlobalsTest, ReleaseFreesTheLastCreatedFirst) {
    runtime.libraries().add("statdw", [](rt::Library& lib) {
        lib.add_class<n_dwfunction>("n_dwfunction", "nonvisualobject")
            .event("destructor", false, [](rt::Object& o, std::span<const rt::Value>) {
                // Both objects share one class, so the log tells them apart by the name each was
                // given after creation.
                g_log.push_back(o.name());
                return rt::Value();
            });
    });
    g.declare_object("first", "n_dwfunction");
    g.declare_object("second", "n_dwfunction");
    // Created in the opposite order to the declarations: releasing in reverse declaration order
    // would log "second", "first" and fail the expectation below.
    g.create_object("second").set_name("second");
    g.create_object("first").set_name("first");
    g.release_objects();
    EXPECT_EQ(g_log, (std::vector<std::string>{"first", "second"}));
}

} // namespace
