// The visible-columns dialog: ticking and unticking columns, with their header texts; cancel
// changes nothing.

#include "host/dialogs/w_set_dwcolumn.h"

#include "host/dialogs/grid_dialogs_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace host::test {
namespace {

using ::testing::ElementsAre;

// The list's lines as "header=shown".
std::vector<std::string> lines(w_set_dwcolumn& d) {
    std::vector<std::string> out;
    // Rows count from 1 while the returned vector counts from 0, so row 2 of the list is
    // lines(d)[1].
    for (long r = 1; r <= d.dw_columns->row_count(); ++r)
        out.push_back(rt::string_of(d.dw_columns->item(r, "header")) + "=" + rt::string_of(d.dw_columns->item(r, "shown")));
    return out;
}

// Runs the dialog twice on one grid. The second run depends on the state the first one leaves, so
// the order of the two runs matters.
TEST_F(GridDialogTest, ColumnsAreShownAndHiddenWithTheirHeaderTexts) {
    std::vector<std::string> listed;
    run<w_set_dwcolumn>("w_set_dwcolumn", [&](w_set_dwcolumn& d) {
        listed = lines(d);
        // A click flips the check box: row 2 goes from 1 to 0 and row 8 from 0 to 1, as the
        // expected list below shows.
        driver.click_object(*d.dw_columns, "shown", 2); // 客户名称 off
        driver.click_object(*d.dw_columns, "shown", 8); // id on
        driver.click(*d.cb_ok);
    });
    EXPECT_THAT(listed, ElementsAre("车牌号=1", "客户名称=1", "数量=1", "金额=1", "结算日期=1", "状态=1", "bz=1", "编号=0"));
    // A column and its header text have separate visible properties, so both are checked for each
    // change.
    EXPECT_EQ(grid().describe("khmc.visible"), "0");
    EXPECT_EQ(grid().describe("khmc_t.visible"), "0");
    EXPECT_EQ(grid().describe("id.visible"), "1");
    EXPECT_EQ(grid().describe("id_t.visible"), "1");
    EXPECT_EQ(grid().describe("cp.visible"), "1");
    // The record names the column left hidden (khmc) and not the one newly shown (id).
    EXPECT_EQ(actions().back(), "w_set_dwcolumn dw_1 ok khmc");

    std::vector<std::string> shown;
    // With true as second argument grid_columns leaves hidden columns out: khmc is gone and id has
    // joined at the end.
    for (const dialogs::GridColumn& c : dialogs::grid_columns(grid(), true))
        shown.push_back(c.name);
    EXPECT_THAT(shown, ElementsAre("cp", "sl", "je", "js_date", "zt", "bz", "id"));

    // Shown again: the list starts from the grid's state.
    run<w_set_dwcolumn>("w_set_dwcolumn", [&](w_set_dwcolumn& d) {
        EXPECT_EQ(lines(d)[1], "客户名称=0");
        driver.click_object(*d.dw_columns, "shown", 2);
        driver.click(*d.cb_ok);
    });
    EXPECT_EQ(grid().describe("khmc.visible"), "1");
    EXPECT_EQ(grid().describe("khmc_t.visible"), "1");
}

TEST_F(GridDialogTest, ColumnsCancelledAnyWayChangeNothing) {
    const std::string syntax = grid().describe("DataWindow.Syntax");
    enum class Way { Cancel, Escape, CloseBox };
    for (Way way : {Way::Cancel, Way::Escape, Way::CloseBox}) {
        SCOPED_TRACE(static_cast<int>(way));
        const std::string answer = run<w_set_dwcolumn>("w_set_dwcolumn", [&](w_set_dwcolumn& d) {
            // A tick is changed before leaving, because an untouched dialog would pass even if
            // cancelling applied the list.
            driver.click_object(*d.dw_columns, "shown", 1);
            switch (way) {
            case Way::Cancel: driver.click(*d.cb_cancel); break;
            case Way::Escape: driver.press(rt::Key::Escape); break;
            case Way::CloseBox: driver.close_box(d); break;
            }
        });
        EXPECT_EQ(answer, "");
        // Comparing the whole syntax catches a change to any property, not just to visible.
        EXPECT_EQ(grid().describe("DataWindow.Syntax"), syntax);
        EXPECT_EQ(actions().back(), "w_set_dwcolumn dw_1 cancel");
    }
}

} // namespace
} // namespace host::test
