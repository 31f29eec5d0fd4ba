/*
 * Checks the graph model through its public calls, first directly and then through its properties
 * by name. The direct tests cover numbering and unique names, null and summed data points, display
 * order, and when the change listener is called. The property tests write through dotted paths,
 * read the result back, and compare the defaults of a new model. Each test builds its own model,
 * so tests share no state, but the steps inside a test build on one another and their order
 * matters.
 */
#include "runtime/graph/graph_model.h"
#include "runtime/graph/graph_properties.h"

#include "runtime/test/gbk_printing.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(GraphModel, SeriesAndCategoriesAnswerTheirNumbersAndNamesStayUnique) {
    GraphModel g;
    EXPECT_EQ(g.add_series("金额"), 1);
    EXPECT_EQ(g.add_series("数量"), 2);
    EXPECT_EQ(g.add_series("金额"), 1) << "a repeated name answers the series it names";
    EXPECT_EQ(g.add_series(""), 3) << "the empty name is a name";
    EXPECT_EQ(g.add_series(""), 3);
    EXPECT_EQ(g.series_count(), 3);
    // Categories are numbered apart from series, so the first one gets 1 although three series
    // exist.
    EXPECT_EQ(g.add_category("A"), 1);
    EXPECT_EQ(g.add_category("a"), 2) << "names compare exactly";
    EXPECT_EQ(g.add_category("A"), 1);
    EXPECT_EQ(g.category_count(), 2);

    EXPECT_EQ(test::utf8(g.series_name(2)), test::utf8("数量"));
    // 0 and 4 lie just outside the valid numbers 1 to 3; both give an empty string, the same text
    // that series 3 really has as its name.
    EXPECT_EQ(g.series_name(0), "");
    EXPECT_EQ(g.series_name(4), "");
    EXPECT_EQ(g.category_name(2), "a");
    EXPECT_EQ(g.category_name(-1), "");
    EXPECT_EQ(g.find_series("数量"), 2);
    EXPECT_EQ(g.find_category("B"), 0);
}

// Follows two series over three categories. The totals near the end depend on each add_data call
// before them, including those that add to a point already filled.
TEST(GraphModel, DataPointsHoldNumbersOrNull) {
    GraphModel g;
    g.add_series("Amount");
    g.add_series("Qty");
    // The chart of two merged rows (A, 100, 5) and (B, 50, null), one series per indicator.
    int a = g.add_category("A");
    // The category already exists, so add_data finds it by name and answers its number, 1, without
    // adding another.
    EXPECT_EQ(g.add_data(1, 100, g.category_name(a)), 1);
    EXPECT_EQ(g.add_data(2, 5, g.category_name(a)), 1);
    int b = g.add_category("B");
    EXPECT_EQ(g.add_data(1, 50, g.category_name(b)), 2);
    // A null still makes the point and answers its number, though data() then reports nothing for
    // it.
    EXPECT_EQ(g.add_data(2, std::nullopt, g.category_name(b)), 2);

    EXPECT_EQ(g.data(1, 1), 100);
    EXPECT_EQ(g.data(2, 1), 5);
    EXPECT_EQ(g.data(1, 2), 50);
    EXPECT_FALSE(g.data(2, 2)) << "null stays null";
    // Three ways to name a point that is not there: an unknown series, a point below 1, and a
    // point beyond the values the series holds.
    EXPECT_FALSE(g.data(3, 1));
    EXPECT_FALSE(g.data(1, 0));
    EXPECT_FALSE(g.data(1, 3));

    EXPECT_EQ(g.add_data(3, 1, "A"), -1) << "no such series";
    EXPECT_EQ(g.add_data(0, 1, "A"), -1);
    // Only series 1 grows to three values. Series 2 keeps two, so reading its point 3 falls past
    // the end of its list and gives nothing, although category 3 exists.
    EXPECT_EQ(g.add_data(1, 7, "C"), 3) << "a new category is added";
    EXPECT_EQ(g.category_count(), 3);
    EXPECT_FALSE(g.data(2, 3)) << "the other series has no value there";

    // Two rows charted under one name: the point shows their total; null adds nothing.
    EXPECT_EQ(g.add_data(1, 1.5, "A"), 1);
    EXPECT_EQ(g.data(1, 1), 101.5);
    // Point (2, 2) was null, so the sum starts from 0 and gives 4; the null added next leaves it
    // at 4.
    g.add_data(2, 4, "B");
    EXPECT_EQ(g.data(2, 2), 4);
    g.add_data(2, std::nullopt, "B");
    EXPECT_EQ(g.data(2, 2), 4);

    // Series 1 now holds 101.5, 50 and 7, in all 158.5. These numbers have exact binary forms, so
    // comparing with EXPECT_EQ is sound.
    EXPECT_EQ(g.series_total(1), 101.5 + 50 + 7);
    // Fills the third point of series 2, which makes 5, 4 and -10: the plain total is -1, and the
    // positive total leaves out the -10.
    g.add_data(2, -10, "C");
    EXPECT_EQ(g.series_total(2), 5 + 4 - 10);
    EXPECT_EQ(g.series_positive_total(2), 9);

    g.reset();
    EXPECT_EQ(g.series_count(), 0);
    EXPECT_EQ(g.category_count(), 0);
    EXPECT_FALSE(g.data(1, 1));
    // Numbering starts again at 1 after a reset.
    EXPECT_EQ(g.add_series("new"), 1);
}

