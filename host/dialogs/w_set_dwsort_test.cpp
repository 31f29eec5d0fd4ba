// The sort dialog: the criteria it applies and answers on 确定, and every other way out leaving
// the grid as it was with "".

#include "host/dialogs/w_set_dwsort.h"

#include "host/dialogs/grid_dialogs_test_support.h"
#include "runtime/ui/drop_down_list_box.h"
#include "runtime/ui/radio_button.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace host::test {
namespace {

using ::testing::ElementsAre;

// Goes through the dialog twice on one grid: the first run builds criteria from nothing, the
// second starts from what the first left on the grid.
TEST_F(GridDialogTest, SortAppliesTheChosenColumnsAndAnswersTheirCriteria) {
    std::vector<std::string> listed;
    const std::string answer = run<w_set_dwsort>("w_set_dwsort", [&](w_set_dwsort& d) {
        // Kept outside the lambda so that the entries can be checked after the dialog has gone.
        listed = d.ddlb_column->items();
        driver.pick(*d.ddlb_column, "状态");
        driver.click(*d.rb_desc);
        driver.click(*d.cb_add);
        driver.pick(*d.ddlb_column, "数量");
        driver.click(*d.rb_asc);
        driver.click(*d.cb_add);
        // Added again, a column only changes its order.
        driver.pick(*d.ddlb_column, "状态");
        // 状态 goes to 升序 and then back to 降序. Both times its first line is rewritten, so there are
        // still two lines and 状态 stays ahead of 数量.
        driver.click(*d.rb_asc);
        driver.click(*d.cb_add);
        driver.click(*d.rb_desc);
        driver.click(*d.cb_add);
        EXPECT_EQ(d.dw_sort->row_count(), 2);
        EXPECT_EQ(rt::string_of(d.dw_sort->item(1, "order_text")), "降序");
        driver.click(*d.cb_ok);
    });
    // The hidden column 编号 is missing here, although criteria may name it.
    EXPECT_THAT(listed, ElementsAre("车牌号", "客户名称", "数量", "金额", "结算日期", "状态", "bz"));
    EXPECT_EQ(answer, "zt D, sl A");
    EXPECT_EQ(grid().engine().sort_text(), "zt D, sl A");
    // 已结算 (1) first, null 数量 before the others.
    EXPECT_THAT(column("cp"), ElementsAre("京A001", "沪C003", "京B002", "京D004"));

    // The list window then sorts again by the answer: the same order.
    grid().set_sort(answer);
    grid().sort();
    EXPECT_THAT(column("cp"), ElementsAre("京A001", "沪C003", "京B002", "京D004"));

    // Opened again, the dialog starts with the grid's criteria; 删除 takes a line away.
    const std::string second = run<w_set_dwsort>("w_set_dwsort", [&](w_set_dwsort& d) {
        ASSERT_EQ(d.dw_sort->row_count(), 2);
        EXPECT_EQ(rt::string_of(d.dw_sort->item(1, "header")), "状态");
        EXPECT_EQ(rt::string_of(d.dw_sort->item(2, "header")), "数量");
        // 删除 works on the current line, so 状态 is made current first and 数量 remains.
        d.dw_sort->set_row(1);
        driver.click(*d.cb_delete);
        // Enter away from the buttons presses 确定.
        driver.focus(*d.ddlb_column);
        driver.press(rt::Key::Enter);
    });
    EXPECT_EQ(second, "sl A");
    EXPECT_THAT(column("cp"), ElementsAre("京B002", "京D004", "京A001", "沪C003"));
    // The open entry carries the criteria the grid had at that moment: none the first time, the
    // first run's answer the second time.
    EXPECT_EQ(actions(), (std::vector<std::string>{"w_set_dwsort dw_1 open", "w_set_dwsort dw_1 ok zt D, sl A",
                                                   "w_set_dwsort dw_1 open zt D, sl A", "w_set_dwsort dw_1 ok sl A"}));
}

// The grid is sorted by khmc beforehand, so that there are criteria and a row order which a
// cancelled dialog could spoil.
TEST_F(GridDialogTest, SortCancelledAnyWayChangesNothingAndAnswersEmpty) {
    ASSERT_EQ(grid().set_sort("khmc A"), 1);
    ASSERT_EQ(grid().sort(), 1);
    const std::vector<std::string> before = column("cp");
    enum class Way { Cancel, Escape, CloseBox };
    for (Way way : {Way::Cancel, Way::Escape, Way::CloseBox}) {
        SCOPED_TRACE(static_cast<int>(way));
        const std::string answer = run<w_set_dwsort>("w_set_dwsort", [&](w_set_dwsort& d) {
            // A line for 车牌号 is added before leaving. If the dialog touched the grid before 确定,
            // "cp D" would show up in the criteria or in the order of the rows.
            driver.pick(*d.ddlb_column, "车牌号");
            driver.click(*d.rb_desc);
            driver.click(*d.cb_add);
            switch (way) {
            case Way::Cancel: driver.click(*d.cb_cancel); break;
            case Way::Escape: driver.press(rt::Key::Escape); break;
            case Way::CloseBox: driver.close_box(d); break;
            }
        });
        EXPECT_EQ(answer, "");
        EXPECT_EQ(grid().engine().sort_text(), "khmc A");
        EXPECT_EQ(column("cp"), before);
        // The log tells a cancel from an empty 确定, which answers "" too.
        EXPECT_EQ(actions().back(), "w_set_dwsort dw_1 cancel");
    }
}

// The dialog opens with the one line "cp D" from the grid; taking it away leaves 确定 with an empty
// expression.
TEST_F(GridDialogTest, SortWithNoLineKeepsTheOrderAndAnswersEmpty) {
    ASSERT_EQ(grid().set_sort("cp D"), 1);
    ASSERT_EQ(grid().sort(), 1);
    const std::vector<std::string> before = column("cp");
    const std::string answer = run<w_set_dwsort>("w_set_dwsort", [&](w_set_dwsort& d) {
        d.dw_sort->set_row(1);
        driver.click(*d.cb_delete);
        driver.click(*d.cb_ok);
    });
    EXPECT_EQ(answer, "");
    // The answer alone looks like a cancel. The cleared criteria show that 确定 was applied, while
    // the rows keep their descending order.
    EXPECT_EQ(grid().engine().sort_text(), "");
    EXPECT_EQ(column("cp"), before);
}

// id is hidden and so cannot be picked from the list, yet its line must survive an 确定 without
// changes. bz comes without an order and leaves as "bz A", the default written out.
TEST_F(GridDialogTest, SortKeepsPresentCriteriaOnHiddenColumns) {
    ASSERT_EQ(grid().set_sort("id D, bz"), 1);
    ASSERT_EQ(grid().sort(), 1);
    const std::string answer = run<w_set_dwsort>("w_set_dwsort", [&](w_set_dwsort& d) {
        ASSERT_EQ(d.dw_sort->row_count(), 2);
        EXPECT_EQ(rt::string_of(d.dw_sort->item(1, "header")), "编号");
        EXPECT_EQ(rt::string_of(d.dw_sort->item(2, "order_text")), "升序");
        driver.click(*d.cb_ok);
    });
    EXPECT_EQ(answer, "id D, bz A");
    EXPECT_THAT(column("cp"), ElementsAre("京D004", "沪C003", "京B002", "京A001"));
}

} // namespace
} // namespace host::test
