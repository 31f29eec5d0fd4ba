// The graph wizard as a person uses it on a caller's grid: opening and its refusals, the column
// lists, the pages and their checks, the chart built from the selected rows in both
// orientations, the value tip, printing, and that the caller's rows stay as they were.

#include "analysis/analysis_test_support.h"

#include "runtime/core/convert.h"
#include "runtime/core/format.h"
#include "runtime/graph/graph_model.h"
#include "runtime/graph/graph_text.h"
#include "runtime/test/gbk_printing.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

using analysis::WReportGraph;
using analysis::test::AnalysisTest;
using ::testing::ElementsAre;

// One value read back from the chart, keyed by series number and category text. An empty value
// stands for a null in the chart, so a missing total is told apart from a total of 0. The
// defaulted comparison is exact on doubles, which holds here because the expected totals are sums
// of small whole numbers.
struct Point {
    int series;
    std::string category;
    std::optional<double> value;
    bool operator==(const Point&) const = default;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// Point. Without it a failed ElementsAre would print the raw bytes of the struct.
void PrintTo(const Point& p, std::ostream* os) {
    *os << p.series << "/" << rt::test::utf8(p.category) << "="
        << (p.value ? std::to_string(*p.value) : std::string("null"));
}

// The helpers drive the wizard only through clicks and read its lists and chart back as plain
// strings and points, so that a whole list or chart can be compared in one ElementsAre. Rows,
// columns, series and categories are counted from 1 throughout.
class GraphWizardTest : public AnalysisTest {
protected:
    // The worked example: A 100 2, B 50 null, A null 3.
    void fill_example() {
        // The three values are brand, amount and qty. A stands twice, so merging has something to
        // add up, and its second amount is null, which must not spoil the 100. B has no qty at
        // all, so its merged qty has to stay null.
        fill({{"A", 100, 2}, {"B", 50, std::nullopt}, {"A", std::nullopt, 3}});
    }

    // Row of dw_cat or dw_series whose colname is `column`.
    static long list_row(rt::DataWindowControl& list, const std::string& column) {
        // Gives 0 when the column is not listed. walk passes the result straight on to a click, so
        // the names given to it must be in the list.
        for (long r = 1; r <= list.row_count(); ++r) {
            if (rt::string_of(list.item_string(r, "colname")) == column)
                return r;
        }
        return 0;
    }
    // Joins each row as name, caption and check mark, for instance "brand 品牌 N", in the order the
    // list shows them.
    static std::vector<std::string> list_of(rt::DataWindowControl& list) {
        std::vector<std::string> rows;
        for (long r = 1; r <= list.row_count(); ++r)
            rows.push_back(rt::string_of(list.item_string(r, "colname")) + " " +
                           rt::string_of(list.item_string(r, "coltext")) + " " +
                           rt::string_of(list.item_string(r, "checked")));
        return rows;
    }

    void click_cell(WReportGraph& w, int row, int col) {
        // The cells lie on a grid that begins at (25, 30) with a step of 287 across and 308 down;
        // adding 143 and 154, half a step, hits the middle. Row 1, column 3 gives x = 25 + 574 +
        // 143 = 742 and y = 30 + 0 + 154 = 184.
        driver.click_at(*w.uo_type->p_gallery, 25 + 287 * (col - 1) + 143, 30 + 308 * (row - 1) + 154);
    }

    // From page 1 to page 4: selects `rows`, ticks the category and indicators,
    // chooses the orientation and the gallery cell, and presses Next at each step.
    void walk(WReportGraph& w, const std::vector<long>& rows, const std::string& category,
              const std::vector<std::string>& indicators, bool vertical = true, int cell_row = 1, int cell_col = 3) {
        // Row 0 addresses all rows. The wizard opens with its current row selected, which would
        // otherwise get into the chart unasked.
        w.dw_rep->select_row(0, false);
        // Ctrl keeps the rows clicked before; a plain click would not build up a selection of
        // several rows.
        for (long r : rows)
            driver.click_object(*w.dw_rep, "brand", static_cast<std::int32_t>(r), {.ctrl = true});
        driver.click(*w.uob_next);
        driver.click_object(*w.dw_cat, "checked", static_cast<std::int32_t>(list_row(*w.dw_cat, category)));
        // Ticks stay when the pages are walked a second time in the same wizard, so a repeated
        // walk passes only the indicators that are not ticked yet.
        for (const std::string& ind : indicators)
            driver.click_object(*w.dw_series, "checked", static_cast<std::int32_t>(list_row(*w.dw_series, ind)));
        driver.click(*w.uob_next);
        // The first button makes each indicator a series and each category value a category; the
        // second swaps the two.
        driver.click(vertical ? *w.rb_t1 : *w.rb_t2);
        click_cell(w, cell_row, cell_col);
        // The third Next runs the page 3 check and builds the chart. walk itself asserts nothing,
        // so a test that depends on having arrived checks selected_tab() afterwards.
        driver.click(*w.uob_next);
    }

