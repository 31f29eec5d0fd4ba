/*
 * Builds small graph models, lays them out and checks what lies at computed points, which texts
 * appear and what gets painted. Most tests fill a GraphModel, call layout_graph and turn a
 * category slot and value, or an angle on a pie, back into a control point for hit_test. Those
 * points are derived from the layout's own plot, scale and slice bounds, so few coordinates are
 * fixed. The text tests follow labels through an evaluator, plain names, formats and fallbacks,
 * and the drawing tests record into a DisplayList. A layout is a snapshot of its model, so a test
 * that changes the model has to lay it out again.
 */
#include "runtime/graph/graph_layout.h"
#include "runtime/graph/graph_text.h"

#include "runtime/core/format.h"
#include "runtime/paint/display_list.h"
#include "runtime/test/gbk_printing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>

namespace rt {
namespace {

const Size control{2903, 1344};

// A graph of `type` with one series per row of `values` ("s1", "s2", ...) over the categories
// "c1", "c2", ...; NAN stands for a null value.
void fill(GraphModel& g, GraphType type, const std::vector<std::vector<double>>& values) {
    // The model must not have series yet: the rows' data is added under series numbers counted
    // from 1, which match only when the first add_series here creates series 1.
    g.set_graph_type(static_cast<int>(type));
    for (std::size_t s = 0; s < values.size(); ++s) {
        g.add_series("s" + std::to_string(s + 1));
        for (std::size_t k = 0; k < values[s].size(); ++k) {
            double v = values[s][k];
            // Each row names its categories from "c1" again, so the k-th values of all series meet
            // in one category. A null is still added, which keeps the later values at their own
            // category numbers.
            g.add_data(static_cast<int>(s) + 1, std::isnan(v) ? std::nullopt : std::optional<double>(v),
                       "c" + std::to_string(k + 1));
        }
    }
}

// Position of value v along the value axis, by linear interpolation between the ends of the scale.
// On a scale of 0 to 30, v = 15 gives f = 0.5, the middle of the plot. Columns measure from the
// bottom because y grows downwards. The scale must not be empty, or this divides by zero.
double value_pos(const GraphLayout& l, double v, bool across) {
    double f = (v - l.scale_min) / (l.scale_max - l.scale_min);
    return across ? l.plot.x + f * l.plot.width : l.plot.bottom() - f * l.plot.height;
}

// The point at `along` (0..1 of category slot k, 1-based) and value v of a bar or column chart.
Point at(const GraphLayout& l, int k, int categories, double along, double v, bool across) {
    // Slots share the plot evenly, so with 2 categories, k = 2 and along = 0.5 the point lies 1.5
    // slots from the plot's start. The result is on the front plane of the plot; a 3-D test that
    // aims at a row further back has to add the shift itself.
    double slot = (across ? l.plot.height : l.plot.width) / categories;
    double c = (across ? l.plot.y : l.plot.x) + slot * (k - 1 + along);
    double w = value_pos(l, v, across);
    return across ? Point{w, c} : Point{c, w};
}

} // namespace

// GoogleTest finds this through argument-dependent lookup, which searches the namespace of
// GraphHit but not an unnamed namespace inside it. That is why the unnamed namespace is closed
// before it and opened again after it.
void PrintTo(const GraphHit& hit, std::ostream* out) {
    // Indexed by the enum's value, so the order must follow GraphHitKind.
    static const char* const kinds[] = {"data", "series", "category", "title", "legend", "graph"};
    *out << kinds[static_cast<int>(hit.kind)] << "(" << hit.series << ", " << hit.point << ")";
}

namespace {

// Returns an optional so that it compares directly with the result of hit_test; an empty result
// then counts as a mismatch instead of being dereferenced.
std::optional<GraphHit> data_hit(int series, int point) {
    return GraphHit{GraphHitKind::Data, series, point};
}

// Outside the control counts as no data too.
bool is_data(const std::optional<GraphHit>& hit) {
    return hit && hit->kind == GraphHitKind::Data;
}

// The values 10, 30 and 20 put the scale at 0 to 30, so the tallest column fills the plot. Each
// column is probed at half its height and just under its top.
TEST(GraphLayout, ColumnsAnswerTheirSeriesAndPoint) {
    GraphModel g;
    fill(g, GraphType::Col, {{10, 30, 20}});
    GraphLayout l = layout_graph(g, control);
    EXPECT_EQ(l.scale_min, 0);
    EXPECT_EQ(l.scale_max, 30);
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        double v = *g.data(1, k);
        EXPECT_EQ(l.hit_test(at(l, k, 3, 0.5, v / 2, false)), data_hit(1, k));
        EXPECT_EQ(l.hit_test(at(l, k, 3, 0.5, v * 0.98, false)), data_hit(1, k));
        // Above the column, and in the gap between categories, lies no data point.
        EXPECT_FALSE(is_data(l.hit_test(at(l, k, 3, 0.5, v + 2, false))));
        // The arrow needs a result to be present, which holds because the point is inside the
        // control. It must be the plain graph, so a text or legend entry in the gap would fail
        // here too.
        EXPECT_EQ(l.hit_test(at(l, k, 3, 0.05, v / 2, false))->kind, GraphHitKind::Graph);
    }
    EXPECT_EQ(l.hit_test({1, 1}), GraphHit{GraphHitKind::Graph});
    EXPECT_FALSE(l.hit_test({-1, 10}));
    EXPECT_FALSE(l.hit_test({10, control.height + 1}));
}

TEST(GraphLayout, ClusteredBarsAndColumnsOfEveryKind) {
    // Two series side by side in each category: with a spacing of 100 each bar is a third of its
    // category's slot, so the series' centres lie at 1/3 and 2/3 of it.
    const std::vector<std::vector<double>> values{{10, 20}, {15, 5}};
    // One loop covers flat and solid columns and bars; the flag across swaps the axes in the
    // helper, so the same slots and values serve for all four.
    for (GraphType type : {GraphType::Col, GraphType::Col3DObj, GraphType::Bar, GraphType::Bar3DObj}) {
        SCOPED_TRACE(std::string(graph_type_name(type)));
        GraphModel g;
        fill(g, type, values);
        GraphLayout l = layout_graph(g, control);
        bool across = is_bar_graph(type);
        for (int s = 1; s <= 2; ++s) {
            for (int k = 1; k <= 2; ++k) {
                double v = values[s - 1][k - 1];
                // s / 3.0 gives the centres named above: 0.33 of the slot for series 1 and 0.67
                // for series 2.
                EXPECT_EQ(l.hit_test(at(l, k, 2, s / 3.0, v / 2, across)), data_hit(s, k)) << s << "," << k;
            }
        }
        // The bars of one category touch; between categories lies a gap, less the depth faces
        // that reach into it from the left (columns) or from below (bars).
        EXPECT_EQ(l.hit_test(at(l, 2, 2, 0.49, 4, across)), data_hit(1, 2));
        // Bars fill 1/6 to 5/6 of a slot. Column depth runs to the right, so the gap is probed at
        // its right end, 0.1 into category 2. Bar depth runs upwards from category 2, so the gap
        // is probed at its upper end, 0.95 into category 1.
        EXPECT_FALSE(
            is_data(l.hit_test(across ? at(l, 1, 2, 0.95, 4, across) : at(l, 2, 2, 0.1, 4, across))));
        EXPECT_EQ(l.walls.empty(), !is_3d_graph(type));
    }
}

TEST(GraphLayout, StackedSegmentsSumUpAndNegativesGoBelowZero) {
    for (GraphType type :
         {GraphType::ColStack, GraphType::ColStack3DObj, GraphType::BarStack, GraphType::BarStack3DObj}) {
        SCOPED_TRACE(std::string(graph_type_name(type)));
        bool across = is_bar_graph(type);
        GraphModel g;
        fill(g, type, {{10, 10}, {20, -5}, {30, 20}});
        GraphLayout l = layout_graph(g, control);
        EXPECT_EQ(l.scale_max, 60) << "the tallest stack is 10 + 20 + 30";
        EXPECT_LT(l.scale_min, 0);
        // The first stack runs 0 to 10, 10 to 30 and 30 to 60, so 5, 15 and 45 fall into series 1,
        // 2 and 3, and 59 lies just under the top.
        EXPECT_EQ(l.hit_test(at(l, 1, 2, 0.5, 5, across)), data_hit(1, 1));
        EXPECT_EQ(l.hit_test(at(l, 1, 2, 0.5, 15, across)), data_hit(2, 1));
        EXPECT_EQ(l.hit_test(at(l, 1, 2, 0.5, 45, across)), data_hit(3, 1));
        EXPECT_EQ(l.hit_test(at(l, 1, 2, 0.5, 59, across)), data_hit(3, 1));
        // Second category: 10, then 20 on top of it (30 in all); the -5 hangs below zero.
        EXPECT_EQ(l.hit_test(at(l, 2, 2, 0.5, 25, across)), data_hit(3, 2));
        EXPECT_EQ(l.hit_test(at(l, 2, 2, 0.5, -2.5, across)), data_hit(2, 2));
        EXPECT_FALSE(is_data(l.hit_test(at(l, 2, 2, 0.5, 50, across))));
    }
}

// The kinds with a series axis: the 40 of series 2 stands behind the 10 of series 1 in the same
// category, so the front one hides its lower part.
TEST(GraphLayout, SeriesRowsStandOneBehindTheOther) {
    for (GraphType type : {GraphType::Col3D, GraphType::Bar3D}) {
        SCOPED_TRACE(std::string(graph_type_name(type)));
        bool across = is_bar_graph(type);
        GraphModel g;
        g.set_depth(100);
        fill(g, type, {{10}, {40}});
        GraphLayout l = layout_graph(g, control);
        ASSERT_GT(l.depth_x, 0);
        EXPECT_EQ(l.hit_test(at(l, 1, 1, 0.5, 5, across)), data_hit(1, 1))
            << "the first series stands in front";
        // The second row lies one row's depth back; its part above the first series is its own.
        double row_x = l.depth_x / 2, row_y = l.depth_y / 2;
        // Value 30 is above the front bar's 10 and below the rear bar's 40. The helper gives the
        // point on the front plane; with two rows sharing the depth, half of it, to the right and
        // up, moves the point to the second row.
        Point behind = at(l, 1, 1, 0.5, 30, across);
        EXPECT_EQ(l.hit_test({behind.x + row_x, behind.y - row_y}), data_hit(2, 1));
        std::vector<std::string> texts;
        for (const GraphText& t : l.texts)
            texts.push_back(t.text);
        EXPECT_NE(std::find(texts.begin(), texts.end(), "s2"), texts.end())
            << "series names along the series axis";
    }
}

struct PieGeometry {
    Point centre;
    double rx;
    double ry;
};

// Centre and radii of a series' pie, taken from its first slice. Any slice would do, because a
// slice's rectangle bounds the whole ellipse and not just its own sector.
PieGeometry pie_of(const GraphLayout& l, int series) {
    for (const GraphShape& shape : l.shapes) {
        if (shape.series != series)
            continue;
        for (const ShapePart& part : shape.parts) {
            if (part.kind == PartKind::Slice)
                return {part.rect.center(), part.rect.width / 2, part.rect.height / 2};
        }
    }
    // A non-fatal failure, because the fatal assertions need a function that returns void. The
    // caller goes on with a zero-sized pie.
    ADD_FAILURE() << "no pie for series " << series;
    return {};
}

// Angles run counter-clockwise from three o'clock, so 90 is twelve o'clock and -45 lies between
// three and six; the sine is subtracted because y grows downwards. The radii scale x and y
// separately, so 45 stays the middle of the first quarter on a flattened pie too. A radius of 1 is
// the rim.
Point on_pie(const PieGeometry& p, double degrees, double radius) {
    double a = degrees * std::numbers::pi / 180;
    return {p.centre.x + p.rx * radius * std::cos(a), p.centre.y - p.ry * radius * std::sin(a)};
}

TEST(GraphLayout, PieSlicesAnswerByAngleFromTwelveOClockClockwise) {
    for (GraphType type : {GraphType::Pie, GraphType::Pie3D}) {
        SCOPED_TRACE(std::string(graph_type_name(type)));
        GraphModel g;
        fill(g, type, {{25, 0, 25, -5, NAN, 50}});
        GraphLayout l = layout_graph(g, control);
        PieGeometry pie = pie_of(l, 1);
        // 25 of 100 from 12 to 3 o'clock, then 25 to 6 o'clock, then 50 round to 12 again; zero,
        // negative and null values get no slice.
        EXPECT_EQ(l.hit_test(on_pie(pie, 45, 0.5)), data_hit(1, 1));
        EXPECT_EQ(l.hit_test(on_pie(pie, -45, 0.5)), data_hit(1, 3));
        // 91 and 89 degrees lie on either side of twelve o'clock, where the last slice ends and
        // the first begins. Point 6 keeps its category number although three values before it have
        // no slice.
        EXPECT_EQ(l.hit_test(on_pie(pie, 180, 0.9)), data_hit(1, 6));
        EXPECT_EQ(l.hit_test(on_pie(pie, 91, 0.9)), data_hit(1, 6));
        EXPECT_EQ(l.hit_test(on_pie(pie, 89, 0.9)), data_hit(1, 1));
        EXPECT_FALSE(is_data(l.hit_test(on_pie(pie, 45, 1.1))));
        int slices = 0;
        // Point 0 marks a shape of a whole series, which is not a slice.
        for (const GraphShape& s : l.shapes)
            slices += s.point != 0 ? 1 : 0;
        EXPECT_EQ(slices, 3);
        if (type == GraphType::Pie3D) {
            // Just below the front rim lies the slice's side.
            Point rim = on_pie(pie, -45, 1);
            EXPECT_EQ(l.hit_test({rim.x, rim.y + 2}), data_hit(1, 3));
            // Layout units may differ in size between the axes, so the radii are compared in
            // pixels.
            EXPECT_LT(pie.ry / l.pixel_y, pie.rx / l.pixel_x) << "the solid pie is tilted";
        }
    }
}

TEST(GraphLayout, OnePiePerSeries) {
    GraphModel g;
    fill(g, GraphType::Pie, {{1, 1}, {1, 3}});
    GraphLayout l = layout_graph(g, control);
    PieGeometry first = pie_of(l, 1), second = pie_of(l, 2);
    EXPECT_LT(first.centre.x, second.centre.x);
    // In the second pie 1 of 4 is the quarter from twelve to three o'clock, and the other 3 run on
    // round to twelve. An angle of 180, nine o'clock, is therefore point 2.
    EXPECT_EQ(l.hit_test(on_pie(second, 45, 0.5)), data_hit(2, 1));
    EXPECT_EQ(l.hit_test(on_pie(second, 180, 0.5)), data_hit(2, 2));
}

TEST(GraphLayout, LinesAndAreasAnswerNearTheirPoints) {
    for (GraphType type :
         {GraphType::Line, GraphType::Scatter, GraphType::Line3D, GraphType::Area, GraphType::Area3D}) {
        SCOPED_TRACE(std::string(graph_type_name(type)));
        GraphModel g;
        fill(g, type, {{10, 40, NAN, 20}});
        GraphLayout l = layout_graph(g, control);
        // Point 3 is null and has no value to dereference, so it is left out here and checked as a
        // gap below.
        for (int k : {1, 2, 4}) {
            SCOPED_TRACE(k);
            double v = *g.data(1, k);
            EXPECT_EQ(l.hit_test(at(l, k, 4, 0.5, v, false)), data_hit(1, k));
        }
        // The null point is a gap; far above the line lies nothing.
        EXPECT_FALSE(is_data(l.hit_test(at(l, 3, 4, 0.5, 1, false))));
        EXPECT_FALSE(is_data(l.hit_test(at(l, 1, 4, 0.5, 38, false))));
        if (type == GraphType::Area || type == GraphType::Area3D) {
            // Point centres lie at 0.5 of their slots. 0.4 into slot 2 is 0.1 from point 2 and 0.9
            // from point 1; 0.9 into slot 1 is 0.4 from point 1 and 0.6 from point 2.
            EXPECT_EQ(l.hit_test(at(l, 2, 4, 0.4, 5, false)), data_hit(1, 2))
                << "under the area, nearest point";
            EXPECT_EQ(l.hit_test(at(l, 1, 4, 0.9, 5, false)), data_hit(1, 1));
        }
    }
}

TEST(GraphLayout, LegendEntriesTitleAndCategoryNamesAnswerWhatTheyShow) {
    GraphModel g;
    fill(g, GraphType::Col, {{1, 2}, {3, 4}});
    g.set_legend(4);
    g.set_title("月报");
    GraphLayout l = layout_graph(g, control);
    ASSERT_EQ(l.legend.size(), 2u);
    EXPECT_GT(l.legend[0].swatch.x, l.plot.right()) << "the legend stands right of the plot";
    EXPECT_EQ(l.hit_test(l.legend[1].swatch.center()), (GraphHit{GraphHitKind::Series, 2, 0}));
    EXPECT_EQ(l.hit_test(l.legend[0].text.box.center()), (GraphHit{GraphHitKind::Series, 1, 0}));
    ASSERT_TRUE(l.title);
    EXPECT_EQ(l.hit_test(l.title->box.center()), GraphHit{GraphHitKind::Title});
    const GraphText* c2 = nullptr;
    // Keeps the last match. The pointer refers into l.texts, so l must stay as it is while c2 is
    // used.
    for (const GraphText& t : l.texts)
        c2 = t.text == "c2" ? &t : c2;
    ASSERT_TRUE(c2);
    EXPECT_EQ(l.hit_test(c2->box.center()), (GraphHit{GraphHitKind::Category, 0, 2}));

    g.set_graph_type(static_cast<int>(GraphType::Pie));
    GraphLayout pie = layout_graph(g, control);
    ASSERT_EQ(pie.legend.size(), 2u) << "a pie's legend lists its categories";
    // With two series and two categories the legend has two entries either way; only the text
    // shows that they are now categories.
    EXPECT_EQ(pie.legend[1].text.text, "c2");
    EXPECT_EQ(pie.hit_test(pie.legend[1].swatch.center()), (GraphHit{GraphHitKind::Category, 0, 2}));
}

TEST(GraphLayout, SortedCategoriesKeepTheirNumbers) {
    GraphModel g;
    g.set_graph_type(static_cast<int>(GraphType::Col));
    g.add_series("s");
    g.add_data(1, 10, "B");
    g.add_data(1, 20, "A");
    // B was added first and is category 1, A is category 2. Sorting changes the slots and not the
    // numbers, so a hit still names the right data in the model. Both columns reach past 5, the
    // value probed.
    g.set_category_sort(2);
    GraphLayout l = layout_graph(g, control);
    EXPECT_EQ(l.hit_test(at(l, 1, 2, 0.5, 5, false)), data_hit(1, 2)) << "A comes first and is still point 2";
    EXPECT_EQ(l.hit_test(at(l, 2, 2, 0.5, 5, false)), data_hit(1, 1));
}

// A minimal evaluator that answers a single expression, compared character for character, and
// returns nullopt for the rest, which sends the text on to its fallback.
class PieLabelExpression final : public TextExpressionEvaluator {
public:
    // Stands in for the expression language on the one expression the wizard gives pie labels.
    std::optional<Value> evaluate(std::string_view expression, const GraphTextContext& c) const override {
        ++calls;
        if (expression != "if(seriescount > 1, series,string(percentofseries,\"0.00%\"))")
            return std::nullopt;
        // The percentage arrives as a fraction: 25.34 of a total of 100 is 0.2534, which the
        // format turns into "25.34%".
        return c.series_count > 1 ? Value(c.series) : Value(format(c.percent_of_series, "0.00%"));
    }
    // Mutable because evaluate is const; declined expressions are counted as well.
    mutable int calls = 0;
};

std::vector<std::string> texts_of(const GraphLayout& l) {
    std::vector<std::string> out;
    for (const GraphText& t : l.texts)
        out.push_back(t.text);
    return out;
}

TEST(GraphText, PieLabelsComeFromTheirExpression) {
    GraphModel g;
    fill(g, GraphType::Pie, {{25.34, 74.66}});
    g.pie_dispattr().set_display_expression("if(seriescount > 1, series,string(percentofseries,\"0.00%\"))");
    // Without the expression language the label falls back to the slice's category.
    EXPECT_EQ(texts_of(layout_graph(g, control)), (std::vector<std::string>{"c1", "c2"}));

    auto evaluator = std::make_shared<PieLabelExpression>();
    g.set_text_evaluator(evaluator);
    EXPECT_EQ(texts_of(layout_graph(g, control)), (std::vector<std::string>{"25.34%", "74.66%"}));
    // The two slice labels alone would make two calls, so a higher count shows that other texts
    // ask too.
    EXPECT_GT(evaluator->calls, 2) << "every text asks the evaluator; the plain names it declines";

    g.add_series("s2");
    g.add_data(2, 5, "c1");
    // With two series the expression picks the series name. Series 1 has two slices and series 2
    // only one, as it has no value for c2, hence three labels.
    EXPECT_EQ(texts_of(layout_graph(g, control)), (std::vector<std::string>{"s1", "s1", "s2"}));
}

// Names match regardless of case and surrounding blanks, and a quoted literal gives its content.
// Anything more, such as an operator or a call, yields no value rather than a partial one.
TEST(GraphText, PlainNamesLiteralsAndFormats) {
    GraphTextContext c;
    c.series = "金额";
    c.value = Value(1234.5);
    c.series_count = 2;
    c.percent_of_series = Value(0.25);
    EXPECT_EQ(evaluate_plain_text_expression(" Series ", c), Value("金额"));
    EXPECT_EQ(evaluate_plain_text_expression("value", c), Value(1234.5));
    EXPECT_EQ(evaluate_plain_text_expression("seriescount", c), Value(std::int32_t{2}));
    EXPECT_EQ(evaluate_plain_text_expression("'合计'", c), Value("合计"));
    EXPECT_EQ(evaluate_plain_text_expression("\"a\"", c), Value("a"));
    EXPECT_FALSE(evaluate_plain_text_expression("'a' + 'b'", c));
    EXPECT_FALSE(evaluate_plain_text_expression("string(value)", c));

    GraphModel g;
    g.values_axis().dispattr().set_format("#,##0.00");
    EXPECT_EQ(graph_text(g, GraphTextKind::ValuesText, g.values_axis().dispattr(), c), "1,234.50");
    g.values_axis().dispattr().set_format("[General]");
    EXPECT_EQ(graph_text(g, GraphTextKind::ValuesText, g.values_axis().dispattr(), c), "1234.5");
    g.legend_dispattr().set_display_expression("no such function()");
    // An expression that can't be evaluated falls back to what the kind of text normally shows,
    // here the series name for a legend entry.
    EXPECT_EQ(test::utf8(graph_text(g, GraphTextKind::Legend, g.legend_dispattr(), c)), test::utf8("金额"));
}

TEST(GraphText, NonePlaceholderShowsNothing) {
    GraphModel g;
    fill(g, GraphType::Col, {{1}});
    g.set_title("(None)");
    GraphLayout l = layout_graph(g, control);
    EXPECT_FALSE(l.title);
    std::vector<std::string> none = texts_of(l);
    // The title is held apart from l.texts, so this count covers the axis labels, which no one has
    // set yet.
    EXPECT_EQ(std::count(none.begin(), none.end(), "(None)"), 0);

    g.set_title("月报");
    g.category_axis().set_label("品牌");
    g.values_axis().set_label("值");
    l = layout_graph(g, control);
    ASSERT_TRUE(l.title);
    EXPECT_EQ(test::utf8(l.title->text), test::utf8("月报"));
    std::vector<std::string> texts = texts_of(l);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "品牌"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "值"), texts.end());
}

