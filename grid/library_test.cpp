// The library's registration: the grid service object is a non-visual class, so the shell's
// automatically instantiated global gets one.

#include "grid/library.h"

#include "grid/n_dwfunction.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/runtime.h"

#include <gtest/gtest.h>

namespace {

TEST(StatdwLibrary, ServiceObjectIsCreatedForItsAutomaticGlobal) {
    rt::Runtime runtime;
    runtime.libraries().add("statdw", register_statdw);
    const rt::ClassInfo* info = runtime.libraries().find_class("n_dwfunction");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->is_a("nonvisualobject"));

    runtime.globals().declare_auto("gnu_dwfunction", "n_dwfunction");
    runtime.globals().instantiate_auto();
    EXPECT_NE(runtime.globals().object_as<NDwFunction>("gnu_dwfunction"), nullptr);
}

} // namespace