    static std::vector<std::string> series(const rt::GraphControl& g) {
        std::vector<std::string> names;
        for (int s = 1; s <= g.series_count(); ++s)
            names.push_back(g.series_name(s));
        return names;
    }
    static std::vector<std::string> categories(const rt::GraphControl& g) {
        std::vector<std::string> names;
        for (int c = 1; c <= g.category_count(); ++c)
            names.push_back(g.category_name(c));
        return names;
    }
    // Lists the points series by series, and by category within each. Two series over A and B come
    // out as 1/A, 1/B, 2/A, 2/B, the order in which the expectations are written.
    static std::vector<Point> points(const rt::GraphControl& g) {
        std::vector<Point> result;
        for (int s = 1; s <= g.series_count(); ++s) {
            for (int c = 1; c <= g.category_count(); ++c) {
                const rt::Value v = g.data(s, c);
                // Null is tested before the conversion, so that a point without a value is never
                // reported as a number.
                result.push_back({s, g.category_name(c), v.is_null() ? std::nullopt : std::optional(rt::to_double(v))});
            }
        }
        return result;
    }
};

// Each refusal has to show exactly one box and leave no window instance behind, whichever check
// stops the opening.
TEST_F(GraphWizardTest, OpeningRefusesAMissingParameterAndAGridWithoutRows) {
    // No DataWindow as parameter.
    EXPECT_TRUE(open_refused("w_report_graph", rt::OpenParm(std::string("x"))));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].request.title, "系统错误");
    EXPECT_EQ(boxes()[0].request.text, "系统参数传递错误！");
    EXPECT_EQ(boxes()[0].request.icon, rt::Icon::StopSign);
    EXPECT_EQ(rt::window_instance("w_report_graph"), nullptr);

    // Rows only in the filter buffer count as none.
    fill_example();
    // No row has the brand Z, so all three move to the filter buffer and the visible count drops
    // to 0.
    dw->set_filter("brand = 'Z'");
    dw->filter();
    // Drops the box of the first refusal, so the count below covers the second one alone.
    front.clear();
    EXPECT_TRUE(open_refused("w_report_graph"));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].request.title, "友情提示");
    EXPECT_EQ(boxes()[0].request.text, "这个报表没有数据，不能进行图形分析！");
    EXPECT_EQ(rt::window_instance("w_report_graph"), nullptr);
    // The refusal must not bring the filtered rows back or discard them.
    EXPECT_EQ(dw->filtered_count(), 3);
}

TEST_F(GraphWizardTest, OpeningSharesTheRowsAndListsTheTextAndNumericColumns) {
    fill_example();
    // The expectations in the callback run only if the window opens. The flag makes the test fail
    // when the wizard is refused and the body is skipped.
    bool ran = false;
    run_wizard([&](WReportGraph& w) {
        ran = true;
        // The document name of the report follows the fixed title after a dash, and alone it
        // becomes the title of the chart.
        EXPECT_EQ(w.title(), "图形分析 - 月报");
        EXPECT_EQ(w.gr_graph->graph_property("title")->as_string(), "月报");
        // This limit appears as a number in the message of the page 1 check.
        EXPECT_EQ(w.ii_maxrow, 1000000);
        EXPECT_EQ(w.ii_tabcnt, 4);
        EXPECT_EQ(w.tab_guide->selected_tab(), 1);
        EXPECT_EQ(w.dw_rep->row_count(), 3);
        EXPECT_EQ(w.dw_rep->data_object(), "d_sales");
        // The lines after this one need the opening to have run through, so a missing store ends
        // the callback here.
        ASSERT_TRUE(w.ids_report);
        // Text columns under their header text (the Tag is not read for them); the one-byte
        // header, the int column and the summary column are not offered.
        EXPECT_THAT(list_of(*w.dw_cat), ElementsAre("brand 品牌 N", "kind 种类 N"));
        EXPECT_THAT(list_of(*w.dw_series), ElementsAre("amount 销售额 N", "qty 数量 N"));
        EXPECT_TRUE(w.st_1->is_visible());
        EXPECT_FALSE(w.st_hint->is_visible());
        EXPECT_FALSE(w.uo_print->is_visible());
    });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(boxes().empty());
    // Closing ends the share; the caller keeps its rows.
    EXPECT_THAT(caller_rows(), ElementsAre("A 100 2", "B 50 null", "A null 3"));
    // A share left open would tie the caller's grid to a window that is gone.
    EXPECT_FALSE(dw->engine().is_shared());
}

// The rows picked for a chart are the wizard's own: after it the caller's grid shows the rows it
// had selected before, however the wizard ends.
TEST_F(GraphWizardTest, TheCallerKeepsItsOwnSelectionAfterTheWizard) {
    // Each case pairs a selection made by the caller with one way of using and leaving the wizard.
    // An empty sort string means that the grid is not sorted.
    struct Case {
        const char* name;
        std::vector<long> before;
        bool chart_drawn; // else closed on page 1
        const char* sort;  // the wizard's grid sorted so, which sorts the caller's rows too
    };
    const Case cases[] = {
        {"one row selected, chart drawn", {2}, true, ""},
        {"nothing selected, chart drawn", {}, true, ""},
        {"two rows selected, closed at once", {1, 3}, false, ""},
        {"one row selected, the wizard's grid sorted", {2}, false, "qty A"},
        {"two rows selected, the wizard's grid sorted", {1, 2}, true, "brand D, qty D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled afresh for each case, because a sort in an earlier one has changed the order of
        // the caller's rows.
        fill_example();
        dw->select_row(0, false);
        for (long r : c.before)
            dw->select_row(r, true);
        // Compares the selected rows by their text and not by their numbers, since a sort moves
        // them. With "brand D, qty D" the row "B 50 null" goes from row 2 to row 1 and must still
        // be the one selected. The texts are sorted so that the new order does not count as a
        // difference.
        const auto selected = [&] {
            std::vector<std::string> rows;
            const std::vector<std::string> all = caller_rows();
            for (long r = 1; r <= dw->row_count(); ++r)
                if (dw->is_selected(r))
                    rows.push_back(all[static_cast<std::size_t>(r - 1)]);
            std::sort(rows.begin(), rows.end());
            return rows;
        };
        const std::vector<std::string> before = selected();
        run_wizard([&](WReportGraph& w) {
            w.dw_rep->select_row(0, false);
            // Selects rows 1 and 3 and leaves out 2. Where the caller had only row 2 selected this
            // is the exact opposite, so a selection leaking back would show.
            for (long r : {1L, 2L, 3L})
                w.dw_rep->select_row(r, r != 2);
            // The sort comes before the walk, so the rows 1 and 3 clicked there are those of the
            // new order.
            if (*c.sort != '\0') {
                ASSERT_EQ(w.dw_rep->set_sort(c.sort), 1);
                ASSERT_EQ(w.dw_rep->sort(), 1);
            }
            if (c.chart_drawn) {
                walk(w, {1, 3}, "brand", {"amount"});
                EXPECT_EQ(w.tab_guide->selected_tab(), 4);
            }
            // Exit is pressed on page 4 after a chart and on page 1 otherwise; both ways out have
            // to restore the selection.
            driver.click(*w.uob_exit);
        });
        EXPECT_EQ(selected(), before);
        std::vector<std::string> rows = caller_rows();
        // Only the contents are compared here, as the shared sort may leave the caller's rows in
        // another order.
        std::sort(rows.begin(), rows.end());
        EXPECT_THAT(rows, ElementsAre("A 100 2", "A null 3", "B 50 null"));
    }
}

TEST_F(GraphWizardTest, TheColumnRulesForCaptionsAndTypes) {
    // Numeric columns only, no document name: no text column, so the wizard closes.
    fill({{std::nullopt, 1, 2}}, "d_sales_numbers");
    // The one row rules out the refusal for an empty grid, so it is the column check that closes
    // the wizard.
    EXPECT_TRUE(open_refused("w_report_graph"));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].request.title, "友情提示");
    EXPECT_EQ(boxes()[0].request.text, "这个报表没有数值列，不能进行图表分析！");

    // Captions from the Tag of numeric columns; the types offered; one-byte captions left out.
    front.clear();
    dw->set_data_object("d_tags");
    // Even an empty row is needed, because a grid without rows is refused before the lists are of
    // interest.
    dw->insert_row(0);
    run_wizard([&](WReportGraph& w) {
        EXPECT_THAT(list_of(*w.dw_cat), ElementsAre("mc 名称 N"));
        // Equal captions do not merge columns: n2, n3 and n4 share one and remain three entries,
        // told apart by their column names.
        EXPECT_THAT(list_of(*w.dw_series), ElementsAre("n1 金额x N", "n2 金额 N", "n3 金额 N", "n4 金额 N", "n5 价 N"));
    });
    EXPECT_TRUE(boxes().empty());
}

