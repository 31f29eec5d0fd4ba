// The graph's text expressions in the expression language: the names of the text being drawn,
// string() with a display format, if(), and what an expression that fails gives; the pie labels
// of a one-series and a two-series pie; the graph printed into a job.

#include "runtime/controls/graph_engine.h"
#include "runtime/controls/graph_expressions.h"
#include "runtime/core/convert.h"
#include "runtime/core/format.h"
#include "runtime/graph/graph_layout.h"
#include "runtime/graph/graph_model.h"
#include "runtime/print/print_job.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace rt {
namespace {

using ::testing::Contains;
using ::testing::Not;

// With one series the label is the slice's share, with more it is the series name. The share is
// held as a fraction and the % of the format multiplies it by 100, so 0.2534 reads 25.34%.
constexpr const char* pie_label = "if(seriescount > 1, series,string(percentofseries,\"0.00%\"))";

// One slice of a pie with a single series. Each text field holds a different string, so two names
// bound the wrong way round would show. The share is set by hand and not worked out from the
// value, so a test can change one field alone.
GraphTextContext slice_context() {
    GraphTextContext c;
    c.title = "月报";
    c.series = "金额";
    c.category = "京A1234";
    c.value = Value(1234567.0);
    c.category_axis_label = "车牌";
    c.values_axis_label = "值";
    c.series_axis_label = "(None)";
    c.series_count = 1;
    c.percent_of_series = Value(0.2534);
    return c;
}

TEST(GraphExpressions, NamesFunctionsAndFormatsOfTheLanguage) {
    const auto evaluator = graph_expression_evaluator();
    const GraphTextContext context = slice_context();
    struct Case {
        const char* expression;
        const char* text;
    };
    // The capital in Series checks that names match in any case. The seriescount row yields a
    // number, which string_of turns into text after the evaluation.
    const Case cases[] = {
        {"title", "月报"},
        {"Series", "金额"},
        {"category + ' 号'", "京A1234 号"},
        {"string(value, '#,###')", "1,234,567"},
        {"categoryaxislabel + '/' + valuesaxislabel + '/' + seriesaxislabel", "车牌/值/(None)"},
        {"seriescount", "1"},
        {pie_label, "25.34%"},
        {"if(seriescount > 1, 'many', 'one')", "one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        std::optional<Value> v = evaluator->evaluate(c.expression, context);
        // An ASSERT, because the next check reads the value and must not run without one.
        ASSERT_TRUE(v);
        EXPECT_EQ(string_of(*v), c.text);
    }
    // The same expression text has run above with one series, so its compiled form is used again;
    // the answer must follow the new count and not the earlier result.
    GraphTextContext two = context;
    two.series_count = 2;
    EXPECT_EQ(string_of(*evaluator->evaluate(pie_label, two)), "金额");

    // What cannot be compiled or evaluated gives nothing; the graph then shows its own text.
    EXPECT_FALSE(evaluator->evaluate("no_such_name + 1", context));
    // This text breaks off in the middle of a call, while the one above is well formed but uses a
    // name the schema lacks.
    EXPECT_FALSE(evaluator->evaluate("if(seriescount > ", context));
    EXPECT_FALSE(evaluator->evaluate("value / 0", context));
    GraphTextContext legend = context; // a legend entry has no value
    legend.value = Value();
    // Null is a result here: the optional holds a value, and it is that value which is null.
    EXPECT_TRUE(evaluator->evaluate("value", legend)->is_null());
}

std::vector<std::string> texts_of(const GraphLayout& layout) {
    std::vector<std::string> out;
    for (const GraphText& t : layout.texts)
        out.push_back(t.text);
    return out;
}

TEST(GraphExpressions, PieSlicesShowTheirShareWithOneSeriesAndTheSeriesNameWithMore) {
    GraphEngine graph;
    GraphModel& model = graph.model();
    ASSERT_TRUE(model.set_graph_type(12));
    model.pie_dispattr().set_display_expression(pie_label);
    graph.add_series("金额");
    // Series are numbered from 1 in the order they were added, so this is the first one and 2
    // below is the second.
    graph.add_data(1, Value(1.0), "A");
    graph.add_data(1, Value(1.0), "B");
    graph.add_data(1, Value(2.0), "C");
    const Size size{2903, 1344};
    std::vector<std::string> texts = texts_of(layout_graph(model, size));
    // The values add up to 4, so the shares are 1/4, 1/4 and 2/4.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "25.00%"), 2);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "50.00%"), 1);

    graph.add_series("数量");
    graph.add_data(2, Value(3.0), "A");
    texts = texts_of(layout_graph(model, size));
    EXPECT_THAT(texts, Contains("数量"));
    // This share was on show in the first layout, so its absence shows that the label took the
    // other branch once the model had two series.
    EXPECT_THAT(texts, Not(Contains("50.00%")));
}

TEST(GraphExpressions, TheGraphPrintsIntoAJobAtItsPlace) {
    GraphEngine graph;
    graph.add_series("金额");
    graph.add_data(1, Value(10.0), "A");
    PrintJob job("", a4_portrait());
    graph.print(job, 100, 100, Size{1500, 1000});
    ASSERT_EQ(job.pages().size(), 1u);
    const DisplayList& page = job.pages()[0];
    ASSERT_FALSE(page.is_empty());
    for (const DisplayItem& item : page.items()) {
        // The clip is asserted before it is read. It must lie within the place asked for, from x =
        // 100 to 100 + 1500 = 1600, with 0.01 allowed for rounding.
        ASSERT_TRUE(item.clip);
        EXPECT_GE(item.clip->x, 100 - 0.01);
        EXPECT_LE(item.clip->right(), 1600 + 0.01);
    }
}

} // namespace
} // namespace rt
