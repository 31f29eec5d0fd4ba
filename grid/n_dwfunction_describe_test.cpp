// The describe, syntax, find and layout helpers: attribute lists, heights, one object's syntax
// line among names that begin alike, moving an object between bands, find in any buffer.

#include "grid/n_dwfunction.h"

#include "grid/grid_test_support.h"
#include "runtime/core/convert.h"
#include "runtime/core/text.h"
#include "runtime/dw/object_library.h"

#include <gtest/gtest.h>

namespace {

using grid::test::grid_syntax;

class DwFunctionDescribe : public grid::test::GridFixture {
protected:
    // Called directly, without the shared global. As a member of the derived fixture it is built
    // after the base's runtime and destroyed before it.
    NDwFunction f;
};

TEST_F(DwFunctionDescribe, PosbackFindsTheLastOccurrenceAtOrBeforeTheStart) {
    struct Case {
        const char* text;
        const char* pattern;
        std::int32_t start;
        std::int32_t expected;
    };
    // Positions count from 1, so "ab" stands at 1 and 4 in "abxab". Start 0 searches from the end
    // and gives 4; start 3 rules out 4 and gives 1; start 5 has no room for a match and falls back
    // to 4; start 6 exceeds the length of 5 and gives -1. The "x" at 3 lies after start 2, hence
    // 0.
    const Case cases[] = {
        {"abxab", "ab", 0, 4}, {"abxab", "ab", 3, 1}, {"abxab", "ab", 6, -1}, {"abxab", "ab", 5, 4},
        {"a", "ab", 0, -1},    {"abxab", "zz", 0, 0},  {"abxab", "x", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.pattern + " " + std::to_string(c.start));
        EXPECT_EQ(f.of_posback(c.text, c.pattern, c.start), c.expected);
    }
}

TEST_F(DwFunctionDescribe, AttributeListSplitsAtTabsAndKeepsLaterElements) {
    // Column b has no label, so grid_syntax writes no b_t. The objects are therefore a_t, a and b,
    // three items that overwrite x1 to x3 and leave x4.
    rt::DataStore& ds = store(grid_syntax({{"a", "char(20)", "", "1", "A"}, {"b", "number", "", "1", ""}}));
    std::vector<std::string> list{"x1", "x2", "x3", "x4"};
    EXPECT_EQ(f.of_getdwattriblist(&ds, "datawindow.objects", list), 3);
    EXPECT_EQ(list, (std::vector<std::string>{"a_t", "a", "b", "x4"}));

    // "" is one empty element; a, tab, b with or without the closing tab are two.
    ds.modify("a.tag=''");
    EXPECT_EQ(f.of_getdwattriblist(&ds, "a.tag", list), 1);
    EXPECT_EQ(list[0], "");
    ds.modify("a.tag='p~tq'");
    EXPECT_EQ(f.of_getdwattriblist(&ds, "a.tag", list), 2);
    EXPECT_EQ(list[0], "p");
    EXPECT_EQ(list[1], "q");
    // A closing tab ends the last item and does not open an empty third one.
    ds.modify("a.tag='p~tq~t'");
    EXPECT_EQ(f.of_getdwattriblist(&ds, "a.tag", list), 2);

    std::vector<std::string> untouched{"keep"};
    // No tag was written for b, so the describe has no value to give. That is a count of 0, unlike
    // the empty tag of a above, which counts as one item.
    EXPECT_EQ(f.of_getdwattriblist(&ds, "b.tag", untouched), 0);   // no value
    EXPECT_EQ(f.of_getdwattriblist(&ds, "nothing.x", untouched), -1); // no such object
    EXPECT_EQ(f.of_getdwattriblist(nullptr, "datawindow.objects", untouched), -1);
    EXPECT_EQ(untouched, std::vector<std::string>{"keep"});
}

TEST_F(DwFunctionDescribe, HeightCountsTheDetailOncePerRow) {
    rt::DataStore& ds = store("release 9;\r\ndatawindow(units=0 )\r\nheader(height=100 )\r\nsummary(height=0 )\r\n"
                              "footer(height=20 )\r\ndetail(height=80 )\r\ntable(column=(type=long name=a dbname=\"a\" ) )\r\n");
    // Without rows only the fixed bands count: 100 + 0 + 20 = 120. Three rows add 3 * 80 = 240,
    // giving 360.
    EXPECT_EQ(f.of_getdwheight(&ds), 120);
    for (int i = 0; i < 3; ++i)
        ds.insert_row(0);
    EXPECT_EQ(f.of_getdwheight(&ds), 360);
    EXPECT_EQ(f.of_getdwheight(nullptr), 0);
}

TEST_F(DwFunctionDescribe, ObjectSyntaxIsOnlyTheObjectsOwnLine) {
    // The name id is also the start of id2 and id_t, so a plain search for "name=id" could stop at
    // the wrong object.
    rt::DataStore& ds = store(grid_syntax({{"id", "long", "", "1", "Id"}, {"id2", "long", "", "1", "Id2"}}));
    const std::string syntax = ds.describe("datawindow.syntax");
    for (const char* name : {"id", "ID", "id2", "id_t"}) {
        SCOPED_TRACE(name);
        const std::string line = f.of_getdwobjsyntax(&ds, name);
        ASSERT_GE(line.size(), 3u);
        EXPECT_EQ(line.front(), '\n');
        EXPECT_EQ(line.back(), '\r');
        // The first carriage return is also the last character, which rules out a second line.
        EXPECT_EQ(line.find('\r'), line.size() - 1); // one line only
        // The blank after the name is what tells id from id2. The name is lowered because "ID" has
        // to find the object written as id.
        EXPECT_NE(line.find("name=" + rt::lower(name) + " "), std::string::npos);
        EXPECT_NE(syntax.find(line), std::string::npos); // in the syntax's own case
    }
    EXPECT_EQ(f.of_getdwobjsyntax(&ds, "nothing"), "");
    EXPECT_EQ(f.of_getdwobjsyntax(nullptr, "id"), "");
}

TEST_F(DwFunctionDescribe, MoveObjectRecreatesItAtTheTopOfTheNewBand) {
    rt::DataStore& ds = store(grid_syntax({{"a", "char(20)", "", "1", "A"}, {"b", "char(20)", "", "1", "B"}}));
    // The band is given as "Detail" while describe answers "detail", so the comparison must ignore
    // case. The y of 4 from grid_syntax shows that the object was not re-created.
    EXPECT_EQ(f.of_movedwobject(&ds, "a", "Detail"), 0); // already there
    EXPECT_EQ(ds.describe("a.y"), "4");
    EXPECT_EQ(f.of_movedwobject(&ds, "nothing", "header"), -1);
    EXPECT_EQ(f.of_movedwobject(nullptr, "a", "header"), -1);

    // Only band and y change; x keeps its 0. The checks on b and a_t make sure that neither the
    // neighbour nor the header text with the similar name moved along.
    EXPECT_EQ(f.of_movedwobject(&ds, "a", "footer"), 1);
    EXPECT_EQ(ds.describe("a.band"), "footer");
    EXPECT_EQ(ds.describe("a.y"), "1");
    EXPECT_EQ(ds.describe("a.x"), "0");
    EXPECT_EQ(ds.describe("b.band"), "detail");
    EXPECT_EQ(ds.describe("a_t.band"), "header");
}

TEST_F(DwFunctionDescribe, FindSearchesTheChosenBuffer) {
    rt::DataStore& ds = store(grid_syntax({{"a", "char(20)", "", "1", "A"}}));
    for (const char* v : {"p", "q", "r", "s", "t"}) {
        const long row = ds.insert_row(0);
        ds.set_item(row, "a", rt::Value(v));
    }
    EXPECT_EQ(f.of_find(ds, "a = 'r'", 1, 5, rt::dw::Buffer::Primary), 3);
    EXPECT_EQ(f.of_find(ds, "a = 'r'", 1, 5, rt::dw::Buffer::Delete), 0); // empty buffer
    // Deleted in the order s, q, r: r is the third deleted row.
    ds.delete_row(4);
    // Row numbers close up after each deletion: with s gone, row 2 is q; with q gone too, row 2 is
    // r.
    ds.delete_row(2);
    ds.delete_row(2);
    ASSERT_EQ(ds.deleted_count(), 0); // rows never saved are discarded, not kept
    // Rows that were saved go to the delete buffer.
    ds.reset();
    for (const char* v : {"p", "q", "r", "s", "t"}) {
        const long row = ds.insert_row(0);
        ds.set_item(row, "a", rt::Value(v));
    }
    // Marks the five rows as saved, so that the same three deletions now fill the delete buffer
    // instead of discarding the rows.
    ds.reset_update();
    ds.delete_row(4);
    ds.delete_row(2);
    ds.delete_row(2);
    ASSERT_EQ(ds.deleted_count(), 3);
    // The answer is the position within the delete buffer, 3 for r, and not the row r had in the
    // primary buffer.
    EXPECT_EQ(f.of_find(ds, "a = 'r'", 1, 3, rt::dw::Buffer::Delete), 3);
    EXPECT_EQ(f.of_find(ds, "a = 'r'", 1, 2, rt::dw::Buffer::Primary), 0);
    // Moves t out of the primary buffer, where p and t were left, and makes it row 1 of the filter
    // buffer.
    ds.set_filter("a <> 't'");
    ds.filter();
    EXPECT_EQ(f.of_find(ds, "a = 't'", 1, 1, rt::dw::Buffer::Filter), 1);
    // The value 7 stands for a buffer that does not exist. The expression would match p in the
    // primary buffer, so -1 also shows that the search does not fall back to it.
    EXPECT_EQ(f.of_find(ds, "a = 'p'", 1, 5, static_cast<rt::dw::Buffer>(7)), -1);
    // The caller's rows stay where they were.
    EXPECT_EQ(ds.row_count(), 1);
    // One primary, three deleted and one filtered row make up the five inserted, so the searches
    // in the other buffers neither lost nor moved a row.
    EXPECT_EQ(ds.deleted_count(), 3);
    EXPECT_EQ(ds.filtered_count(), 1);
}

TEST_F(DwFunctionDescribe, SelectAndSortOfAnObjectByName) {
    std::string syntax = grid_syntax({{"a", "char(20)", "", "1", "A"}});
    // Cuts the syntax just before the parenthesis that closes table( and inserts the SELECT and
    // the sort there, since both belong to the table section. The cut relies on a text object
    // following directly, so the column needs its label "A".
    const std::string with_sql =
        syntax.substr(0, syntax.find(")\r\ntext(")) + " retrieve=\"SELECT a FROM t\" sort=\"a A\" " +
        syntax.substr(syntax.find(")\r\ntext("));
    // Added with an empty registration function; the two objects are put into the library
    // directly, which lets the lookups by name find them.
    rt::Library& library = rt::libraries().add("statdw_describe_tests", {});
    rt::dw::add_object(library, "d_sql", with_sql);
    rt::dw::add_object(library, "d_plain", syntax);
    EXPECT_EQ(f.of_getdwselectsql("d_sql"), "SELECT a FROM t");
    EXPECT_EQ(f.of_getdwsort("d_sql"), "a A");
    EXPECT_EQ(f.of_getdwselectsql("d_plain"), "");
    EXPECT_EQ(f.of_getdwsort("d_plain"), "");
    // An object that no library holds gives the same "" as one without a SELECT, so a caller
    // cannot tell the two apart.
    EXPECT_EQ(f.of_getdwselectsql("d_nothing"), "");
    EXPECT_EQ(f.of_getdwsort("d_nothing"), "");

    rt::DataStore& ds = store(with_sql);
    EXPECT_EQ(f.of_getdwselectsql(ds), "SELECT a FROM t");
    EXPECT_EQ(f.of_getdwselectsql(store(syntax)), "");
}

TEST_F(DwFunctionDescribe, ItemValueIsTheDisplayTextWhateverTheCaseOfTheName) {
    std::string syntax = grid_syntax({{"kind", "char(4)", "", "1", "K"}});
    const std::string column_line = "name=kind dbname=\"kind\" )";
    // The code table goes into the column's table entry as pairs of display text, tab and stored
    // value, each closed by a slash: the stored b is shown as Bus.
    syntax.replace(syntax.find(column_line), column_line.size(), "name=kind dbname=\"kind\" values=\"Car\tc/Bus\tb/\" )");
    const std::string object_line = "name=kind visible=";
    // Gives the column object a drop-down list style, so that its display text comes from the code
    // table. The search text fits only while the column has no tag, because grid_syntax writes a
    // tag between name and visible.
    syntax.replace(syntax.find(object_line), object_line.size(), "name=kind ddlb.limit=0 visible=");
    rt::DataStore& ds = store(syntax);
    ds.insert_row(0);
    ds.set_item(1, "kind", rt::Value("b"));
    EXPECT_EQ(f.of_getitemvalue(ds, 1, "kind"), "Bus");
    EXPECT_EQ(f.of_getitemvalue(ds, 1, "KIND"), "Bus");
    EXPECT_EQ(f.of_getitemvalue(ds, 1, "nothing"), "!");
}

TEST_F(DwFunctionDescribe, RestoreRowPutsTheOriginalValuesBack) {
    rt::DataStore& ds = store(grid_syntax({{"a", "char(20)", "", "1", "A"}, {"b", "number", "", "1", "B"}}));
    ds.insert_row(0);
    ds.set_item(1, "a", rt::Value("old"));
    ds.set_item(1, "b", rt::Value(1.0));
    // Makes "old" and 1 the original values. The two changes after it alter only the current
    // values, which is the difference the restore has to undo.
    ds.reset_update();
    ds.set_item(1, "a", rt::Value("new"));
    ds.set_item(1, "b", rt::Value(2.0));
    f.of_restoredwrow(ds, 1);
    EXPECT_EQ(ds.item(1, "a"), rt::Value("old"));
    EXPECT_EQ(rt::to_double(ds.item(1, "b")), 1.0);
    // Column 0 asks for the status of the row as a whole, so the row would no longer count as
    // changed in an update.
    EXPECT_EQ(ds.item_status(1, 0), rt::dw::ItemStatus::NotModified);
}

} // namespace