// Walks all four pages in one wizard, so each block starts from the state left by the one before.
// The blocks cannot be reordered, and the box counts run on from the last clear().
TEST_F(GraphWizardTest, ThePagesChangeOnlyThroughNextAndPriorWithTheirChecks) {
    fill_example();
    run_wizard([&](WReportGraph& w) {
        // A tab header click never changes the page.
        driver.select_tab(*w.tab_guide, 3);
        EXPECT_EQ(w.tab_guide->selected_tab(), 1);
        EXPECT_TRUE(boxes().empty());

        // Prior on page 1 only shows st_1.
        driver.click(*w.uob_prior);
        EXPECT_EQ(w.tab_guide->selected_tab(), 1);

        // Next without a selected row.
        w.dw_rep->select_row(0, false);
        driver.click(*w.uob_next);
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].request.title, "错误");
        EXPECT_EQ(boxes()[0].request.text, "图形分析应至少选择1行数据，及不超过1000000行！请重新选择！");
        EXPECT_EQ(boxes()[0].request.icon, rt::Icon::Exclamation);
        EXPECT_EQ(w.tab_guide->selected_tab(), 1);
        // Prior had just shown this text. Next hides it even when its check fails and the page
        // stays.
        EXPECT_FALSE(w.st_1->is_visible());

        driver.click_object(*w.dw_rep, "brand", 2);
        driver.click(*w.uob_next);
        EXPECT_EQ(w.tab_guide->selected_tab(), 2);

        // Page 2: the analysis object first, then an indicator.
        front.clear();
        // Two presses give two boxes, one each: the missing analysis object ends the check before
        // the indicators are looked at, and only after it is ticked does the second press complain
        // of them.
        driver.click(*w.uob_next);
        driver.click_object(*w.dw_cat, "checked", 1);
        driver.click(*w.uob_next);
        ASSERT_EQ(boxes().size(), 2u);
        EXPECT_EQ(boxes()[0].request.text, "您必须选择分析对象!");
        EXPECT_EQ(boxes()[1].request.text, "您必须选择至少一项分析指标!");
        EXPECT_EQ(boxes()[1].request.title, "提示");
        driver.click_object(*w.dw_series, "checked", 2);
        driver.click(*w.uob_next);
        EXPECT_EQ(w.tab_guide->selected_tab(), 3);

        // Page 3: no cell yet, the empty cell, the scatter cell.
        front.clear();
        // Three presses in a row, each refused. Cell (2, 6) is answered like no choice at all,
        // while (1, 6) is a choice with a message and an icon of its own.
        driver.click(*w.uob_next);
        click_cell(w, 2, 6);
        driver.click(*w.uob_next);
        click_cell(w, 1, 6);
        driver.click(*w.uob_next);
        ASSERT_EQ(boxes().size(), 3u);
        EXPECT_EQ(boxes()[0].request.text, "请选择正确的图表类型！");
        EXPECT_EQ(boxes()[1].request.text, "请选择正确的图表类型！");
        EXPECT_EQ(boxes()[2].request.title, "错误");
        EXPECT_EQ(boxes()[2].request.text, "无效图表类型！");
        EXPECT_EQ(boxes()[2].request.icon, rt::Icon::Information);
        EXPECT_EQ(w.tab_guide->selected_tab(), 3);
        // 6 is the type the graph has on opening. A refused choice must not reach the graph.
        EXPECT_EQ(rt::to_long(*w.gr_graph->graph_property("graphtype")), 6) << "the type stays as it was";

        // pie3d: type 14, the chart, the print button and the hint.
        click_cell(w, 2, 5);
        driver.click(*w.uob_next);
        EXPECT_EQ(w.tab_guide->selected_tab(), 4);
        EXPECT_EQ(rt::to_long(*w.gr_graph->graph_property("graphtype")), 14);
        // Only qty was ticked, and with the indicators as series this makes one.
        EXPECT_EQ(w.gr_graph->series_count(), 1);
        EXPECT_TRUE(w.uo_print->is_visible());
        EXPECT_TRUE(w.st_hint->is_visible());
        // There is no page after the fourth: Next stays there and raises no box.
        driver.click(*w.uob_next);
        EXPECT_EQ(w.tab_guide->selected_tab(), 4);
        EXPECT_FALSE(w.st_1->is_visible());

        // Back to page 3.
        driver.click(*w.uob_prior);
        EXPECT_EQ(w.tab_guide->selected_tab(), 3);
        EXPECT_FALSE(w.uo_print->is_visible());
        EXPECT_FALSE(w.st_hint->is_visible());
        EXPECT_TRUE(w.st_1->is_visible());

        // A double click on a cell chooses it and acts as Next.
        driver.double_click_at(*w.uo_type->p_gallery, 25 + 287 * 3 + 100, 30 + 308 + 100);
        EXPECT_EQ(w.tab_guide->selected_tab(), 4);
        EXPECT_EQ(rt::to_long(*w.gr_graph->graph_property("graphtype")), 16) << "line3d";
        // Still the three boxes of page 3: neither the two charts nor the way back added one.
        EXPECT_EQ(boxes().size(), 3u);
    });
}