TEST(GraphDraw, EveryTypeDrawsItsData) {
    for (int type = 0; type <= 16; ++type) {
        GraphModel g;
        // The rows mix positive, negative, null and zero values, so each type meets the cases it
        // has to leave out or draw below zero.
        fill(g, static_cast<GraphType>(type), {{10, -4, NAN, 30}, {5, 15, 25, 0}});
        // The remainder runs through legend settings 0 to 4 as the type changes.
        g.set_legend(type % 5);
        g.set_title("标题");
        g.set_border_style(type % 2 ? 5 : 1);
        SCOPED_TRACE(std::string(graph_type_name(g.graph_type())));
        DisplayList list;
        RecordingPainter painter(list);
        // Moving the origin lets the clip check below tell control coordinates from painter
        // coordinates: the clip has to start at 100, 100 and not at 0, 0.
        painter.translate(100, 100);
        draw_graph(painter, g, control);
        // This draw_graph doesn't hand out its layout, so the same model is laid out again to look
        // at the shapes.
        GraphLayout l = layout_graph(g, control);
        ASSERT_FALSE(list.is_empty());
        EXPECT_FALSE(l.shapes.empty());
        std::vector<std::string> texts = list.texts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), "标题"), texts.end());
        if (!is_pie_graph(g.graph_type())) {
            EXPECT_NE(std::find(texts.begin(), texts.end(), "c4"), texts.end());
        }
        if (is_3d_graph(g.graph_type())) {
            EXPECT_GT(list.count(ItemKind::Polygon), 0u);
        }
        for (const DisplayItem& item : list.items()) {
            ASSERT_TRUE(item.clip);
            EXPECT_EQ(*item.clip, (Rect{100, 100, control.width, control.height}))
                << "drawn at its place, clipped";
        }
    }
}

