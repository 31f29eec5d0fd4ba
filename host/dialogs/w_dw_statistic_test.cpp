// The statistics dialog over a filtered grid: row count, the chosen column's figures exactly, the
// table of every numeric column.

#include "host/dialogs/w_dw_statistic.h"

#include "host/dialogs/grid_dialogs_test_support.h"
#include "runtime/ui/drop_down_list_box.h"
#include "runtime/ui/static_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace host::test {
namespace {

using ::testing::ElementsAre;

TEST_F(GridDialogTest, StatisticsCountTheRowsAFilterLeavesAndFigureExactly) {
    // Keeps the rows whose plate starts with 京, one double-byte character that left() counts as 2.
    // Three rows remain, so the dialog's figures must leave out the filtered one.
    ASSERT_EQ(grid().set_filter("left(cp, 2) = '京'"), 1);
    ASSERT_EQ(grid().filter(), 1);
    ASSERT_EQ(grid().row_count(), 3);

    // The texts are copied out while the dialog is open and compared after run() has returned.
    struct Seen {
        std::string rows;
        std::vector<std::string> columns, first, amount, table;
    } seen;
    const std::string answer = run<w_dw_statistic>("w_dw_statistic", [&](w_dw_statistic& d) {
        seen.rows = d.st_rows->text();
        seen.columns = d.ddlb_column->items();
        // Reads the five labels afresh on each call, once for the column chosen at opening and
        // once after another is picked.
        auto figures = [&] {
            return std::vector<std::string>{d.st_count->text(), d.st_sum->text(), d.st_average->text(),
                                            d.st_minimum->text(), d.st_maximum->text()};
        };
        // Nothing has been picked yet, so these are the figures open() showed for the first
        // column.
        seen.first = figures();
        driver.pick(*d.ddlb_column, "金额");
        seen.amount = figures();
        for (long r = 1; r <= d.dw_all->row_count(); ++r) {
            std::string line;
            // Joins the six cells of a row into one string, so that a single comparison covers the
            // whole table.
            for (const char* c : {"header", "cnt", "total", "average", "minimum", "maximum"})
                line += rt::string_of(d.dw_all->item(r, c)) + "|";
            seen.table.push_back(line);
        }
        driver.press(rt::Key::Escape);
    });
    EXPECT_EQ(answer, "");
    EXPECT_EQ(seen.rows, "记录总数：3 条");
    EXPECT_THAT(seen.columns, ElementsAre("数量", "金额")) << "numeric columns shown, in display order; id is hidden";
    // 数量 over 京A001, 京B002 (null), 京D004: 3 and 2.
    EXPECT_THAT(seen.first, ElementsAre("个数：2", "合计：5", "平均：2.5", "最小：2", "最大：3"));
    // 金额: 0.1 and 0.2 (京D004 has none): exactly 0.3, never 0.30000000000000004.
    EXPECT_THAT(seen.amount, ElementsAre("个数：2", "合计：0.3", "平均：0.15", "最小：0.1", "最大：0.2"));
    // The table must agree with the labels above, though the dialog calculates the two separately.
    EXPECT_THAT(seen.table, ElementsAre("数量|2|5|2.5|2|3|", "金额|2|0.3|0.15|0.1|0.2|"));
    EXPECT_EQ(grid().row_count(), 3) << "the grid is left as it was";
    EXPECT_EQ(grid().modified_count(), 0);
    EXPECT_EQ(actions(), (std::vector<std::string>{"w_dw_statistic dw_1 open", "w_dw_statistic dw_1 close"}));
}

TEST_F(GridDialogTest, FiguresOfAColumnWithoutValues) {
    // Leaves only rows without an amount, so column_figures walks over real rows and skips each
    // value.
    ASSERT_EQ(grid().set_filter("isnull(je)"), 1);
    ASSERT_EQ(grid().filter(), 1);
    const ColumnFigures figures = column_figures(grid(), grid().engine().column_id("je"));
    EXPECT_EQ(figures.count, 0);
    // The sum of no values is 0, while average, minimum and maximum don't exist at all.
    EXPECT_EQ(figures.sum, rt::Decimal(0));
    EXPECT_FALSE(figures.average);
    EXPECT_FALSE(figures.minimum);
    EXPECT_FALSE(figures.maximum);

    // A third is kept to four places.
    grid().set_filter("");
    // Setting the empty filter isn't enough by itself; this call applies it and brings the hidden
    // rows back, so that rows 1 to 4 can be set below.
    grid().filter();
    grid().set_item(1, "je", rt::Value(rt::Decimal(1)));
    grid().set_item(2, "je", rt::Value(rt::Decimal(0)));
    grid().set_item(3, "je", rt::Value(rt::Decimal(0)));
    // The null in row 4 shows that the average divides by the number of values: 1 / 3 gives
    // 0.3333, whereas dividing by all four rows would give 0.25.
    grid().set_item(4, "je", rt::Value::null(rt::ValueType::Decimal));
    EXPECT_EQ(column_figures(grid(), grid().engine().column_id("je")).average->to_string(), "0.3333");
}

} // namespace
} // namespace host::test