TEST_F(GraphWizardTest, OnlyOneAnalysisObjectIsChecked) {
    fill_example();
    run_wizard([&](WReportGraph& w) {
        driver.click_object(*w.dw_rep, "brand", 1);
        driver.click(*w.uob_next);
        driver.click_object(*w.dw_cat, "checked", 1);
        // Ticking the second row takes the mark from the first, so exactly one stays checked.
        driver.click_object(*w.dw_cat, "checked", 2);
        EXPECT_THAT(list_of(*w.dw_cat), ElementsAre("brand 品牌 N", "kind 种类 Y"));
        // Clearing the only checked row is undone silently.
        driver.click_object(*w.dw_cat, "checked", 2);
        EXPECT_THAT(list_of(*w.dw_cat), ElementsAre("brand 品牌 N", "kind 种类 Y"));
        // Indicators: any number.
        driver.click_object(*w.dw_series, "checked", 1);
        driver.click_object(*w.dw_series, "checked", 2);
        EXPECT_THAT(list_of(*w.dw_series), ElementsAre("amount 销售额 Y", "qty 数量 Y"));
        EXPECT_TRUE(boxes().empty());
    });
}

TEST_F(GraphWizardTest, TheChartMergesTheSelectedRowsByCategoryInBothOrientations) {
    fill_example();
    // The caller's own selection of row 2 is there before the wizard opens; the chart is built
    // from the rows selected in the wizard.
    dw->select_row(2, true);
    run_wizard([&](WReportGraph& w) {
        w.dw_rep->select_row(0, false);
        // The indicators are ticked in the reverse of their list order on purpose.
        walk(w, {1, 2, 3}, "brand", {"qty", "amount"});
        ASSERT_EQ(w.tab_guide->selected_tab(), 4);
        const rt::GraphControl& g = *w.gr_graph;
        // Indicators in list order, whatever the order they were ticked in.
        EXPECT_THAT(series(g), ElementsAre("销售额", "数量"));
        EXPECT_THAT(categories(g), ElementsAre("A", "B"));
        // The amounts of A are 100 and null, which add up to 100; its qty is 2 + 3 = 5. B has a
        // null qty in its only row, and a sum over nothing but nulls stays null instead of
        // becoming 0.
        EXPECT_THAT(points(g), ElementsAre(Point{1, "A", 100}, Point{1, "B", 50}, Point{2, "A", 5},
                                           Point{2, "B", std::nullopt}));
        EXPECT_EQ(g.graph_property("category.label")->as_string(), "品牌");
        EXPECT_EQ(g.graph_property("values.label")->as_string(), "值");
        EXPECT_EQ(g.graph_property("series.label")->as_string(), "(None)");
        EXPECT_EQ(rt::to_long(*g.graph_property("piedispattr.textsize")), -9);
        // The working store holds one row per merged category: three selected rows give A and B.
        EXPECT_EQ(w.ids_report->row_count(), 2);

        // The other orientation, built again from the same choices.
        driver.click(*w.uob_prior);
        driver.click(*w.rb_t2);
        driver.click(*w.uob_next);
        EXPECT_THAT(series(g), ElementsAre("A", "B"));
        EXPECT_THAT(categories(g), ElementsAre("销售额", "数量"));
        // The same four totals with the roles swapped: the 5 that was series 2 at A is now series
        // 1 at 数量, and the null of B moves to series 2.
        EXPECT_THAT(points(g), ElementsAre(Point{1, "销售额", 100}, Point{1, "数量", 5}, Point{2, "销售额", 50},
                                           Point{2, "数量", std::nullopt}));
        // Twice in a row gives the same chart.
        driver.click(*w.uob_prior);
        // Building must begin from an empty chart; leftovers of the last build would show as extra
        // series or categories.
        driver.click(*w.uob_next);
        EXPECT_THAT(series(g), ElementsAre("A", "B"));
        EXPECT_EQ(g.category_count(), 2);
        EXPECT_TRUE(boxes().empty());
    });
    // The caller's rows and values are as they were.
    EXPECT_THAT(caller_rows(), ElementsAre("A 100 2", "B 50 null", "A null 3"));
    // The merging writes to the wizard's own store. Had it touched the shared rows, they would
    // count as modified here.
    EXPECT_EQ(dw->modified_count(), 0);
}

