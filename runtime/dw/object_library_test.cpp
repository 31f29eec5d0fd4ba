// DataWindow objects in the library list: registered from their UTF-8 source into a library,
// found by name in library-list order, parsed once, listed in registration order; each runtime
// has its own list.

#include "runtime/dw/describe.h"
#include "runtime/dw/engine.h"
#include "runtime/dw/object_library.h"
#include "runtime/dw/testdata/fixtures.h"
#include "runtime/object/runtime.h"

#include <gtest/gtest.h>

namespace rt::dw {
namespace {

std::string height_of(const LookupResult& found) {
    return found.definition ? describe_path(*found.definition, "datawindow.header.height") : found.error;
}

TEST(DataWindowObjects, FindsParsesOnceAndListsItsObjects) {
    LibraryList list;
    Library& library = list.add("statdw", {});
    for (const char* file : test::k_fixtures) {
        std::string name(file);
        add_object(library, name.substr(0, name.size() - 3), test::fixture_utf8(file));
    }
    EXPECT_EQ(object_names(library),
              (std::vector<std::string>{"dw_grid_follow_up_list", "dw_form_purchase_main", "dw_graph_category_sums",
                                        "dw_group_owner_plate", "d_graph_object"}));
    LookupResult first = find_object(list, "dw_grid_follow_up_list");
    ASSERT_TRUE(first.definition) << first.error;
    EXPECT_EQ(describe_path(*first.definition, "cp_t.text"), "车牌") << "the UTF-8 file is GBK inside";
    LookupResult again = find_object(list, "DW_GRID_FOLLOW_UP_LIST");
    EXPECT_EQ(again.definition.get(), first.definition.get()) << "parsed once, names ignore case";
    EXPECT_NE(library.own_resource("d_graph_object"), nullptr);
    EXPECT_EQ(library.own_resource("d_graph"), nullptr);

    LookupResult missing = find_object(list, "d_none");
    EXPECT_FALSE(missing.definition);
    EXPECT_NE(missing.error.find("d_none"), std::string::npos);
}

TEST(DataWindowObjects, MalformedTextReportsItsPositionAndAByteOrderMarkIsSkipped) {
    LibraryList list;
    Library& library = list.add("vqmain", {});
    add_object(library, "d_broken", "datawindow(units=0)\ntext(band=header name=t_1 x=)");
    add_object(library, "d_bom", "\xEF\xBB\xBFheader(height=12)");
    ASSERT_TRUE(find_object(list, "d_bom").definition) << find_object(list, "d_bom").error;
    EXPECT_EQ(height_of(find_object(list, "d_bom")), "12");
    LookupResult result = find_object(list, "d_broken");
    EXPECT_FALSE(result.definition);
    EXPECT_EQ(result.error.rfind("d_broken.dw line 2, column 29: ", 0), 0u) << result.error;
    EXPECT_EQ(find_object(list, "d_broken").error, result.error);
}

TEST(LibraryList, SearchesLibrariesInListOrder) {
    LibraryList list;
    Library& host = list.add("host", {});
    Library& system = list.add("vq_Zovuzoderor", {});
    add_object(host, "d_shared", "header(height=10)");
    add_object(system, "d_shared", "header(height=20)");
    add_object(system, "d_own", "header(height=30)");
    EXPECT_EQ(height_of(find_object(list, "d_shared")), "10");
    EXPECT_EQ(height_of(find_object(list, "D_OWN")), "30");
    EXPECT_FALSE(find_object(list, "d_nowhere").definition);
    ASSERT_EQ(list.shadowed().size(), 1u);
    EXPECT_EQ(list.shadowed()[0].kept_in, "host");
    EXPECT_EQ(list.shadowed()[0].shadowed_in, "vq_Zovuzoderor");

    // A source registered again replaces the earlier one.
    EXPECT_EQ(height_of(find_object(list, "d_own")), "30");
    add_object(system, "d_own", "header(height=31)");
    EXPECT_EQ(height_of(find_object(list, "d_own")), "31");
    EXPECT_EQ(object_names(system), (std::vector<std::string>{"d_shared", "d_own"}));
}

// Classes and objects share one list per runtime: a class library list with two libraries that
// hold the same object name serves the first one to the engine, and a runtime made after it in
// the same process starts without the objects the first one registered. Without a runtime an
// engine finds no object by name.
TEST(LibraryList, EachRuntimeServesItsOwnLibrariesFirstLibraryFirst) {
    {
        Runtime runtime;
        runtime.libraries().add("vqmain", [](Library& library) { add_object(library, "d_twice", "header(height=10)"); });
        runtime.libraries().add("statdw", [](Library& library) {
            add_object(library, "d_twice", "header(height=20)");
            add_object(library, "d_later", "header(height=30)");
        });
        Engine engine;
        ASSERT_EQ(engine.set_data_object("D_TWICE"), 1);
        EXPECT_EQ(engine.describe("datawindow.header.height"), "10");
        ASSERT_EQ(engine.set_data_object("d_later"), 1);
        EXPECT_EQ(engine.describe("datawindow.header.height"), "30");
    }
    {
        Runtime runtime;
        EXPECT_EQ(find_object("d_twice").definition, nullptr);
        Engine engine;
        EXPECT_EQ(engine.set_data_object("d_twice"), -1);
        runtime.libraries().add("statdw", [](Library& library) { add_object(library, "d_twice", "header(height=40)"); });
        ASSERT_EQ(engine.set_data_object("d_twice"), 1);
        EXPECT_EQ(engine.describe("datawindow.header.height"), "40") << "not the first runtime's parsed object";
    }
    Engine engine;
    EXPECT_EQ(engine.set_data_object("d_twice"), -1);
}

} // namespace
} // namespace rt::dw
