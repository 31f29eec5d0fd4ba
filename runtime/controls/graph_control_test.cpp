// The graph control as the graph wizard uses it: the data functions with their numbering, the
// properties by name and by dotted path, and a click on a data point answered by ObjectAtPointer
// and GetData in the clicked event.

#include "runtime/controls/controls_test_support.h"
#include "runtime/controls/graph_control.h"
#include "runtime/core/convert.h"
#include "runtime/core/format.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"

#include <gmock/gmock.h>

namespace {

using rt::test::script;
using ::testing::ElementsAre;

// Drives a graph control placed in a window: the tests call its data and property functions
// directly and send clicks through the driver. A click reaches the window's handler, which asks
// the control what lies under the pointer, reads that point's value and writes one line to the
// script log. The click test compares that log with the lines it expects, in the order of the
// clicks. The window class has to be registered, with its event, before the window is opened.
class w_chart : public rt::Window {
public:
    w_chart() {
        gr_graph = &rt::add_control<rt::GraphControl>(*this, "gr_graph");
        gr_graph->move(14, 28);
        gr_graph->resize(2903, 1344);
    }
    // A click that hits no data point leaves both numbers at 0, and data(0, 0) then answers null,
    // which is logged as the word null. A hit on the third point of series 1, holding -20, gives
    // "clicked 1/3 -20".
    void gr_graph_clicked() {
        int series = 0;
        int point = 0;
        gr_graph->object_at_pointer(series, point);
        const rt::Value value = gr_graph->data(series, point, 1);
        script().log.push_back("clicked " + std::to_string(series) + "/" + std::to_string(point) + " " +
                               (value.is_null() ? std::string("null") : rt::string_of(value)));
    }
    rt::GraphControl* gr_graph;
};

class GraphControlTest : public rt::test::ControlsTest {
protected:
    GraphControlTest() {
        // The event name begins with the name given to add_control, which ties the handler to that
        // control.
        classes([](rt::Library& lib) {
            lib.add_class<w_chart>("w_chart", "window").event("gr_graph.clicked", &w_chart::gr_graph_clicked);
        });
        rt::open("w_chart");
        // Points at the control that the open window made, so direct calls and clicks act on the
        // same graph.
        gr = rt::window_instance_as<w_chart>("w_chart")->gr_graph;
    }
    rt::GraphControl* gr{nullptr};
};

TEST_F(GraphControlTest, SeriesCategoriesAndDataAreNumberedInTheOrderAdded) {
    EXPECT_EQ(gr->add_series("收入"), 1);
    EXPECT_EQ(gr->add_series("支出"), 2);
    EXPECT_EQ(gr->add_series("收入"), 1) << "a name already there adds nothing";
    EXPECT_EQ(gr->add_category("一月"), 1);
    EXPECT_EQ(gr->add_data(1, rt::Value(1234567.0), "一月"), 1);
    // The number returned is the point's place among the categories, not the count of points in
    // the series: this first value of series 2 answers 2, and the one added after it for the first
    // category answers 1.
    EXPECT_EQ(gr->add_data(2, rt::Value(std::int32_t{300}), "二月"), 2) << "a new category comes with its data";
    EXPECT_EQ(gr->add_data(2, rt::Value::null(rt::ValueType::Double), "一月"), 1);
    EXPECT_EQ(gr->add_data(3, rt::Value(1.0), "一月"), -1) << "no series 3";
    EXPECT_EQ(gr->add_data(1, rt::Value("12"), "一月"), -1) << "a text is no value";

    EXPECT_EQ(gr->series_count(), 2);
    EXPECT_EQ(gr->category_count(), 2);
    EXPECT_EQ(gr->series_name(2), "支出");
    EXPECT_EQ(gr->category_name(2), "二月");
    EXPECT_EQ(gr->series_name(9), "");
    EXPECT_EQ(rt::to_double(gr->data(1, 1, 1)), 1234567.0);
    EXPECT_EQ(rt::to_double(gr->data(2, 2)), 300.0);
    // Four ways to have no value: a null that was stored, a category for which series 1 got
    // nothing, the zeros of a miss, and a series that does not exist.
    for (auto [series, point] : {std::pair{2, 1}, std::pair{1, 2}, std::pair{0, 0}, std::pair{5, 1}}) {
        SCOPED_TRACE(std::to_string(series) + "/" + std::to_string(point));
        const rt::Value v = gr->data(series, point);
        EXPECT_TRUE(v.is_null());
        EXPECT_EQ(v.type(), rt::ValueType::Double);
    }

    EXPECT_EQ(gr->reset(), 1);
    EXPECT_EQ(gr->series_count(), 0);
    EXPECT_EQ(gr->category_count(), 0);
}

TEST_F(GraphControlTest, PropertiesAreReachedByNameAndByDottedPath) {
    struct Case {
        const char* name;
        rt::Value value;
    };
    // Names are matched without regard to case, as Title here and CATEGORY.Label below show.
    const Case cases[] = {
        {"graphtype", rt::Value(std::int32_t{6})}, {"Title", rt::Value("月报")},
        {"textcolor", rt::Value(std::int32_t{33554432})}, {"spacing", rt::Value(std::int32_t{100})},
        {"depth", rt::Value(std::int32_t{100})},      {"legend", rt::Value(std::int32_t{4})},
        {"seriessort", rt::Value(std::int32_t{1})},   {"categorysort", rt::Value(std::int32_t{1})},
        {"border", rt::Value(true)},                  {"borderstyle", rt::Value(std::int32_t{5})},
        {"focusrectangle", rt::Value(false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(rt::set_property(*gr, c.name, c.value));
        // Compared as text, so one check serves numbers, strings and booleans.
        EXPECT_EQ(rt::string_of(rt::get_property(*gr, c.name)), rt::string_of(c.value));
    }
    EXPECT_FALSE(rt::set_property(*gr, "graphtype", rt::Value(std::int32_t{17})));
    EXPECT_FALSE(rt::set_property(*gr, "borderstyle", rt::Value(std::int32_t{3})));
    EXPECT_EQ(rt::to_long(rt::get_property(*gr, "graphtype")), 6) << "a refused value changes nothing";
    EXPECT_EQ(rt::to_long(rt::get_property(*gr, "width")), 2903) << "the control's own properties stay";

    EXPECT_TRUE(gr->set_graph_property("category.label", rt::Value("车牌")));
    EXPECT_TRUE(gr->set_graph_property("values.label", rt::Value("值")));
    EXPECT_TRUE(gr->set_graph_property("piedispattr.textsize", rt::Value(std::int32_t{-9})));
    EXPECT_TRUE(gr->set_graph_property("titledispattr.weight", rt::Value(std::int32_t{700})));
    EXPECT_EQ(gr->graph_property("CATEGORY.Label")->as_string(), "车牌");
    EXPECT_EQ(rt::to_long(*gr->graph_property("piedispattr.textsize")), -9);
    // Not set by this test, so this is the label the graph starts with.
    EXPECT_EQ(gr->graph_property("series.label")->as_string(), "(None)");
    EXPECT_FALSE(gr->graph_property("nothing.label"));
    EXPECT_FALSE(gr->set_graph_property("legenddispattr.weight", rt::Value(std::int32_t{0})));
}

TEST_F(GraphControlTest, AClickOnADataPointIsAnsweredByObjectAtPointerAndGetData) {
    // The values go to categories A to D in turn, which makes them points 1 to 4. A large value, a
    // zero, a negative and a small one have to be hit alike.
    gr->set_redraw(false);
    gr->add_series("金额");
    gr->add_data(1, rt::Value(1234567.0), "A");
    gr->add_data(1, rt::Value(0.0), "B");
    gr->add_data(1, rt::Value(-20.0), "C");
    gr->add_data(1, rt::Value(300.0), "D");
    gr->set_redraw(true);

    driver.click_data_point(*gr, 1, 1);
    driver.click_data_point(*gr, 1, 3);
    driver.click_data_point(*gr, 1, 4);
    driver.click_data_point(*gr, 1, 2); // a zero value is still a point to hit
    driver.click_at(*gr, 5, 5);         // the corner: the graph itself
    EXPECT_THAT(script().log, ElementsAre("clicked 1/1 1234567", "clicked 1/3 -20", "clicked 1/4 300", "clicked 1/2 0",
                                          "clicked 0/0 null"));
    EXPECT_THROW(driver.click_data_point(*gr, 2, 1), rt::DriverError) << "there is no second series";

    // Each series in its own row of a 3-D column graph: the same points answer again.
    EXPECT_TRUE(rt::set_property(*gr, "graphtype", rt::Value(std::int32_t{7})));
    // Cleared so that the next comparison sees just the click made after the type change; the data
    // stay as they were, so point 4 still holds 300.
    script().log.clear();
    driver.click_data_point(*gr, 1, 4);
    EXPECT_THAT(script().log, ElementsAre("clicked 1/4 300"));
}

} // namespace