TEST_F(GraphWizardTest, BlankCategoriesShowAsEmptyAndMergeWithEachOther) {
    fill({{std::nullopt, 1, std::nullopt},
          {"", 2, std::nullopt},
          {"  ", 3, std::nullopt},
          {"空", 4, std::nullopt},
          {"it's", 5, std::nullopt},
          {"B", 6, std::nullopt}});
    run_wizard([&](WReportGraph& w) {
        // Null, the empty text, two spaces and the literal 空 become one category with 1 + 2 + 3 +
        // 4 = 10. The apostrophe in it's must neither end a text early nor keep its row from being
        // found. Row 6 is not selected, so B stays out.
        walk(w, {1, 2, 3, 4, 5}, "brand", {"amount"});
        const rt::GraphControl& g = *w.gr_graph;
        EXPECT_THAT(categories(g), ElementsAre("空", "it's"));
        EXPECT_THAT(points(g), ElementsAre(Point{1, "空", 10}, Point{1, "it's", 5}));
        EXPECT_EQ(w.wf_get_selrowcnt(*w.dw_rep), 5);
    });
    // The replacement text belongs to the chart only: null, empty and blank brands remain three
    // different values in the caller's rows.
    EXPECT_THAT(caller_rows(), ElementsAre("null 1 null", " 2 null", "   3 null", "空 4 null", "it's 5 null", "B 6 null"));
}

TEST_F(GraphWizardTest, CategoriesAreShownByTheirCodeTableDisplayText) {
    dw->set_data_object("d_tags");
    for (const char* code : {"B", "A", "B", "C", "D"}) {
        const long row = dw->insert_row(0);
        dw->set_item(row, "mc", rt::Value(code));
        // Each n1 equals its row number, so a total tells which rows went into it.
        dw->set_item(row, "n1", rt::Value(static_cast<double>(row)));
    }
    run_wizard([&](WReportGraph& w) {
        w.dw_rep->select_row(0, false);
        // Clicks on n1, whereas walk clicks on brand, so the steps are written out here.
        for (std::int32_t r = 1; r <= 5; ++r)
            driver.click_object(*w.dw_rep, "n1", r, {.ctrl = true});
        driver.click(*w.uob_next);
        driver.click_object(*w.dw_cat, "checked", 1);
        driver.click_object(*w.dw_series, "checked", 1);
        driver.click(*w.uob_next);
        click_cell(w, 1, 3);
        driver.click(*w.uob_next);
        // A and D merge apart but show the same text: the chart holds one category, their total.
        EXPECT_THAT(categories(*w.gr_graph), ElementsAre("香蕉", "苹果", "C"));
        // B stands in rows 1 and 3, giving 1 + 3 = 4. A in row 2 and D in row 5 share a display
        // text, giving 2 + 5 = 7. C is shown as its own code, with the 4 of row 4.
        EXPECT_THAT(points(*w.gr_graph), ElementsAre(Point{1, "香蕉", 4}, Point{1, "苹果", 7}, Point{1, "C", 4}));
        // The store merges by code, so it keeps B, A, C and D as four rows; the two with equal
        // text come together only in the chart.
        EXPECT_EQ(w.ids_report->row_count(), 4);
        // The same as series.
        driver.click(*w.uob_prior);
        driver.click(*w.rb_t2);
        driver.click(*w.uob_next);
        EXPECT_THAT(series(*w.gr_graph), ElementsAre("香蕉", "苹果", "C"));
        // With one indicator there is a single category, and the shared display text again yields
        // one series of 7.
        EXPECT_THAT(points(*w.gr_graph), ElementsAre(Point{1, "金额x", 4}, Point{2, "金额x", 7}, Point{3, "金额x", 4}));
    });
}

TEST_F(GraphWizardTest, OneSelectedRowGivesOneCategoryOrOneSeries) {
    fill({{std::nullopt, 7, std::nullopt}, {"B", 6, std::nullopt}});
    run_wizard([&](WReportGraph& w) {
        // Checked before any click: opening alone counts as a selection of one row.
        EXPECT_EQ(w.wf_get_selrowcnt(*w.dw_rep), 1) << "the current row shows selected";
        w.dw_rep->select_row(0, false);
        EXPECT_EQ(w.wf_get_selrowcnt(*w.dw_rep), 0);
        walk(w, {1}, "brand", {"amount", "qty"}, false);
        const rt::GraphControl& g = *w.gr_graph;
        EXPECT_THAT(series(g), ElementsAre("空"));
        // The null brand names the series, and the null qty still keeps its category, so the chart
        // has a place for every ticked indicator.
        EXPECT_THAT(points(g), ElementsAre(Point{1, "销售额", 7}, Point{1, "数量", std::nullopt}));
    });
}

TEST_F(GraphWizardTest, TheValueTipShowsTheValueOfAPositiveDataPoint) {
    // Holds a value for each case of the tip: a large whole number, a zero, a negative one and one
    // with a fraction.
    fill({{"A", 1234567, 0}, {"B", -20, 1234567.5}});
    run_wizard([&](WReportGraph& w) {
        walk(w, {1, 2}, "brand", {"amount", "qty"});
        rt::StaticText& tip = *w.st_data;
        EXPECT_FALSE(tip.is_visible());
        driver.click_data_point(*w.gr_graph, 1, 1);
        EXPECT_TRUE(tip.is_visible());
        EXPECT_EQ(tip.text(), "1,234,567");
        EXPECT_EQ(tip.width(), 150);
        EXPECT_EQ(tip.height(), 56);
        // The tip is a control of page 4, so its place is compared with the pointer as that page
        // measures it.
        EXPECT_EQ(tip.x(), w.tabpage_4->pointer_x());
        EXPECT_EQ(tip.y(), w.tabpage_4->pointer_y());
        const std::int32_t x = tip.x();

        // Zero and negative values hide it where it was.
        for (auto [s, p] : {std::pair{2, 1}, std::pair{1, 2}}) {
            driver.click_data_point(*w.gr_graph, s, p);
            EXPECT_FALSE(tip.is_visible());
            EXPECT_EQ(tip.text(), "1,234,567");
            EXPECT_EQ(tip.x(), x);
        }
        // The Tag scales the width by the value's plain text.
        tip.set_tag("20");
        driver.click_data_point(*w.gr_graph, 2, 2);
        EXPECT_EQ(tip.text(), "1,234,568");
        // The plain text "1234567.5" has 9 characters, and 9 * 20 = 180. The shown text is rounded
        // to a whole number with separators.
        EXPECT_EQ(tip.width(), 180);
        EXPECT_NE(tip.x(), x) << "the tip follows the pointer";
        driver.click_data_point(*w.gr_graph, 1, 1);
        // "1234567" has 7 characters, and 7 * 20 = 140 is raised to the least width of 150.
        // Counting the shown "1,234,567" would give 180 instead.
        EXPECT_EQ(tip.width(), 150);

        // Printing the chart prints one page.
        driver.click(*w.uo_print);
    });
    // The job is looked at after the wizard has closed. It goes out without a name and without a
    // print dialog.
    ASSERT_EQ(front.print_jobs().size(), 1u);
    EXPECT_EQ(front.print_jobs()[0].job.name, "");
    EXPECT_FALSE(front.print_jobs()[0].job.dialog);
    EXPECT_EQ(front.print_jobs()[0].pages, std::optional<std::size_t>(1));
}

