// The DataWindow-object library: objects registered from their UTF-8 source, found by name in
// library-list order, parsed once, listed in registration order.

#include "runtime/dw/describe.h"
#include "runtime/dw/object_library.h"
#include "runtime/dw/testdata/fixtures.h"

#include <gtest/gtest.h>

namespace rt::dw {
namespace {

// Exercises the registry from registration to lookup, reading results back through describe_path
// to see which text was really parsed. The first test feeds fixture files and compares definition
// pointers to prove caching. The others use one-line sources whose header heights differ, so the
// number returned tells which library or which registration answered.
TEST(ObjectLibrary, FindsParsesOnceAndListsItsObjects) {
    ObjectLibrary library("statdw");
    for (const char* file : test::k_fixtures) {
        std::string name(file);
        // Cuts the three characters of ".dw", since objects are registered without the extension.
        library.add_source(name.substr(0, name.size() - 3), test::fixture_utf8(file));
    }
    EXPECT_EQ(library.object_names(),
              (std::vector<std::string>{"dw_grid_follow_up_list", "dw_form_purchase_main", "dw_graph_category_sums",
                                        "dw_group_owner_plate", "d_graph_object"}));
    LookupResult first = library.find("dw_grid_follow_up_list");
    // ASSERT rather than EXPECT, because the next line dereferences the definition.
    ASSERT_TRUE(first.definition) << first.error;
    EXPECT_EQ(describe_path(*first.definition, "cp_t.text"), "车牌") << "the UTF-8 file is GBK inside";
    LookupResult again = library.find("DW_GRID_FOLLOW_UP_LIST");
    // Comparing addresses, not contents, shows that the second lookup did not build another
    // definition.
    EXPECT_EQ(again.definition.get(), first.definition.get()) << "parsed once, names ignore case";
    EXPECT_TRUE(library.contains("d_graph_object"));
    // A mere prefix of the registered "d_graph_object" must not match.
    EXPECT_FALSE(library.contains("d_graph"));

    LookupResult missing = library.find("d_none");
    EXPECT_FALSE(missing.definition);
    EXPECT_NE(missing.error.find("d_none"), std::string::npos);
}

TEST(ObjectLibrary, MalformedTextReportsItsPositionAndAByteOrderMarkIsSkipped) {
    ObjectLibrary library("vqmain");
    library.add_source("d_broken", "datawindow(units=0)\ntext(band=header name=t_1 x=)");
    // The \xBF escape ends at the h; a text starting with a hex digit such as d would be swallowed
    // by it and need a split literal.
    library.add_source("d_bom", "\xEF\xBB\xBFheader(height=12)");
    ASSERT_TRUE(library.find("d_bom").definition) << library.find("d_bom").error;
    EXPECT_EQ(describe_path(*library.find("d_bom").definition, "datawindow.header.height"), "12");
    LookupResult result = library.find("d_broken");
    EXPECT_FALSE(result.definition);
    // rfind at position 0 tests for a prefix, leaving the parser's wording free. Column 29 of the
    // second line is the closing parenthesis, where the value of x should stand.
    EXPECT_EQ(result.error.rfind("d_broken.dw line 2, column 29: ", 0), 0u) << result.error;
    // The source text is gone by now, so this error comes from the entry.
    EXPECT_EQ(library.find("d_broken").error, result.error);
}

TEST(LibraryList, SearchesLibrariesInListOrder) {
    LibraryList list;
    ObjectLibrary& host = list.add_library("host");
    ObjectLibrary& system = list.add_library("vq_Zovuzoderor");
    host.add_source("d_shared", "header(height=10)");
    system.add_source("d_shared", "header(height=20)");
    system.add_source("d_own", "header(height=30)");
    // Both libraries hold d_shared; host was added first, so its 10 hides the 20.
    EXPECT_EQ(describe_path(*list.find("d_shared").definition, "datawindow.header.height"), "10");
    EXPECT_EQ(describe_path(*list.find("D_OWN").definition, "datawindow.header.height"), "30");
    EXPECT_FALSE(list.find("d_nowhere").definition);
    EXPECT_TRUE(list.contains("d_own"));
    EXPECT_EQ(list.library("VQ_ZOVUZODEROR"), &system);
    EXPECT_EQ(list.library("statdw"), nullptr);

    // A source registered again replaces the earlier one.
    system.add_source("d_own", "header(height=31)");
    // d_own was already parsed as 30 above, so 31 shows that replacing also drops the kept
    // definition.
    EXPECT_EQ(describe_path(*list.find("d_own").definition, "datawindow.header.height"), "31");
    // The replaced object is listed once, in its old position.
    EXPECT_EQ(system.object_names(), (std::vector<std::string>{"d_shared", "d_own"}));
}

} // namespace
} // namespace rt::dw