TEST(GraphDraw, EmptyTinyAndCrowdedGraphsDrawWithoutFault) {
    for (int type = 0; type <= 16; ++type) {
        SCOPED_TRACE(type);
        GraphModel empty;
        empty.set_graph_type(type);
        DisplayList list;
        RecordingPainter painter(list);
        draw_graph(painter, empty, control);
        EXPECT_FALSE(list.is_empty()) << "background and frame";
        // Nothing is checked for this size and the tiny one below; the test passes if drawing
        // returns.
        draw_graph(painter, empty, Size{10, 10});

        GraphModel crowded;
        crowded.set_graph_type(type);
        crowded.set_legend(2);
        for (int s = 1; s <= 3; ++s) {
            crowded.add_series("series " + std::to_string(s));
            for (int k = 1; k <= 200; ++k)
                crowded.add_data(s, k * s, "category " + std::to_string(k));
        }
        // 200 categories in at most 1000 units leave no more than 5 units each, too little for
        // names like "category 200" side by side. Pies are skipped below because they have no
        // category axis.
        GraphLayout l = layout_graph(crowded, Size{1000, 600});
        if (!is_pie_graph(crowded.graph_type())) {
            long shown = std::count_if(l.texts.begin(), l.texts.end(), [](const GraphText& t) {
                return t.hit.kind == GraphHitKind::Category;
            });
            EXPECT_GT(shown, 0);
            EXPECT_LT(shown, 200) << "names that would overlap are left out";
        }
        DisplayList tiny;
        RecordingPainter tiny_painter(tiny);
        draw_graph(tiny_painter, crowded, Size{50, 40});
    }
}

} // namespace
} // namespace rt