TEST_F(GraphWizardTest, AShownTipOutlivesARebuildAndAClickOnNoDataPointHidesIt) {
    fill({{"A", 300, 1}, {"B", 200, 2}});
    run_wizard([&](WReportGraph& w) {
        walk(w, {1, 2}, "brand", {"amount"});
        rt::StaticText& tip = *w.st_data;
        driver.click_data_point(*w.gr_graph, 1, 2);
        ASSERT_TRUE(tip.is_visible());
        EXPECT_EQ(tip.text(), "200");
        const std::int32_t x = tip.x();
        const std::int32_t y = tip.y();
        // Built again from other rows: the tip stays as it was until the next click.
        driver.click(*w.uob_prior);
        driver.click(*w.uob_prior);
        driver.click(*w.uob_prior);
        // No indicator is passed because amount is still ticked and another click would clear it.
        // The click on brand, already the checked object, is undone by the list and changes
        // nothing.
        walk(w, {1}, "brand", {}, false);
        ASSERT_EQ(w.tab_guide->selected_tab(), 4);
        EXPECT_THAT(series(*w.gr_graph), ElementsAre("A"));
        // The tip still tells the 200 of B, though the chart now holds only A.
        EXPECT_TRUE(tip.is_visible());
        EXPECT_EQ(tip.text(), "200");
        EXPECT_EQ(tip.x(), x);
        EXPECT_EQ(tip.y(), y);
        // A click where no data point lies reads no value: the tip hides.
        int s = -1;
        int p = -1;
        w.gr_graph->hit_at(0, 0, s, p);
        EXPECT_EQ(s, 0);
        // Uses the point for which hit_at has just found no series, so the click surely misses the
        // data.
        driver.click_at(*w.gr_graph, 0, 0);
        EXPECT_FALSE(tip.is_visible());
        EXPECT_EQ(tip.text(), "200");
    });
}

TEST_F(GraphWizardTest, ClearingTheWizardsGridLeavesTheCallersRows) {
    fill_example();
    run_wizard([&](WReportGraph& w) {
        // The menu choice is set before the right click, because the click is what opens the menu.
        driver.choose_popup("m_clean");
        driver.right_click_object(*w.dw_rep, "brand", 1);
        // Both counts are read while the wizard is still open: its grid is empty and the caller's
        // is not, although they shared their rows on opening.
        EXPECT_EQ(w.dw_rep->row_count(), 0);
        EXPECT_EQ(dw->row_count(), 3);
    });
    EXPECT_THAT(caller_rows(), ElementsAre("A 100 2", "B 50 null", "A null 3"));
}

TEST_F(GraphWizardTest, TheGridsMenuOpensTheWizardAndTheAbcDialogOnTheGrid) {
    // A second grid on the caller, of the class whose context menu offers both analyses.
    auto& grid = rt::add_control<UDataWindow>(*caller, "dw_grid");
    grid.resize(2000, 600);
    grid.of_setdataobject("d_sales");
    for (const char* brand : {"A", "B"}) {
        const long row = grid.insert_row(0);
        grid.set_item(row, "brand", rt::Value(brand));
        grid.set_item(row, "amount", rt::Value(static_cast<double>(row)));
    }
    std::vector<std::string> seen;
    // The handler has to be in place before the right click that opens the window, and it has to
    // close the window so that the click can return.
    driver.on_modal<WReportGraph>("w_report_graph", [&](WReportGraph& w) {
        seen.push_back("wizard on " + std::to_string(w.dw_rep->row_count()) + " rows, parent " +
                       w.parent_window()->class_name());
        driver.click(*w.uob_exit);
    });
    driver.choose_popup("m_图形分析");
    driver.right_click_object(grid, "brand", 1);
    driver.on_modal<analysis::WRepAbc>("w_rep_abc", [&](analysis::WRepAbc& w) {
        // The first entry of obj is the column the dialog has picked up from the grid.
        seen.push_back("abc on " + w.obj.at(0));
        driver.click(*w.uob_cancel);
    });
    driver.choose_popup("m_abc分析");
    driver.right_click_object(grid, "brand", 1);
    // The entries are collected in the handlers, so a window that never opened would be missing
    // here, and a wrong order would show too.
    EXPECT_THAT(seen, ElementsAre("wizard on 2 rows, parent w_caller", "abc on amount"));
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(grid.row_count(), 2);
}

