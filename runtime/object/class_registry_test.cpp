// The library list: classes and resources by name across libraries, first library wins,
// ancestors in later libraries, and the start-up check.

#include "runtime/object/class_registry.h"

#include "runtime/object/runtime.h"
#include "runtime/object/system_objects.h"

#include <gtest/gtest.h>

namespace {

// Separate C++ types, so that a dynamic_cast on a created object shows which library's factory
// made it.
class n_first : public rt::NonVisualObject {};
class n_second : public rt::NonVisualObject {};
class w_child : public rt::NonVisualObject {};

class LibraryListTest : public testing::Test {
protected:
    rt::Runtime runtime;
};

TEST_F(LibraryListTest, FirstLibraryWinsAndTheShadowIsRecorded) {
    rt::LibraryList& libs = runtime.libraries();
    libs.add("vqmain", [](rt::Library& lib) {
        lib.add_class<n_first>("n_shared", "nonvisualobject");
        lib.add_resource("d_list", "first");
    });
    libs.add("statdw", [](rt::Library& lib) {
        lib.add_class<n_second>("N_Shared", "nonvisualobject");
        lib.add_class<n_second>("n_only_second", "nonvisualobject");
        lib.add_resource("D_LIST", "second");
    });

    auto shared = rt::create_object("n_SHARED");
    EXPECT_NE(dynamic_cast<n_first*>(shared.get()), nullptr);
    // Index 1 is "vqmain", the first library added here: the runtime's list already holds one at
    // index 0.
    EXPECT_EQ(&shared->class_info()->library(), libs.libraries()[1].get());
    EXPECT_NE(dynamic_cast<n_second*>(rt::create_object("n_only_second").get()), nullptr);
    ASSERT_NE(libs.find_resource("d_list"), nullptr);
    EXPECT_EQ(*libs.find_resource("d_list"), "first");
    EXPECT_EQ(libs.find_resource("d_none"), nullptr);

    // One for N_Shared and one for D_LIST, in the order they were registered; n_only_second
    // collides with nothing.
    ASSERT_EQ(libs.shadowed().size(), 2u);
    // The record keeps the spelling of the shadowed registration, not the lowered key.
    EXPECT_EQ(libs.shadowed()[0].name, "N_Shared");
    EXPECT_EQ(libs.shadowed()[0].kind, "class");
    EXPECT_EQ(libs.shadowed()[0].kept_in, "vqmain");
    EXPECT_EQ(libs.shadowed()[0].shadowed_in, "statdw");
    EXPECT_EQ(libs.shadowed()[1].kind, "resource");
    EXPECT_EQ(libs.shadowed()[1].kept_in, "vqmain");
}

TEST_F(LibraryListTest, AncestorMayLiveInALaterLibrary) {
    rt::LibraryList& libs = runtime.libraries();
    libs.add("first", [](rt::Library& lib) { lib.add_class<w_child>("w_child", "w_parent"); });
    // Before the ancestor is registered the chain is broken, and the check says so.
    EXPECT_FALSE(libs.check_classes().empty());
    // The check above already looked for w_parent and failed. Because a miss is not cached,
    // w_child finds it once this library has registered it, although its own library comes earlier
    // in the list.
    libs.add("second",
             [](rt::Library& lib) { lib.add_class<rt::NonVisualObject>("w_parent", "nonvisualobject"); });

    auto child = rt::create_object("w_child");
    EXPECT_TRUE(child->is_a("w_parent"));
    EXPECT_TRUE(libs.check_classes().empty());
}

TEST_F(LibraryListTest, CheckFindsMissingAncestorsAndCycles) {
    runtime.libraries().add("broken", [](rt::Library& lib) {
        lib.add_class<n_first>("n_orphan", "n_nowhere");
        lib.add_class<n_first>("n_loop_a", "n_loop_b");
        lib.add_class<n_second>("n_loop_b", "n_loop_a");
    });
    std::vector<std::string> faults = runtime.libraries().check_classes();
    // One for n_orphan and one for each class of the loop, since each is walked from its own
    // start: n_loop_a comes back to n_loop_a, n_loop_b to n_loop_b. The count also requires that
    // the classes already in the runtime add no fault.
    ASSERT_EQ(faults.size(), 3u);
    // Faults follow library order and, within a library, registration order, so the orphan comes
    // first.
    EXPECT_NE(faults[0].find("n_nowhere"), std::string::npos);
    EXPECT_NE(faults[1].find("comes back"), std::string::npos);
    // A kind test over a cycle still ends.
    EXPECT_FALSE(rt::create_object("n_loop_a")->is_a("window"));
}

} // namespace