// B, C and A get the numbers 1, 2 and 3. Ascending shows A, B, C, which is 3, 1, 2; descending
// shows C, B, A, which is 2, 1, 3. Number 1 still names B at the end.
TEST(GraphModel, SortingOrdersTheDisplayNotTheNumbers) {
    GraphModel g;
    g.add_category("B");
    g.add_category("C");
    g.add_category("A");
    EXPECT_EQ(g.categories_in_display_order(), (std::vector<int>{1, 2, 3}));
    ASSERT_TRUE(g.set_category_sort(2));
    EXPECT_EQ(g.categories_in_display_order(), (std::vector<int>{3, 1, 2}));
    ASSERT_TRUE(g.set_category_sort(3));
    EXPECT_EQ(g.categories_in_display_order(), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(g.category_name(1), "B");
}

TEST(GraphModel, RedrawOffHoldsBackChangeNoticesUntilItComesOn) {
    GraphModel g;
    int notices = 0;
    g.set_change_listener([&] { ++notices; });
    g.set_title("x");
    EXPECT_EQ(notices, 1);
    // The calls up to the next check make five announcements, since add_data announces its new
    // category as well as the value. The label change comes from a sub-object and is held back
    // too.
    g.set_redraw(false);
    g.reset();
    g.add_series("s");
    g.add_data(1, 3, "c");
    g.category_axis().set_label("类别");
    EXPECT_EQ(notices, 1);
    g.set_redraw(true);
    EXPECT_EQ(notices, 2) << "one notice for everything done while off";
    // Switching on again with nothing pending must stay silent.
    g.set_redraw(true);
    EXPECT_EQ(notices, 2);
    // 101 is over the limit of 100, and the setter returns before it announces anything.
    EXPECT_FALSE(g.set_spacing(101));
    EXPECT_EQ(notices, 2) << "a refused value changes nothing";
}

TEST(GraphProperties, ReadAndWriteByName) {
    GraphModel g;
    // One write and what must come of it. A null read_back can stand for "as written" because no
    // accepted row writes a null; it is filled in where the stored type or value differs, as when
    // an int16 14 reads back as an int32 14 or the string "7" as the number 7.
    struct Case {
        const char* path;
        Value value;
        bool accepted;
        Value read_back; // null: as written
    };
    // The rows run in order on one model, so a later row starts from what earlier ones left, and
    // the checks after the loop see the last accepted write to each path.
    const Case cases[] = {
        {"graphtype", Value(std::int32_t{6}), true, {}},
        {"GraphType", Value(std::int16_t{14}), true, Value(std::int32_t{14})},
        {"graphtype", Value(std::int32_t{13}), true, {}},
        {"graphtype", Value(std::int32_t{17}), false, {}},
        {"graphtype", Value(std::int32_t{-1}), false, {}},
        {"graphtype", Value(6.5), false, {}},
        {"graphtype", Value("7"), true, Value(std::int32_t{7})},
        {"graphtype", Value("seven"), false, {}},
        {"graphtype", Value::null(ValueType::Long), false, {}},
        {"title", Value("(None)"), true, {}},
        {"title", Value(std::int32_t{3}), false, {}},
        {"textcolor", Value(std::int32_t{33554432}), true, {}},
        {"textcolor", Value(std::int32_t{-2}), false, {}},
        {"spacing", Value(std::int32_t{100}), true, {}},
        {"spacing", Value(std::int32_t{101}), false, {}},
        {"depth", Value(std::int32_t{100}), true, {}},
        {"legend", Value(std::int32_t{4}), true, {}},
        {"legend", Value(std::int32_t{5}), false, {}},
        {"seriessort", Value(std::int32_t{1}), true, {}},
        {"categorysort", Value(std::int32_t{0}), false, {}},
        {"border", Value(true), true, {}},
        {"border", Value(std::int32_t{0}), true, Value(false)},
        {"border", Value(std::int32_t{2}), false, {}},
        {"borderstyle", Value(std::int32_t{5}), true, {}},
        {"borderstyle", Value(std::int32_t{3}), false, {}},
        {"titledispattr.weight", Value(std::int32_t{700}), true, {}},
        {"TitleDispAttr.FaceName", Value("Arial"), true, {}},
        {"legenddispattr.facename", Value("宋体"), true, {}},
        {"legenddispattr.fontcharset", Value(std::int32_t{134}), true, {}},
        {"legenddispattr.fontcharset", Value(std::int32_t{256}), false, {}},
        {"piedispattr.textsize", Value(std::int32_t{-9}), true, {}},
        {"piedispattr.textsize", Value(std::int32_t{0}), false, {}},
        {"piedispattr.displayexpression",
         Value("if(seriescount > 1, series,string(percentofseries,\"0.00%\"))"),
         true,
         {}},
        {"piedispattr.format", Value("[General]"), true, {}},
        {"piedispattr.backcolor", Value(std::int32_t{536870912}), true, {}},
        {"category.label", Value("品牌"), true, {}},
        {"values.label", Value("值"), true, {}},
        {"series.label", Value("(None)"), true, {}},
        {"category.dispattr.fontfamily", Value(std::int32_t{0}), true, {}},
        {"category.dispattr.fontfamily", Value(std::int32_t{6}), false, {}},
        {"values.labeldispattr.fontpitch", Value(std::int32_t{2}), true, {}},
        {"series.dispattr.displayexpression", Value("series"), true, {}},
        {"nosuch", Value(std::int32_t{1}), false, {}},
        {"titledispattr.nosuch", Value(std::int32_t{1}), false, {}},
        {"category.nosuch.textsize", Value(std::int32_t{1}), false, {}},
        {"category.dispattr", Value(std::int32_t{1}), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Read before the write, so a refused row can be compared with it. For a path that names
        // no property both reads give nothing, and the comparison still holds.
        std::optional<Value> before = g.property(c.path);
        EXPECT_EQ(g.set_property(c.path, c.value), c.accepted);
        if (c.accepted)
            EXPECT_EQ(g.property(c.path), c.read_back.is_null() ? c.value : c.read_back);
        else
            EXPECT_EQ(g.property(c.path), before) << "a refused value leaves the property as it was";
    }
    // The last accepted graphtype row is "7", which is Col3D; the text "seven" and the null after
    // it were refused. In the same way the text size stays at -9 after the refused 0.
    EXPECT_EQ(g.graph_type(), GraphType::Col3D);
    EXPECT_EQ(g.pie_dispattr().text_size(), -9);
    EXPECT_EQ(g.category_axis().label(), "品牌");
    // The bare name of an axis leads to an object, not to a value, so it reads as nothing.
    EXPECT_FALSE(g.property("category"));
}

// Pins the expressions that the model's constructor hands to its text attributes and axes, and the
// starting values those objects set themselves, all read by path from an untouched model.
TEST(GraphProperties, DefaultsOfTheSubObjects) {
    GraphModel g;
    EXPECT_EQ(g.property("title"), Value(""));
    EXPECT_EQ(g.property("category.label"), Value("(None)"));
    EXPECT_EQ(g.property("values.label"), Value("(None)"));
    EXPECT_EQ(g.property("titledispattr.displayexpression"), Value("title"));
    EXPECT_EQ(g.property("legenddispattr.displayexpression"), Value("series"));
    EXPECT_EQ(g.property("category.dispattr.displayexpression"), Value("category"));
    EXPECT_EQ(g.property("category.labeldispattr.displayexpression"), Value("categoryaxislabel"));
    EXPECT_EQ(g.property("values.dispattr.displayexpression"), Value("value"));
    EXPECT_EQ(g.property("series.labeldispattr.displayexpression"), Value("seriesaxislabel"));
    EXPECT_EQ(g.property("values.dispattr.format"), Value("[General]"));
    // This number is color::Transparent, the background each text attribute starts with.
    EXPECT_EQ(g.property("legenddispattr.backcolor"), Value(std::int32_t{536870912}));
    EXPECT_EQ(graph_type_name(GraphType::ColStack3DObj), "colstack3dobjgraph");
    EXPECT_EQ(graph_type_name(GraphType::Pie3D), "pie3d");
    // Each name in the property list must be readable on a new model, so an entry added to the
    // list without a working read fails here, with its name in the message.
    for (const auto& p : graph_properties())
        EXPECT_TRUE(g.property(p.name)) << p.name;
}

} // namespace
} // namespace rt