TEST_F(GraphWizardTest, ControlsAndPagesAreMadeInTheirOrder) {
    fill_example();
    const auto names = [](const std::vector<rt::Control*>& controls) {
        std::vector<std::string> result;
        for (const rt::Control* c : controls)
            result.push_back(c->name());
        return result;
    };
    run_wizard([&](WReportGraph& w) {
        std::vector<std::string> own = names(w.controls());
        // The controls standing before st_1 are left out of the comparison; only the order from
        // there on is fixed by this test.
        const auto first = std::find(own.begin(), own.end(), "st_1");
        // Without this stop a missing st_1 would erase the whole list and the failure would hide
        // its cause.
        ASSERT_NE(first, own.end());
        own.erase(own.begin(), first);
        EXPECT_THAT(own, ElementsAre("st_1", "st_hint", "uo_print", "uob_exit", "uob_next", "uob_prior", "uo_line",
                                     "tab_guide"));
        EXPECT_THAT(names(w.tab_guide->controls()), ElementsAre("tabpage_1", "tabpage_2", "tabpage_3", "tabpage_4"));
        EXPECT_THAT(names(w.tabpage_1->controls()), ElementsAre("dw_rep"));
        EXPECT_THAT(names(w.tabpage_2->controls()), ElementsAre("dw_cat", "gb_1", "dw_series", "gb_2"));
        EXPECT_THAT(names(w.tabpage_3->controls()), ElementsAre("rb_t1", "rb_t2", "uo_type", "gb_3"));
        // The tip is made before the graph, so its place over the chart rests on the z-order and
        // not on this sequence.
        EXPECT_THAT(names(w.tabpage_4->controls()), ElementsAre("st_data", "gr_graph"));
        EXPECT_THAT(names(w.uo_type->controls()), ElementsAre("p_gallery", "st_1", "cb_ok", "cb_cancel", "mle_1"));
        EXPECT_THAT(names(w.uo_line->controls()), ElementsAre("ln_1", "ln_2"));
        std::vector<std::string> tabs;
        for (rt::TabPage* page : w.tab_guide->pages())
            tabs.push_back(page->text());
        EXPECT_THAT(tabs, ElementsAre("1.请选择数据行", "2.请选择分析项目", "3.请选择图表类型", "4.分析结果"));
    });
    run<analysis::WRepAbc>("w_rep_abc", [&](analysis::WRepAbc& w) {
        std::vector<std::string> own = names(w.controls());
        // The same cut as for the wizard, here beginning at uob_color3.
        const auto first = std::find(own.begin(), own.end(), "uob_color3");
        ASSERT_NE(first, own.end());
        own.erase(own.begin(), first);
        EXPECT_THAT(own, ElementsAre("uob_color3", "uob_color2", "uob_color1", "uob_cancel", "uob_ok", "rb_d", "rb_a",
                                     "st_cc", "ddlb_1", "st_c", "st_b", "st_a", "st_6", "st_5", "st_4", "st_3", "st_2",
                                     "st_1", "em_b", "em_a", "gb_3", "gb_2", "gb_1"));
    });
}

TEST_F(GraphWizardTest, AnObjectWithoutColumnsIsRefused) {
    dw->set_data_object("d_no_columns");
    // The row makes sure that the refusal comes from the missing columns and not from an empty
    // grid.
    ASSERT_GE(dw->insert_row(0), 1);
    EXPECT_TRUE(open_refused("w_report_graph"));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].request.title, "提示");
    EXPECT_EQ(boxes()[0].request.text, "该报表无可用的列！");
    EXPECT_EQ(boxes()[0].request.icon, rt::Icon::Information);
    EXPECT_FALSE(dw->engine().is_shared());
}

TEST_F(GraphWizardTest, TheChartAndTheTipHaveTheirFixedLook) {
    fill_example();
    run_wizard([&](WReportGraph& w) {
        const rt::GraphControl& g = *w.gr_graph;
        const auto text = [&](const std::string& path) {
            const std::optional<rt::Value> v = g.graph_property(path);
            // A path the graph does not know reads as "none", which differs from the "(None)" of
            // an unset axis label.
            return v ? rt::string_of(*v) : std::string("none");
        };
        const std::vector<std::pair<std::string, std::string>> chart = {
            {"graphtype", "6"}, {"textcolor", "33554432"}, {"spacing", "100"}, {"depth", "100"},
            {"legend", "4"},    {"seriessort", "1"},       {"categorysort", "1"}, {"borderstyle", "5"},
            {"category.label", "(None)"}, {"values.label", "(None)"}, {"series.label", "(None)"},
        };
        for (const auto& [path, value] : chart)
            EXPECT_EQ(text(path), value) << path;
        EXPECT_EQ(*g.graph_property("border"), rt::Value(true));
        EXPECT_FALSE(g.has_focus_rectangle());
        // Size, weight, face, character set, family, expression of each text ("-" left as it is).
        struct Attr {
            const char* object;
            const char* size;
            const char* weight;
            const char* face;
            const char* charset;
            const char* family;
            const char* expression;
        };
        const Attr attrs[] = {
            {"titledispattr", "-", "700", "Arial", "1", "2", "title"},
            {"legenddispattr", "12", "400", "宋体", "134", "0", "series"},
            {"piedispattr", "-", "400", "Arial", "1", "2",
             "if(seriescount > 1, series,string(percentofseries,\"0.00%\"))"},
            {"category.dispattr", "12", "400", "宋体", "134", "0", "category"},
            {"category.labeldispattr", "12", "400", "宋体", "134", "0", "categoryaxislabel"},
            {"values.dispattr", "12", "400", "宋体", "134", "0", "value"},
            {"values.labeldispattr", "12", "400", "宋体", "134", "0", "valuesaxislabel"},
            {"series.dispattr", "12", "400", "宋体", "134", "0", "series"},
            {"series.labeldispattr", "12", "400", "宋体", "134", "0", "seriesaxislabel"},
        };
        for (const Attr& a : attrs) {
            SCOPED_TRACE(a.object);
            const std::string o = std::string(a.object) + ".";
            // The string_view compares the characters; == on two const char* would compare
            // addresses.
            if (std::string_view(a.size) != "-") {
                EXPECT_EQ(text(o + "textsize"), a.size);
            }
            EXPECT_EQ(text(o + "weight"), a.weight);
            EXPECT_EQ(text(o + "facename"), a.face);
            EXPECT_EQ(text(o + "fontcharset"), a.charset);
            EXPECT_EQ(text(o + "fontfamily"), a.family);
            EXPECT_EQ(text(o + "fontpitch"), "2");
            EXPECT_EQ(text(o + "backcolor"), "536870912");
            EXPECT_EQ(text(o + "format"), "[General]");
            EXPECT_EQ(text(o + "displayexpression"), a.expression);
        }
        // Pie slices: the share with one series, the series name with two.
        rt::GraphTextContext slice;
        slice.series = "金额";
        slice.value = rt::Value(25.34);
        slice.percent_of_series = rt::Value(0.2534);
        slice.series_count = 1;
        // The label follows the expression of the pie text: with one series it takes the second
        // branch and formats the share, 0.2534 by "0.00%", as 25.34%. With two series the first
        // branch returns the series name.
        EXPECT_EQ(rt::graph_text(g.model(), rt::GraphTextKind::PieLabel, g.model().pie_dispattr(), slice), "25.34%");
        slice.series_count = 2;
        EXPECT_EQ(rt::graph_text(g.model(), rt::GraphTextKind::PieLabel, g.model().pie_dispattr(), slice), "金额");

        // The value tip: hidden, yellow, at its place over the chart.
        const rt::StaticText& tip = *w.st_data;
        EXPECT_FALSE(tip.is_visible());
        // The inner parentheses keep the macro from splitting its arguments at the commas inside
        // the braces. The width of 402 lasts only until the first shown value sets a new one.
        EXPECT_EQ((std::vector<std::int32_t>{tip.x(), tip.y(), tip.width(), tip.height()}),
                  (std::vector<std::int32_t>{443, 100, 402, 56}));
        EXPECT_EQ(tip.back_color(), 65535);
        EXPECT_EQ(tip.text(), "");
        EXPECT_EQ(tip.font().face, "宋体");
        EXPECT_EQ(tip.font().charset, 134);
        // With a lower z-order the tip would be visible by its flag but covered by the graph.
        EXPECT_GT(tip.z_order(), g.z_order());
    });
}

