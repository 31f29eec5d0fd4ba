// The locate dialog: the next row holding the text, wrapping at the end, nothing changed, a
// message when no row holds it.

#include "host/dialogs/w_dw_replace.h"

#include "host/dialogs/grid_dialogs_test_support.h"
#include "runtime/ui/drop_down_list_box.h"
#include "runtime/ui/single_line_edit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace host::test {
namespace {

using ::testing::ElementsAre;

TEST_F(GridDialogTest, LocateFindsTheNextRowAndWrapsAtTheEnd) {
    // Starting on row 1 makes row 2 the first one tried, and khmc is the column the dialog should
    // offer first.
    grid().set_row(1);
    grid().set_column("khmc");
    std::string first_column;
    std::vector<long> found;
    const std::string answer = run<w_dw_replace>("w_dw_replace", [&](w_dw_replace& d) {
        first_column = d.ddlb_column->text();
        driver.pick(*d.ddlb_column, "车牌号");
        driver.type(*d.sle_text, "京");
        // Rows 2, 4 and 1 hold 京, so the fourth click goes round again and returns to row 2.
        for (int i = 0; i < 4; ++i) {
            driver.click(*d.cb_find);
            found.push_back(grid().current_row());
        }
        // Display values: the code table's text.
        driver.pick(*d.ddlb_column, "状态");
        // The stored values of this column are codes, so the search succeeds only if it compares
        // display text. It goes on from row 2, where the last click stopped, and finds row 3.
        driver.type(*d.sle_text, "已结");
        driver.click(*d.cb_find);
        found.push_back(grid().current_row());
        driver.press(rt::Key::Escape);
    });
    EXPECT_EQ(answer, "");
    EXPECT_EQ(first_column, "客户名称") << "the grid's current column first";
    EXPECT_THAT(found, ElementsAre(2, 4, 1, 2, 3));
    // A hit also moves the grid's current column to the searched one, here from khmc to zt.
    EXPECT_EQ(grid().current_column_name(), "zt");
    EXPECT_EQ(grid().modified_count(), 0);
    EXPECT_EQ(grid().row_count(), 4);
    EXPECT_EQ(actions(), (std::vector<std::string>{"w_dw_replace dw_1 open", "w_dw_replace dw_1 found 2",
                                                   "w_dw_replace dw_1 found 4", "w_dw_replace dw_1 found 1",
                                                   "w_dw_replace dw_1 found 2", "w_dw_replace dw_1 found 3",
                                                   "w_dw_replace dw_1 close"}));
}

TEST_F(GridDialogTest, LocateSaysWhenNoRowHoldsTheText) {
    grid().set_row(3);
    run<w_dw_replace>("w_dw_replace", [&](w_dw_replace& d) {
        // bz of 京D004 is 丄, whose second byte is "A": not a match.
        driver.pick(*d.ddlb_column, "bz");
        driver.type(*d.sle_text, "A");
        // The answer is queued before the click, because the message box appears while the click
        // is being handled.
        driver.answer(rt::ScriptedAnswer{1, std::string("定位"), std::string("没有找到“A”")});
        driver.click(*d.cb_find);
        // The empty text is refused before any search, so the message asks for a text instead of
        // reporting that none was found.
        driver.type(*d.sle_text, "");
        driver.answer(rt::ScriptedAnswer{1, std::string("定位"), std::string("请输入查找内容")});
        driver.click(*d.cb_find);
        driver.click(*d.cb_close);
    });
    EXPECT_EQ(grid().current_row(), 3) << "the current row stays";
    // No answer left over means that both messages were really shown.
    EXPECT_EQ(front.answers_left(), 0u);
    // The same cell does match when the whole character is searched, so the miss above comes from
    // the character boundary and not from the data. Starting after 0 tries row 1 first.
    EXPECT_EQ(find_next_row(grid(), grid().engine().column_id("bz"), "丄", 0), 4);
}

} // namespace
} // namespace host::test