TEST_F(GraphWizardTest, ABlankDocumentNameGivesThePlainTitleAndAnEmptyChartTitle) {
    // A name of nothing but spaces counts like an empty one, so no dash is left hanging in the
    // window title.
    for (const char* name : {"", "   "}) {
        SCOPED_TRACE(name);
        fill_example();
        dw->modify(std::string("datawindow.print.documentname='") + name + "'");
        run_wizard([&](WReportGraph& w) {
            EXPECT_EQ(w.title(), "图形分析");
            EXPECT_EQ(w.gr_graph->graph_property("title")->as_string(), "");
        });
    }
    // This object is used as it comes, without setting a document name, and leads to the same
    // titles.
    dw->set_data_object("d_tags");
    dw->insert_row(0);
    run_wizard([&](WReportGraph& w) {
        EXPECT_EQ(w.title(), "图形分析");
        EXPECT_EQ(w.gr_graph->graph_property("title")->as_string(), "");
    });
    EXPECT_TRUE(boxes().empty());
}

TEST_F(GraphWizardTest, AWizardThatClosesForWantOfColumnsEndsTheShare) {
    fill({{std::nullopt, 1, 2}}, "d_sales_numbers");
    EXPECT_TRUE(open_refused("w_report_graph"));
    ASSERT_EQ(boxes().size(), 1u);
    // This refusal comes from the column check, so the path that closes early has to undo the
    // share as the normal close does.
    EXPECT_FALSE(dw->engine().is_shared());
    // Stops before item(1) would be read from a grid that has lost its row.
    ASSERT_EQ(dw->row_count(), 1);
    EXPECT_EQ(rt::to_double(dw->item(1, "amount")), 1);
}

TEST_F(GraphWizardTest, TheLayoutFollowsTheWindowsSize) {
    fill_example();
    run_wizard([&](WReportGraph& w) {
        // The zeros are not the size laid out for, as the widths and heights below show.
        w.resize(0, 0, 0);
        EXPECT_EQ(w.tab_guide->width(), 3044);
        EXPECT_EQ(w.tab_guide->height(), 1920);
        EXPECT_EQ(w.uo_line->x(), 20);
        EXPECT_EQ(w.uo_line->y(), 1700);
        EXPECT_EQ(w.uo_line->width(), 3012);
        EXPECT_EQ(w.uob_exit->x(), 2479);
        EXPECT_EQ(w.uob_exit->y(), 1760);
        EXPECT_EQ(w.uob_next->x(), 1986);
        EXPECT_EQ(w.uob_prior->x(), 1593);
        EXPECT_EQ(w.dw_rep->x(), 0);
        EXPECT_EQ(w.dw_rep->y(), 8);
        // The page under its tab strip: 3008 wide, from y 96 of the tab; the grid and the graph
        // fill it from 8 down to 8 above the line at 1700: 1700 - 96 - 8 - 8.
        ASSERT_EQ(w.tabpage_1->y(), 96);
        ASSERT_EQ(w.tabpage_1->width(), 3008);
        EXPECT_EQ(w.dw_rep->width(), 3008);
        EXPECT_EQ(w.dw_rep->height(), 1588);
        EXPECT_EQ(w.gr_graph->width(), 3008);
        EXPECT_EQ(w.gr_graph->height(), 1588);
        // What stands below the line is seen over the tab control, which reaches down there.
        for (const rt::Control* c : std::initializer_list<const rt::Control*>{
                 w.uo_line, w.uob_prior, w.uob_next, w.uob_exit, w.st_1, w.st_hint, w.uo_print})
            EXPECT_GT(c->z_order(), w.tab_guide->z_order()) << c->name();
    });
}

} // namespace
